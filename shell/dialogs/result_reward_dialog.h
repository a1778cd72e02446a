#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "services/ads/ad_kinds.h"
#include "shell/dialogs/result_parts.h"
#include "shell/ui/base_dialog.h"

// The multiplied-reward offer after the result: a chest with its count row and one video that
// multiplies the win's coins. Leaving flies the coins not yet shown to the coin bar, then calls
// back once.
class ResultRewardDialog final : public BaseDialog {
public:
    using Callback = std::function<void()>;

    static constexpr int kPlacement = 42;
    // Seconds until the buttons show, and a tap's lock.
    static constexpr float kOfferAt = 4.0f;
    static constexpr float kPressLock = 2.0f;
    // Raise of the content on screens more than twice as high as wide.
    static constexpr float kTallRaise = 150;

    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonWatch;
    engine::Ref<engine::Text> m_textHint;
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<ResultChestComponent> m_resultChest;
    engine::Ref<engine::GameObject> m_light10;
    engine::Ref<engine::GameObject> m_light1;
    engine::Ref<engine::GameObject> m_wordLight;
    engine::Ref<engine::RectTransform> m_layout;
    int m_nMultiples = 7;

    static void Show(Callback closeCallback);

    void onClickWatch();
    void onClickClose();
    void OnBackPressed() override;
    void videoDismiss(bool result, AdKinds::AdType adType);
    void PlayAppearSound();

    bool closing() const { return closeAni; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Setup(Callback closeCallback);
    bool TakePress();
    void CloseAni();
    void FlyCoins();
    void FinishFly();
    void OnEvent(int key, const Vorn::EventParams& param);

    Callback m_closeCallback;
    bool m_bWatchVideoSuccess = false;
    bool closeAni = false;
    bool m_bPressed = false;
    bool m_flying = false;
    bool m_listeningFlyClose = false;
    bool m_videoListening = false;
    engine::Sequence m_steps;
    int m_pressTimer = 0;
};
