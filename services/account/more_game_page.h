#pragma once

#include <memory>
#include <vector>

#include "bridge/vel_cb.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/web/web_client.h"

// One promoted game of the more-games list: its icon, loaded from the file the native side
// stored, its name and a button that reports the tap to the cross-promotion wrapper.
class MoreGameCell final : public engine::Component {
public:
    static constexpr engine::Color kNameInk = {100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};

    engine::Ref<engine::Image> m_imageIcon;
    engine::Ref<engine::GameObject> m_goShadow;
    engine::Ref<engine::Text> m_textName;
    engine::Ref<engine::Button> m_buttonOpen;
    engine::Ref<engine::Button> m_buttonFree;

    void InitData(const VelCBItemMoreGame& itemData, bool bShowButtonFree);
    const VelCBItemMoreGame& itemData() const { return m_pItemData; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void LoadIcon();
    void OnIconLoaded(const engine::WebResult& result);
    void OnClick();

    VelCBItemMoreGame m_pItemData;
    std::unique_ptr<engine::Sprite> m_pSpriteIcon;
    std::unique_ptr<engine::WebClient> m_web;
    engine::WebRequest m_iconRequest;
};

// The more-games list (dialog 62): two cells a row, each growing in after the one before.
class MoreGamePage final : public engine::Component {
public:
    static constexpr float kCellX = 220;

    engine::Ref<engine::ScrollRect> m_scrollRect;
    engine::Ref<engine::GameObject> m_goCell;
    engine::Ref<engine::Button> m_buttonClose;
    // Shown in place of the list when there is no game to offer.
    engine::Ref<engine::Text> m_textEmpty;

    // The caller plays the sound.
    static void Show();

    void OnClickClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BuildList();

    std::vector<engine::Tween> m_grows;
};
