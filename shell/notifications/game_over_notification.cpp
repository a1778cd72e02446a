/*
 * Runs the popup for a round without moves and turns the player's choice into one SpiderType
 * answer. Show opens it and Setup picks which wand offer is visible: free, video or coins, or a
 * single plain button outside the AB test branch. The click handlers record in the player's
 * useCoinMagic what the wand will cost and then call Close, which hands the answer to the
 * callback. A coin click without enough coins or a failed video leaves the popup open for another
 * choice.
 */
#include "shell/notifications/game_over_notification.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "services/ab/ab_test_mgr.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "services/shop/coin_shop_dialog.h"
#include "shell/game/game_mgr.h"

namespace {

constexpr int kReplayProgressId = 13;

// Accepts null, so optional buttons need no check at the call. Members of the class must write
// ::Hide, because the plain name finds the static Hide(bool) of the class first.
void Hide(engine::Component* part) {
    if (part != nullptr) {
        part->gameObject()->SetActive(false);
    }
}

}  // namespace

void GameOverNotification::Show(CloseCallback closeCallback) {
    UIMgr::S().OpenUINotification(
        UINotificationName::GameOverNotification, [&](engine::GameObject* instance) {
            if (auto* popup = instance->GetComponent<GameOverNotification>()) {
                popup->Setup(std::move(closeCallback));
            }
        });
}

void GameOverNotification::Hide(bool animated) {
    if (!UIMgr::Exists()) {
        return;
    }
    engine::GameObject* open =
        UIMgr::S().GetOpenedUINotificationByName(UINotificationName::GameOverNotification);
    if (open == nullptr) {
        return;
    }
    if (!animated) {
        CloseNow(UINotificationName::GameOverNotification);
    } else if (auto* popup = open->GetComponent<GameOverNotification>()) {
        popup->Close(SpiderType::Close, true);
    }
}

// Makes the button visible and gives it exactly one action. Replacing the listeners lets the same
// button be bound again safely, as OnClickVideo may do when it falls back to coins.
void GameOverNotification::Bind(engine::Button* button, std::function<void()> click) {
    if (button == nullptr) {
        return;
    }
    button->gameObject()->SetActive(true);
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(click));
}

// The member pointer is called on this popup, so one helper serves all three offers.
// m_isRoungFirstPop must be set before the call, as it chooses the size.
void GameOverNotification::ShowOffer(engine::Button* small, engine::Button* big,
                                     void (GameOverNotification::*click)()) {
    Bind(m_isRoungFirstPop ? big : small, [this, click] { (this->*click)(); });
}

void GameOverNotification::Setup(CloseCallback closeCallback) {
    m_closeCallback = std::move(closeCallback);
    // All six offers start hidden, so only the one bound below becomes visible.
    for (engine::Button* offer :
         {m_buttonMagicUse.get(), m_buttonMagicCoin.get(), m_buttonMagicAd.get(),
          m_buttonMagicUseBig.get(), m_buttonMagicCoinBig.get(), m_buttonMagicAdBig.get()}) {
        ::Hide(offer);
    }
    GameMgr* mgr = GameMgr::S();
    // Stays null without a game manager or a playing round; the popup then counts as a repeated
    // one and no counter is raised.
    CardGame::Spider::Round* round = mgr != nullptr ? mgr->playingRound() : nullptr;
    std::string title = "Magicwand_title";
    if (ABTestMgr::S().IsVersionOn_14_0_3_B()) {
        ::Hide(m_buttonMagic.get());
        // Tested before the counter goes up at the end of Setup: a round at 0 gets the big offer
        // without container and replay button, and at 1 or more the small offer with both.
        m_isRoungFirstPop = round != nullptr && round->magicWandCount == 0;
        if (engine::GameObject* container = m_container.get()) {
            container->SetActive(!m_isRoungFirstPop);
        }
        if (engine::Button* replay = m_buttonReplay.get()) {
            replay->gameObject()->SetActive(!m_isRoungFirstPop);
        }
        // The free wand comes first and lasts until OnClickUse clears the flag. After that a video
        // is offered if one can be had, else coins.
        if (DataMgr::S().adInfo().firstOfMagic()) {
            ShowOffer(m_buttonMagicUse.get(), m_buttonMagicUseBig.get(),
                      &GameOverNotification::OnClickUse);
        } else {
            const bool video = ADMgr::S().AskForAVideo(kVideoPlacement, false);
            if (video) {
                ShowOffer(m_buttonMagicAd.get(), m_buttonMagicAdBig.get(),
                          &GameOverNotification::OnClickVideo);
            } else {
                ShowOffer(m_buttonMagicCoin.get(), m_buttonMagicCoinBig.get(),
                          &GameOverNotification::OnClickCoin);
            }
            // Reported for each offer that is not free, even when no video is there and coins are
            // shown; the second event needs a video.
            TAData::Event::Send(TAData::Event::ad_should_show(kVideoPlacement, "rewardedvideo"));
            if (video) {
                TAData::Event::Send(TAData::Event::reward_button_show(kVideoPlacement));
            }
        }
        for (engine::Text* price : {m_coinNumText.get(), m_coinNumTextBig.get()}) {
            if (price != nullptr) {
                price->SetText(std::to_string(kPirce));
            }
        }
        if (m_isRoungFirstPop) {
            title = "GameOverTitle_First";
        }
    } else {
        if (engine::GameObject* container = m_container.get()) {
            container->SetActive(true);
        }
        if (engine::Button* replay = m_buttonReplay.get()) {
            replay->gameObject()->SetActive(true);
        }
        // Outside the test branch the wand is free each time and m_isRoungFirstPop keeps its
        // false.
        Bind(m_buttonMagic.get(), [this] { OnClickUse(); });
    }
    if (engine::Text* text = m_textTile.get()) {
        text->SetText(Loc::Get(title));
    }
    SendOpen(true);
    if (engine::Button* replay = m_buttonReplay.get()) {
        replay->onClick().RemoveAllListeners();
        replay->onClick().AddListener([this] {
            SFXMgr::S().Basic(BasicSound::Tap);
            Close(SpiderType::Replay, true);
            TAData::Event::Send(TAData::Event::game_progress_record(kReplayProgressId));
        });
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().RemoveAllListeners();
        close->onClick().AddListener([this] {
            SFXMgr::S().Basic(BasicSound::Tap);
            Close(SpiderType::Close, true);
        });
    }
    // Counts the popups of this round, not the wands used, so closing without a wand also ends the
    // first offer.
    if (round != nullptr) {
        ++round->magicWandCount;
    }
}

void GameOverNotification::OnClickUse() {
    if (ABTestMgr::S().IsVersionOn_14_0_3_B()) {
        DataMgr::S().adInfo().firstOfMagic(false);
    }
    // Zero means nothing is taken for this wand, replacing a price that an earlier coin click may
    // have left.
    DataMgr::S().player().useCoinMagic = 0;
    SFXMgr::S().Basic(BasicSound::Tap);
    Close(SpiderType::Magic, true);
}

void GameOverNotification::OnClickCoin() {
    SFXMgr::S().Basic(BasicSound::Tap);
    Player& player = DataMgr::S().player();
    // With 99 coins the shop opens and the popup stays; with exactly 100 the wand is granted.
    if (player.coins() < kPirce) {
        CoinShopDialog::Show();
        return;
    }
    // Taken when the wand's animation ends, and only if the wand is played.
    player.useCoinMagic = kPirce;
    Close(SpiderType::Magic, true);
}

void GameOverNotification::OnClickVideo() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // On success the popup waits for OnVideoDismiss to decide. The flag tells OnDestroy that a
    // listener has to be removed.
    if (ADMgr::S().ShowVideoAD(kVideoPlacement, true)) {
        m_videoListening = true;
        ADMgr::S().AddRewardVideoListener(kVideoPlacement, this,
                                          &GameOverNotification::OnVideoDismiss);
        TAData::Event::Send(TAData::Event::reward_ad_click(kVideoPlacement));
        return;
    }
    // No video: the same place offers coins.
    const bool big =
        m_buttonMagicAdBig.get() != nullptr && m_buttonMagicAdBig->gameObject()->activeSelf();
    ::Hide(m_buttonMagicAd.get());
    ::Hide(m_buttonMagicAdBig.get());
    // The size was read before both video buttons were hidden, since afterwards neither would be
    // active; the coin offer thus appears in the same size.
    Bind(big ? m_buttonMagicCoinBig.get() : m_buttonMagicCoin.get(), [this] { OnClickCoin(); });
}

void GameOverNotification::OnVideoDismiss(bool result, AdKinds::AdType /*type*/) {
    // Without a reward nothing changes, and the popup stays open with its offers.
    if (result) {
        // A video wand costs nothing, whatever a refused coin wand left pending.
        DataMgr::S().player().useCoinMagic = 0;
        Close(SpiderType::Magic, true);
    }
}

void GameOverNotification::Close(SpiderType type, bool animated) {
    if (m_closing) {
        return;
    }
    // Set before the callback, so that a nested or repeated Close cannot answer again. The
    // callback is also moved out of the member before it is called.
    m_closing = true;
    if (!animated) {
        CloseNow(UINotificationName::GameOverNotification);
    }
    if (CloseCallback callback = std::exchange(m_closeCallback, nullptr)) {
        callback(type);
    }
    for (engine::Button* button : {m_buttonReplay.get(), m_buttonClose.get()}) {
        if (button != nullptr) {
            button->SetInteractable(false);
        }
    }
    if (animated) {
        Disappear(UINotificationName::GameOverNotification);
    }
}

void GameOverNotification::OnDestroy() {
    // The listener points to this popup, so it must not outlive it.
    if (m_videoListening && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kVideoPlacement);
    }
    PopupNotification::OnDestroy();
}

void GameOverNotification::Describe(engine::TypeBuilder& type) {
    // The base class registers its own fields first; the names below must match the members they
    // stand for.
    PopupNotification::Describe(type);
    type.Field("m_buttonReplay", &GameOverNotification::m_buttonReplay)
        .Field("m_buttonMagic", &GameOverNotification::m_buttonMagic)
        .Field("m_container", &GameOverNotification::m_container)
        .Field("m_buttonMagicUse", &GameOverNotification::m_buttonMagicUse)
        .Field("m_buttonMagicCoin", &GameOverNotification::m_buttonMagicCoin)
        .Field("m_buttonMagicAd", &GameOverNotification::m_buttonMagicAd)
        .Field("m_buttonMagicUseBig", &GameOverNotification::m_buttonMagicUseBig)
        .Field("m_buttonMagicCoinBig", &GameOverNotification::m_buttonMagicCoinBig)
        .Field("m_buttonMagicAdBig", &GameOverNotification::m_buttonMagicAdBig)
        .Field("m_coinNumTextBig", &GameOverNotification::m_coinNumTextBig)
        .Field("m_coinNumText", &GameOverNotification::m_coinNumText)
        .Field("m_textTile", &GameOverNotification::m_textTile)
        .Field("m_buttonClose", &GameOverNotification::m_buttonClose);
}
