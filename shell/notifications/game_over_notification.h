#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/ads/ad_kinds.h"
#include "shell/notifications/popup_notification.h"

// Tells the player that no move is left and offers the magic wand (free, for coins or for a
// rewarded video), a replay of the deal, or closing. The answer comes once, when it closes.
class GameOverNotification final : public PopupNotification {
public:
    enum class SpiderType { Replay = 0, Magic = 1, Close = 2 };
    using CloseCallback = std::function<void(SpiderType)>;

    // The coin price of the magic wand.
    static constexpr int kPirce = 100;
    // The rewarded-video placement of the magic wand.
    static constexpr int kVideoPlacement = 35;

    engine::Ref<engine::Button> m_buttonReplay;
    engine::Ref<engine::Button> m_buttonMagic;
    engine::Ref<engine::GameObject> m_container;
    engine::Ref<engine::Button> m_buttonMagicUse;
    engine::Ref<engine::Button> m_buttonMagicCoin;
    engine::Ref<engine::Button> m_buttonMagicAd;
    engine::Ref<engine::Button> m_buttonMagicUseBig;
    engine::Ref<engine::Button> m_buttonMagicCoinBig;
    engine::Ref<engine::Button> m_buttonMagicAdBig;
    engine::Ref<engine::Text> m_coinNumTextBig;
    engine::Ref<engine::Text> m_coinNumText;
    engine::Ref<engine::Text> m_textTile;
    engine::Ref<engine::Button> m_buttonClose;

    static void Show(CloseCallback closeCallback);
    // Animated: the open popup closes as Close. Not animated: it goes at once, unanswered.
    static void Hide(bool animated);

    void Close(SpiderType type, bool animated);
    void OnBackPressed() override { Close(SpiderType::Close, true); }

    void OnClickUse();
    void OnClickCoin();
    void OnClickVideo();
    void OnVideoDismiss(bool result, AdKinds::AdType type);

    bool isRoundFirstPop() const { return m_isRoungFirstPop; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void Setup(CloseCallback closeCallback);
    // Shows one offer button (large on the first offer, else small) bound to `click`.
    void ShowOffer(engine::Button* small, engine::Button* big,
                   void (GameOverNotification::*click)());
    static void Bind(engine::Button* button, std::function<void()> click);

    CloseCallback m_closeCallback;
    bool m_isRoungFirstPop = false;
    bool m_closing = false;
    bool m_videoListening = false;
};
