/*
 * Runs the screen after a won round, from its reveal to the payout and the hand-back to the
 * caller. Setup blocks input, tries an interstitial, fills in the record, picks what the free
 * button offers and starts a timed sequence that shows the parts and unblocks input.
 * m_videoButtonType carries that offer from LoadButtons through the tap to the payout in
 * videoDismiss, and helps decide on leaving whether the reward box follows. Done flies the coins
 * or opens the reward box; Home skips the flight. Timers and tweens may outlast the dialog, so
 * they go through a Ref, and OnDestroy undoes what is still pending.
 */
#include "shell/dialogs/result_dialog.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/blocks/s3_config.h"
#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_tweens.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "framework/widgets/ui_parts.h"
#include "progression/guides/task_guide.h"
#include "services/account/messenger_invite.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/dialogs/result_reward_dialog.h"
#include "shell/home/statistics_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Seconds passed to the interstitial call and added again to the ad's own delay, so the lock on
// the free button covers both.
constexpr float kInterstitialLoading = 0.3f;
// Length in seconds of a fade that should look instant, not an alpha value.
constexpr float kOpaque = 0.001f;
constexpr float kCountDelay = 0.2f;
constexpr float kCountDuration = 1.083f;
constexpr float kGuideVideoHideDelay = 0.2f;
constexpr float kDoneSlideSeconds = 0.3f;
constexpr float kGuideMultipleX = 30;

// False while no TaskGuide exists, which sends LoadButtons on to the real video offers.
bool GuideVideoWorking() {
    const TaskGuide* guide = TaskGuide::S();
    return guide != nullptr &&
           guide->IsSingleTimeGuideWorking(ResultDialog::kGuideTag, ResultDialog::kGuideLevel);
}

using Vorn::SetShown;
using Vorn::SetText;

void MakeOpaque(engine::Text* text) {
    engine::TweenFade(text, 1, kOpaque);
}

void SendCoinEarn(int earn, const char* gainType) {
    TAData::Event::coin_earn event;
    event.earn = earn;
    event.gain_type = gainType;
    TAData::Event::Send(event);
}

// Anything but High maps to the normal placement, so callers must rule out None and GuideVideo
// first, as OnClickFreeCoin does.
int PlacementOf(ResultDialog::VideoButtonType type) {
    return type == ResultDialog::VideoButtonType::High ? ResultDialog::kHighPlacement
                                                       : ResultDialog::kNormalPlacement;
}

}  // namespace

void ResultDialog::Show(CloseCallback closeCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // The lambda captures by reference and moves closeCallback out, so it has to run before Show
    // returns.
    UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog, [&](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<ResultDialog>()) {
            dialog->Setup(std::move(closeCallback));
        }
    });
}

// Minutes don't roll over into hours: 125 gives "02:05" and 6000 gives "100:00".
std::string ResultDialog::TimeText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The order matters. The result count goes up before anything here reads it, so RewardBoxDue
// counts this win too. The record and the buttons are loaded before PlayReveals, whose steps read
// the logo's badge list and m_videoButtonType.
void ResultDialog::Setup(CloseCallback closeCallback) {
    m_closeCallback = std::move(closeCallback);
    UIMgr::S().BlockControl(true);
    // Notes that this dialog holds the control block, so that Unblock can return it from the last
    // reveal or from OnDestroy, whichever comes first.
    m_blocked = true;
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::result));
    TAData::Event::Send(TAData::Event::function("complete", "in"));
    AdInfo& adInfo = DataMgr::S().adInfo();
    adInfo.countTimesOfResultBox(adInfo.countTimesOfResultBox() + 1);
    StartInterstitial();
    LoadRecord();
    LoadButtons();
    SetShown(m_victoryObj.get(), true);
    PlayReveals();
}

// While m_bShowInterAd is set, OnClickFreeCoin ignores taps, so a rewarded video can't be started
// over the interstitial. The flag falls by timer, not by an event from the ad: a delay of 1 second
// keeps it up for 1.3 seconds. If no interstitial is shown, the flag stays false.
void ResultDialog::StartInterstitial() {
    TAData::Event::Send(TAData::Event::ad_should_show(kInterstitialPlacement, "fullscreen"));
    if (!ADMgr::S().ShowInterstitialAD(kInterstitialPlacement, kInterstitialLoading)) {
        return;
    }
    m_bShowInterAd = true;
    const float wait =
        ADMgr::S().GetInterstitialAdDelay(kInterstitialPlacement) + kInterstitialLoading;
    const engine::Ref<ResultDialog> self(this);
    m_interAdTimer = Vorn::Timer::S()->Post2Scale(
        [self](int) {
            if (ResultDialog* dialog = self.get()) {
                // 0 means no timer is pending, so OnDestroy won't cancel one that has already
                // fired.
                dialog->m_interAdTimer = 0;
                dialog->m_bShowInterAd = false;
                DebugUtil::Log("===== UnblockButtonAD =====");
            }
        },
        wait);
}

// Fills the texts and queues the logo's badges in the order score, time, moves, which is the order
// PlayBadges shows them in. Time and moves write both their plain and their new-best text, then
// fade in just the one that applies.
void ResultDialog::LoadRecord() {
    Record& records = DataMgr::S().record();
    const Record::RoundRecord& record = records.GetRoundRecord(records.lastRound());
    SetText(m_textScore.get(), std::to_string(record.score));
    if (record.scoreNew) {
        // A new best score hides the plain text; the logo counts the number up itself once the
        // reveals reach it.
        SetShown(m_textScore.get(), false);
        engine::TweenFade(m_textScoreNew.get(), 1, kOpaque);
        if (Ani_ResultLogo* logo = m_resultLoGo.get()) {
            logo->newBestScoreValue = record.score;
            logo->newBestList.push_back(Ani_ResultLogo::kScoreBadge);
        }
    } else {
        MakeOpaque(m_textScore.get());
    }
    // kNone would otherwise be printed as a number; the time then reads 00:00 and the moves 0.
    const int time = record.time == Record::kNone ? 0 : record.time;
    SetText(m_textTime.get(), TimeText(time));
    SetText(m_textTimeNew.get(), TimeText(time));
    MakeOpaque(record.timeNew ? m_textTimeNew.get() : m_textTime.get());
    const int moves = record.moves == Record::kNone ? 0 : record.moves;
    SetText(m_textMoves.get(), std::to_string(moves));
    SetText(m_textMovesNew.get(), std::to_string(moves));
    MakeOpaque(record.movesNew ? m_textMovesNew.get() : m_textMoves.get());
    if (Ani_ResultLogo* logo = m_resultLoGo.get()) {
        if (record.timeNew) {
            logo->newBestList.push_back(Ani_ResultLogo::kTimeBadge);
        }
        if (record.movesNew) {
            logo->newBestList.push_back(Ani_ResultLogo::kMovesBadge);
        }
    }
    SetText(m_textReward.get(), "+" + std::to_string(GameDefines::Value(&GameDefines::kWinCoins)));
}

// Chooses the one offer behind the free button: the guide's free x5, else the high video at x7,
// else the normal one at x5, else none. The multiple here is just the label. videoDismiss works
// out the coins from m_videoButtonType, so the two have to be changed together.
void ResultDialog::LoadButtons() {
    Vorn::SetOnlyClick(m_buttonDone.get(), this, &ResultDialog::OnClickDone);
    Vorn::SetOnlyClick(m_buttonFree.get(), this, &ResultDialog::OnClickFreeCoin);
    Vorn::SetOnlyClick(m_shareButton.get(), this, &ResultDialog::OnClickShare);
    Vorn::SetOnlyClick(m_recordButton.get(), this, &ResultDialog::OnClickRecord);
    // Needs both the config switch and enough wins in total; a player exactly at the threshold
    // sees the button.
    SetShown(m_shareButton.get(), DataMgr::S().s3Config().GetShareIsOpen() &&
                                      DataMgr::S().player().totalWinCount() >=
                                          GameDefines::Value(&GameDefines::kShareLevelInResult));

    int multiple = 0;
    if (GuideVideoWorking()) {
        m_videoButtonType = VideoButtonType::GuideVideo;
        multiple = 5;
        // No video plays for the guide's offer, so the icons go and the label moves to a fixed x.
        // The return below comes before any ad is asked for, which keeps the ad events out of a
        // free reward.
        for (const auto& icon : m_goFreeIcon) {
            if (engine::GameObject* shown = icon.get()) {
                shown->SetActive(false);
            }
        }
        if (engine::Text* label = m_textFreeMultiple.get()) {
            const engine::Vector3 at = label->transform()->localPosition();
            label->transform()->SetLocalPosition({kGuideMultipleX, at.y, 0});
        }
        SetText(m_textFreeMultiple.get(), "×" + std::to_string(multiple));
        return;
    }
    TAData::Event::Send(TAData::Event::ad_should_show(kHighPlacement, "rewardedvideo"));
    if (ADMgr::S().AskForAVideo(kHighPlacement, false)) {
        m_videoButtonType = VideoButtonType::High;
        multiple = 7;
        TAData::Event::Send(TAData::Event::reward_button_show(kHighPlacement));
    } else {
        TAData::Event::Send(TAData::Event::ad_should_show(kNormalPlacement, "rewardedvideo"));
        if (ADMgr::S().AskForAVideo(kNormalPlacement, false)) {
            m_videoButtonType = VideoButtonType::Normal;
            multiple = 5;
            TAData::Event::Send(TAData::Event::reward_button_show(kNormalPlacement));
        } else {
            // The label becomes ×0, but the step at 1.15 seconds keeps the button hidden for None.
            m_videoButtonType = VideoButtonType::None;
        }
    }
    SetText(m_textFreeMultiple.get(), "×" + std::to_string(multiple));
}

// Hides the parts first, then brings them back on one timeline. The times are seconds from the
// start, not gaps between steps, so moving one step doesn't shift the others.
void ResultDialog::PlayReveals() {
    SetShown(m_ribbon1.get(), false);
    SetShown(m_ribbon2.get(), false);
    SetShown(m_fireWorks.get(), false);
    SetShown(m_goldPart.get(), false);
    SetShown(m_infoPart.get(), false);
    SetShown(m_doneButtonObj.get(), false);
    SetShown(m_freeBUttonObj.get(), false);
    const engine::Ref<ResultDialog> self(this);
    // Turns a captureless lambda into a callback that runs only if the dialog still exists. The
    // plain function pointer rules out captures, so a step reaches the dialog through its
    // parameter.
    const auto step = [self](void (*show)(ResultDialog&)) {
        return [self, show] {
            if (ResultDialog* dialog = self.get()) {
                show(*dialog);
            }
        };
    };
    m_reveals = engine::Sequence::Create();
    m_reveals.InsertCallback(0.2f, [] { SFXMgr::S().Effect(EffectSound::GameResult); })
        .InsertCallback(0.4f, step([](ResultDialog& d) {
                            SetShown(d.m_ribbon1.get(), true);
                            SetShown(d.m_ribbon2.get(), true);
                            SetShown(d.m_fireWorks.get(), true);
                            if (Ani_ResultDialog* ani = d.m_resultAni.get()) {
                                ani->PlayLight();
                            }
                        }))
        .InsertCallback(0.433f, step([](ResultDialog& d) { SetShown(d.m_goldPart.get(), true); }))
        .InsertCallback(0.767f, step([](ResultDialog& d) { SetShown(d.m_infoPart.get(), true); }))
        .InsertCallback(1.067f, step([](ResultDialog& d) {
                            if (Ani_ResultLogo* logo = d.m_resultLoGo.get()) {
                                logo->PlayScoreRefresh();
                            }
                        }))
        .InsertCallback(
            1.15f, step([](ResultDialog& d) {
                SetShown(d.m_doneButtonObj.get(), true);
                SetShown(d.m_freeBUttonObj.get(), d.m_videoButtonType != VideoButtonType::None);
                // The row has to be placed again now that its holders have been switched on or
                // left off.
                d.RelayOutButtons();
                if (d.m_videoButtonType == VideoButtonType::GuideVideo) {
                    // A finger on the free x5 until it is tapped.
                    if (const TaskGuide* guide = TaskGuide::S()) {
                        guide->CheckAndShowSingleTimeGuide(kGuideTag, kGuideLevel, false);
                    }
                }
            }))
        .InsertCallback(m_unblockTime, step([](ResultDialog& d) {
                            DebugUtil::Log("===== UnblockButtonAnim =====");
                            // At the default 1.5 seconds this comes 0.35 after the buttons appear.
                            // An m_unblockTime below 1.15 would let input through before they are
                            // shown.
                            d.Unblock();
                        }))
        .SetAliveCheck([self] { return self.get() != nullptr; });
}

// Does nothing if the Done holder is missing or its parent isn't a RectTransform, as dynamic_cast
// gives null in both cases.
void ResultDialog::RelayOutButtons() {
    engine::GameObject* done = m_doneButtonObj.get();
    engine::Transform* row = done != nullptr ? done->transform()->parent() : nullptr;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(row)) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
}

// Out of its row, the Done holder slides in from a width to the left to the top centre.
void ResultDialog::SlideDoneToTheMiddle() {
    engine::GameObject* done = m_doneButtonObj.get();
    auto* holder =
        done != nullptr ? dynamic_cast<engine::RectTransform*>(done->transform()) : nullptr;
    if (holder == nullptr) {
        return;
    }
    auto* element = done->GetComponent<engine::LayoutElement>();
    if (element == nullptr) {
        element = done->AddComponent<engine::LayoutElement>();
    }
    // Keeps the row's layout from overwriting the position set below.
    element->SetIgnoreLayout(true);
    holder->SetAnchorMin({0.5f, 1});
    holder->SetAnchorMax({0.5f, 1});
    // Its place in the row means nothing under the new anchors: it starts a width left of the
    // middle.
    holder->SetAnchoredPosition({-holder->rect().width, holder->anchoredPosition().y});
    // A holder 300 wide travels from x -300 to 0, which is the centre under the new anchors.
    engine::TweenAnchorPosX(holder, 0, kDoneSlideSeconds);
}

// May be reached twice, from the last reveal and from OnDestroy. The flag makes the second call do
// nothing, so a block taken elsewhere isn't released by mistake.
void ResultDialog::Unblock() {
    if (m_blocked) {
        m_blocked = false;
        UIMgr::S().BlockControl(false);
    }
}

void ResultDialog::OnClickFreeCoin() {
    if (m_bShowInterAd) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    // The guide's offer pays as if a video had been watched. videoDismiss reports four times the
    // win coins and the event after it reports the fifth share; that event itself moves no coins.
    if (m_videoButtonType == VideoButtonType::GuideVideo) {
        videoDismiss(true, AdKinds::AdType::RewardedVideo);
        SendCoinEarn(GameDefines::Value(&GameDefines::kWinCoins), "levelwin");
        return;
    }
    if (m_videoButtonType != VideoButtonType::High &&
        m_videoButtonType != VideoButtonType::Normal) {
        return;
    }
    const int placement = PlacementOf(m_videoButtonType);
    // If the video can't be shown, nothing changes and the button can be tapped again.
    if (!ADMgr::S().ShowVideoAD(placement, true)) {
        return;
    }
    DebugUtil::Log(m_videoButtonType == VideoButtonType::High
                       ? "===== OnClickFreeCoin ===== ShowVideoAD ad_video_resultHigh"
                       : "===== OnClickFreeCoin ===== ShowVideoAD ad_video_resultNormal");
    // Kept so that OnDestroy can take the listener off; otherwise it would still refer to a
    // destroyed dialog.
    m_listeningPlacement = placement;
    ADMgr::S().AddRewardVideoListener(placement, this, &ResultDialog::videoDismiss);
    TAData::Event::Send(TAData::Event::reward_ad_click(placement));
}

// Pays the extra coins once. An unsuccessful video returns early and leaves the offer open, and
// m_multipleVideoIsWatched stops a second payout. It is called by the ad listener, and directly by
// OnClickFreeCoin for the guide.
void ResultDialog::videoDismiss(bool result, AdKinds::AdType adType) {
    DebugUtil::Log("===== videoDismiss ===== result = " + std::string(result ? "True" : "False") +
                   " adType = " + std::to_string(static_cast<int>(adType)));
    if (!result || m_multipleVideoIsWatched) {
        return;
    }
    const bool guided = m_videoButtonType == VideoButtonType::GuideVideo;
    // The win itself is one share, so x7 adds 6 and x5 adds 4. With win coins of 10, High adds 60
    // and the label runs from +10 to +70.
    const int extra = m_videoButtonType == VideoButtonType::High ? 6 : 4;
    const int coins = GameDefines::Value(&GameDefines::kWinCoins);
    SendCoinEarn(extra * coins, guided ? "levelwin" : "levelwinvideo");
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + extra * coins);
    // Raised together with the balance, because FlyCoinsAndClose flies this number and not the
    // total.
    player.undisplayedCoins(player.undisplayedCoins() + extra * coins);
    if (engine::Button* free = m_buttonFree.get()) {
        free->SetInteractable(false);
    }
    if (guided) {
        // The tapped button stays a moment before Done takes the middle.
        const engine::Ref<ResultDialog> self(this);
        Vorn::Timer::S()->Post2Scale(
            [self](int) {
                if (ResultDialog* dialog = self.get()) {
                    SetShown(dialog->m_freeBUttonObj.get(), false);
                    dialog->SlideDoneToTheMiddle();
                }
            },
            kGuideVideoHideDelay);
    } else {
        SetShown(m_freeBUttonObj.get(), false);
        RelayOutButtons();
    }
    // The getter and setter share this value, which must outlive the function. The tween holds the
    // text and not the dialog, and stops when the text is gone.
    auto shown = std::make_shared<float>(static_cast<float>(coins));
    const engine::Ref<engine::Text> reward = m_textReward;
    engine::Tween::To([shown] { return *shown; },
                      [shown, reward](float value) {
                          *shown = value;
                          SetText(reward.get(), "+" + std::to_string(static_cast<int>(value)));
                      },
                      static_cast<float>(coins * (extra + 1)), kCountDuration)
        .SetDelay(kCountDelay)
        .SetAliveCheck([reward] { return reward.get() != nullptr; });
    // From here on RewardBoxDue is false and RecheckHighVideo leaves the type alone.
    m_multipleVideoIsWatched = true;
}

// Reads the stored offer type and doesn't ask for an ad itself, so callers run RecheckHighVideo
// first. With an interval of 3, a count of 3 or more qualifies.
bool ResultDialog::RewardBoxDue() const {
    return !m_multipleVideoIsWatched && m_videoButtonType == VideoButtonType::High &&
           DataMgr::S().adInfo().countTimesOfResultBox() >=
               DataMgr::S().s3Config().GetResultBoxAppearInterval() &&
           !TorJni::IsIAPNoAD();
}

// Asks again because the answer LoadButtons got may be out of date. It reduces the type to High or
// None, dropping GuideVideo and Normal, so it belongs on the way out of the dialog. After a payout
// the type is kept.
void ResultDialog::RecheckHighVideo() {
    if (m_multipleVideoIsWatched) {
        return;
    }
    m_videoButtonType = ADMgr::S().AskForAVideo(kHighPlacement, false) ? VideoButtonType::High
                                                                       : VideoButtonType::None;
}

void ResultDialog::OnClickDone() {
    DebugUtil::Log("===== OnClickDone =====");
    if (engine::Button* done = m_buttonDone.get()) {
        // Stops a second tap while the dialog is on its way out.
        done->SetInteractable(false);
    }
    if (!m_multipleVideoIsWatched) {
        RecheckHighVideo();
        // The same test as RewardBoxDue but without the video: the offer is reported as due even
        // when no video is ready, and as shown when one is.
        if (DataMgr::S().adInfo().countTimesOfResultBox() >=
                DataMgr::S().s3Config().GetResultBoxAppearInterval() &&
            !TorJni::IsIAPNoAD()) {
            TAData::Event::Send(TAData::Event::ad_should_show(kHighPlacement, "rewardedvideo"));
            if (m_videoButtonType == VideoButtonType::High) {
                TAData::Event::Send(TAData::Event::reward_button_show(kHighPlacement));
            }
        }
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    TAData::Event::Send(TAData::Event::game_progress_record(kProgressId));
    if (RewardBoxDue()) {
        // Taken out before the close, so that it doesn't depend on the dialog's lifetime. The
        // reward box then holds the callback and runs it with true.
        CloseCallback callback = std::exchange(m_closeCallback, nullptr);
        UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
        ResultRewardDialog::Show([callback = std::move(callback)] {
            if (callback) {
                callback(true);
            }
            // No coin flight happens on this path, so the waiting count is cleared here and not in
            // FinishCoinFly.
            DataMgr::S().player().undisplayedCoins(0);
        });
        return;
    }
    FlyCoinsAndClose();
}

// Makes the dialog invisible but doesn't close it until the coins have landed; FinishCoinFly does
// the closing. Either the arrival callback or the close message can end the flight.
void ResultDialog::FlyCoinsAndClose() {
    if (engine::CanvasGroup* canvas = m_canvas.get()) {
        canvas->SetAlpha(0);
    }
    UIMgr::S().BlockControl(true);
    m_coinFlyBlocked = true;
    // A flight closed early runs none of its callbacks: the close message finishes it here.
    Vorn::EventSystem::S().Register(UICommonMessage::CloseTokensFlyEffect,
                                    Vorn::OnEvent(this, &ResultDialog::OnEvent));
    m_listeningFlyClose = true;
    engine::Vector3 start;
    if (engine::CanvasGroup* group = m_rewardGroup.get()) {
        start = group->transform()->position();
    }
    const engine::Ref<ResultDialog> self(this);
    UIMgr::S().AddCoins(
        DataMgr::S().player().undisplayedCoins(), start,
        [self] {
            if (ResultDialog* dialog = self.get()) {
                dialog->FinishCoinFly();
            }
        },
        true);
}

void ResultDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::CloseTokensFlyEffect)) {
        FinishCoinFly();
    }
}

// Runs once per flight: m_coinFlyBlocked is cleared first, so if both signals come, the second
// returns at the top.
void ResultDialog::FinishCoinFly() {
    if (!m_coinFlyBlocked) {
        return;
    }
    m_coinFlyBlocked = false;
    UIMgr::S().BlockControl(false);
    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
    DataMgr::S().player().undisplayedCoins(0);
    // The exchange empties the member, so the callback can't run a second time.
    if (CloseCallback callback = std::exchange(m_closeCallback, nullptr)) {
        callback(true);
    }
}

// Leaves with false and without a coin flight. Whether the reward box is due is worked out before
// the close, while the dialog's state is still there.
void ResultDialog::OnClickHome() {
    RecheckHighVideo();
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    const bool rewardBox = RewardBoxDue();
    CloseCallback callback = std::exchange(m_closeCallback, nullptr);
    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
    if (rewardBox) {
        ResultRewardDialog::Show([callback = std::move(callback)] {
            if (callback) {
                callback(false);
            }
        });
    } else if (callback) {
        callback(false);
    }
}

void ResultDialog::OnClickShare() {
    SFXMgr::S().Basic(BasicSound::Tap);
    const engine::Button* share = m_shareButton.get();
    // The invite gets the share button's rect, or null if there is no button.
    UIFBMessengerInviteDialog::Show(
        share != nullptr ? share->gameObject()->GetComponent<engine::RectTransform>() : nullptr,
        true);
}

void ResultDialog::OnClickRecord() {
    SFXMgr::S().Basic(BasicSound::Tap);
    StatisticsDialog::Show();
}

// Undoes whatever is still running, in case the dialog goes before its sequence, timer or flight
// has ended. The checks on Timer::S() and ADMgr::Exists() cover a teardown in which those are
// already gone.
void ResultDialog::OnDestroy() {
    m_reveals.Kill();
    if (m_interAdTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_interAdTimer);
    }
    // Set once FlyCoinsAndClose has registered, so a dialog left in another way has nothing to
    // remove.
    if (m_listeningFlyClose) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::CloseTokensFlyEffect,
                                          Vorn::OnEvent(this, &ResultDialog::OnEvent));
    }
    // Gone before the reveals or the flight ended: the blockers they took go with it.
    Unblock();
    if (m_coinFlyBlocked) {
        m_coinFlyBlocked = false;
        UIMgr::S().BlockControl(false);
    }
    // Pairs with the "in" event sent by Setup.
    TAData::Event::Send(TAData::Event::function("complete", "out"));
    if (m_listeningPlacement != 0 && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(m_listeningPlacement);
    }
}

// The names are string literals, so renaming a member doesn't rename its field, and odd capitals
// such as those in m_freeBUttonObj are part of the name. Run-time state such as m_videoButtonType
// is left out.
void ResultDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_canvas", &ResultDialog::m_canvas)
        .Field("m_textScore", &ResultDialog::m_textScore)
        .Field("m_textScoreNew", &ResultDialog::m_textScoreNew)
        .Field("m_textTime", &ResultDialog::m_textTime)
        .Field("m_textTimeNew", &ResultDialog::m_textTimeNew)
        .Field("m_textMoves", &ResultDialog::m_textMoves)
        .Field("m_textMovesNew", &ResultDialog::m_textMovesNew)
        .Field("m_textReward", &ResultDialog::m_textReward)
        .Field("m_shareButton", &ResultDialog::m_shareButton)
        .Field("m_recordButton", &ResultDialog::m_recordButton)
        .Field("m_buttonDone", &ResultDialog::m_buttonDone)
        .Field("m_buttonFree", &ResultDialog::m_buttonFree)
        .Field("m_goFreeIcon", &ResultDialog::m_goFreeIcon)
        .Field("m_textFreeMultiple", &ResultDialog::m_textFreeMultiple)
        .Field("m_doneButtonObj", &ResultDialog::m_doneButtonObj)
        .Field("m_freeBUttonObj", &ResultDialog::m_freeBUttonObj)
        .Field("m_resultLoGo", &ResultDialog::m_resultLoGo)
        .Field("m_resultAni", &ResultDialog::m_resultAni)
        .Field("m_rewardGroup", &ResultDialog::m_rewardGroup)
        .Field("m_victoryObj", &ResultDialog::m_victoryObj)
        .Field("m_ribbon1", &ResultDialog::m_ribbon1)
        .Field("m_ribbon2", &ResultDialog::m_ribbon2)
        .Field("m_fireWorks", &ResultDialog::m_fireWorks)
        .Field("m_goldPart", &ResultDialog::m_goldPart)
        .Field("m_infoPart", &ResultDialog::m_infoPart)
        .Field("m_unblockTime", &ResultDialog::m_unblockTime);
}
