#pragma once

#include <functional>

#include "cards/themes/theme_assets.h"
#include "data/theme/theme_item.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// One item of a bag grid page: its thumbnail with the lock, selection and "new" marks.
class BagBaseCell : public engine::Component {
public:
    // (index in the page's list, the item's kind, whether the price button was tapped)
    using OnClickItem = std::function<void(int, ThemeItem::ItemType, bool)>;

    engine::Ref<engine::Button> m_mainButton;
    engine::Ref<engine::Image> m_itemImage;
    engine::Ref<engine::Image> m_bgImage;
    engine::Ref<engine::GameObject> m_lockObj;
    engine::Ref<engine::GameObject> m_goSelect;
    engine::Ref<engine::GameObject> m_newTagObj;

    ThemeItem* themeItem = nullptr;
    int index = -1;
    OnClickItem m_onClickItem;

    void RefreshData(ThemeItem* item, int itemIndex, OnClickItem callback);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Click(bool isBuy);

private:
    // Kept while shown: the theme's picture cache may be dropped.
    CardGame::Picture m_thumbnail;
};

// A win animation of the bag: its frame when owned and, on the first locked one, its price.
class BagWinAnimationCell final : public BagBaseCell {
public:
    engine::Ref<engine::Button> m_priceButton;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<engine::GameObject> m_goSelectP;

    // `lockIndex` is the position of the first locked win animation, -1 when none is.
    void RefreshData(ThemeItemWinAnimation* item, int itemIndex, int lockIndex,
                     OnClickItem callback);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
};
