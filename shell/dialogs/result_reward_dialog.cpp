/*
 * Runs the dialog that offers a video for extra coins. Show opens it and hands the callback to
 * Setup, which hides buttons and lights and starts a timed sequence that brings them in. A
 * finished video, the close button and the back key all end in CloseAni, which swaps that sequence
 * for a short one leading to FlyCoins. FinishFly then runs the callback and closes the dialog.
 * closeAni marks the point of no return, and m_flying lets the flight end only once. Delayed
 * callbacks hold an engine::Ref and test it, because the dialog may be gone when they run.
 */
#include "shell/dialogs/result_reward_dialog.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui_tweens.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "framework/utils.h"
#include "framework/widgets/ui_parts.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

// The first three values are seconds from the start of Setup's sequence. Together with kOfferAt
// the order is sound at 0.1, lights at 1.733, buttons at 4.0 and word light at 4.333.
constexpr float kSoundDelay = 0.1f;
constexpr float kLightsAt = 1.733f;
constexpr float kWordLightAt = 4.333f;
constexpr float kWatchFade = 0.2f;
// Roughly 1/60 of a second between CloseAni and FlyCoins, much shorter than kWatchFade, so the
// whole dialog turns transparent before the button's own fade has run out.
constexpr float kHideDelay = 0.0167f;

using Vorn::SetShown;

// Tests the whole parent chain: a button that is switched on under a hidden parent counts as not
// shown, and so does a null one.
bool Shown(const engine::Component* part) {
    return part != nullptr && part->gameObject()->activeInHierarchy();
}

}  // namespace

// The lambda takes closeCallback by reference and moves it out, so it has to run before Show
// returns, and only once. If the instance lacks the component, the callback is never stored or
// called.
void ResultRewardDialog::Show(Callback closeCallback) {
    UIMgr::S().OpenUIDialog(UIDialogName::ResultRewardDialog, [&](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<ResultRewardDialog>()) {
            dialog->Setup(std::move(closeCallback));
        }
    });
}

void ResultRewardDialog::Awake() {
    const engine::Vector2 canvas = Utils::GetCanvasSize();
    engine::RectTransform* layout = m_layout.get();
    // The width test guards the division. A 1080 x 2400 canvas gives 2.22 and is raised by
    // kTallRaise; 1080 x 1920 gives 1.78 and stays, as does a ratio of exactly 2.
    if (layout != nullptr && canvas.x > 0 && canvas.y / canvas.x > 2) {
        engine::Vector2 position = layout->anchoredPosition();
        position.y += kTallRaise;
        layout->SetAnchoredPosition(position);
    }
}

void ResultRewardDialog::Setup(Callback closeCallback) {
    m_closeCallback = std::move(closeCallback);
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::x7_reward));
    TAData::Event::Send(TAData::Event::function("x7Reward", "in"));
    DataMgr::S().adInfo().countTimesOfResultBox(0);
    // The chest is given the plain win amount; the multiple appears only in the title and hint
    // texts.
    if (ResultChestComponent* chest = m_resultChest.get()) {
        chest->SetData(GameDefines::Value(&GameDefines::kWinCoins));
    }
    // Both buttons stay hidden until the kOfferAt step. OnBackPressed relies on this too, as it
    // tests whether the close button is shown.
    SetShown(m_buttonWatch.get(), false);
    SetShown(m_buttonClose.get(), false);
    Vorn::SetOnlyClick(m_buttonWatch.get(), this, &ResultRewardDialog::onClickWatch);
    Vorn::SetOnlyClick(m_buttonClose.get(), this, &ResultRewardDialog::onClickClose);
    // With the default m_nMultiples of 7 this is "×7", used in both the title and the hint.
    const std::string multiple = "×" + std::to_string(m_nMultiples);
    if (engine::Text* title = m_textTitle.get()) {
        title->SetText("<color=#FAFA7B><size=85>" + multiple + "</size></color> " +
                       Loc::Get("Rewards"));
    }
    if (engine::Text* hint = m_textHint.get()) {
        hint->SetText(
            Vorn::Log::Format(Loc::Get("ResultMultipleRewardsInfo"),
                              {"<color=#ECAA1B><size=54>" + multiple + "</size></color> "}));
    }
    SetShown(m_light10.get(), false);
    SetShown(m_light1.get(), false);
    SetShown(m_wordLight.get(), false);
    // Each step fetches the dialog through this Ref when it runs, and the alive check ends the
    // sequence's work once the Ref yields null.
    const engine::Ref<ResultRewardDialog> self(this);
    m_steps = engine::Sequence::Create();
    m_steps
        .InsertCallback(kSoundDelay,
                        [self] {
                            if (ResultRewardDialog* dialog = self.get()) {
                                dialog->PlayAppearSound();
                            }
                        })
        .InsertCallback(kLightsAt,
                        [self] {
                            if (ResultRewardDialog* dialog = self.get()) {
                                SetShown(dialog->m_light10.get(), true);
                                SetShown(dialog->m_light1.get(), true);
                            }
                        })
        .InsertCallback(kOfferAt,
                        [self] {
                            ResultRewardDialog* dialog = self.get();
                            // Showing the buttons after closing has begun would offer a second
                            // choice, so closeAni is tested here as well.
                            if (dialog == nullptr || dialog->closeAni) {
                                return;
                            }
                            SetShown(dialog->m_buttonWatch.get(), true);
                            SetShown(dialog->m_buttonClose.get(), true);
                            UIMgr::S().DisplayEffect(false);
                        })
        .InsertCallback(kWordLightAt,
                        [self] {
                            if (ResultRewardDialog* dialog = self.get()) {
                                SetShown(dialog->m_wordLight.get(), true);
                            }
                        })
        .SetAliveCheck([self] { return self.get() != nullptr; });
}

void ResultRewardDialog::PlayAppearSound() {
    SFXMgr::S().Effect(EffectSound::OpenResultChest);
}

// One lock serves both buttons: after a press is accepted, further presses on either one are
// refused until the timer clears m_bPressed. With kPressLock at 2 seconds, a tap 1.5 seconds after
// the first is dropped. m_pressTimer goes back to 0 when the timer fires, which tells OnDestroy
// that there is nothing left to cancel.
bool ResultRewardDialog::TakePress() {
    if (m_bPressed) {
        return false;
    }
    m_bPressed = true;
    const engine::Ref<ResultRewardDialog> self(this);
    m_pressTimer = Vorn::Timer::S()->Post2Scale(
        [self](int) {
            if (ResultRewardDialog* dialog = self.get()) {
                dialog->m_pressTimer = 0;
                dialog->m_bPressed = false;
            }
        },
        kPressLock);
    return true;
}

void ResultRewardDialog::onClickWatch() {
    DebugUtil::Log("===== onClickWatch =====");
    // closeAni is tested first so that a tap during closing does not start a new press timer.
    if (closeAni || !TakePress()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    // When no video starts, the dialog stays open with no listener and no click event, and another
    // try is possible once the press lock runs out.
    if (!ADMgr::S().ShowVideoAD(kPlacement, true)) {
        return;
    }
    // Remembered so that OnDestroy removes the listener only if one was added; it holds a raw
    // pointer to this dialog.
    m_videoListening = true;
    ADMgr::S().AddRewardVideoListener(kPlacement, this, &ResultRewardDialog::videoDismiss);
    TAData::Event::Send(TAData::Event::reward_ad_click(kPlacement));
}

void ResultRewardDialog::onClickClose() {
    DebugUtil::Log("===== onClickClose =====");
    if (closeAni || !TakePress()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    CloseAni();
}

// Back acts as the close button but only while that button is visible, so it does nothing in the
// first 4 seconds or after a rewarded video. It skips the press lock; closeAni alone stops a
// second close.
void ResultRewardDialog::OnBackPressed() {
    if (!Shown(m_buttonClose.get()) || closeAni) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    CloseAni();
}

void ResultRewardDialog::videoDismiss(bool result, AdKinds::AdType /*adType*/) {
    DebugUtil::Log("===== videoDismiss =====");
    // CloseAni below sets closeAni, so a repeated dismissal finds it set and cannot add the extra
    // coins twice.
    if (closeAni) {
        return;
    }
    if (result) {
        m_bWatchVideoSuccess = true;
        SetShown(m_buttonClose.get(), false);
        // One share is left out of the multiple: with 7 and a win of 20 coins this adds 20 * 6 =
        // 120.
        const int extra = GameDefines::Value(&GameDefines::kWinCoins) * (m_nMultiples - 1);
        Player& player = DataMgr::S().player();
        player.coins(player.coins() + extra);
        // The extra is added to the undisplayed amount as well, because FlyCoins sends that amount
        // to the coin bar; raising only coins() would leave the bonus out of the flight.
        player.undisplayedCoins(player.undisplayedCoins() + extra);
    }
    // A video that ended without a reward closes the dialog too, just without the extra coins.
    CloseAni();
}

// The single way out, reached from a button, the back key or the video. closeAni is set before
// anything else so that the other entries turn away from here on.
void ResultRewardDialog::CloseAni() {
    closeAni = true;
    if (engine::Button* watch = m_buttonWatch.get()) {
        watch->SetInteractable(false);
        engine::TweenFade(watch->GetComponent<engine::CanvasGroup>(), 0, kWatchFade);
    }
    SetShown(m_buttonClose.get(), false);
    UIMgr::S().DisplayEffect(true);
    const engine::Ref<ResultRewardDialog> self(this);
    // Drops what is left of the opening steps. Closing at 4.1 seconds, for example, would
    // otherwise still switch the word light on at 4.333.
    m_steps.Kill();
    m_steps = engine::Sequence::Create();
    m_steps
        .InsertCallback(kHideDelay,
                        [self] {
                            if (ResultRewardDialog* dialog = self.get()) {
                                dialog->FlyCoins();
                            }
                        })
        .SetAliveCheck([self] { return self.get() != nullptr; });
}

void ResultRewardDialog::FlyCoins() {
    // The dialog is made transparent rather than closed, since it must live on until the flight
    // ends and FinishFly can run the callback.
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0);
    }
    SetShown(m_light10.get(), false);
    SetShown(m_light1.get(), false);
    SetShown(m_wordLight.get(), false);
    SetShown(m_resultChest.get(), false);
    // Set before the message is registered and the flight starts, because FinishFly ignores calls
    // made while it is false.
    m_flying = true;
    // A flight closed early runs none of its callbacks: the close message finishes it here.
    Vorn::EventSystem::S().Register(UICommonMessage::CloseTokensFlyEffect,
                                    Vorn::OnEvent(this, &ResultRewardDialog::OnEvent));
    m_listeningFlyClose = true;
    const engine::Ref<ResultRewardDialog> self(this);
    // The amount is everything not yet displayed, not just the bonus: with 20 coins waiting and
    // 120 added by the video, 140 fly.
    UIMgr::S().AddCoins(
        DataMgr::S().player().undisplayedCoins(), engine::Vector3{},
        [self] {
            if (ResultRewardDialog* dialog = self.get()) {
                dialog->FinishFly();
            }
        },
        true);
    if (m_bWatchVideoSuccess) {
        TAData::Event::coin_earn event;
        event.earn = 6 * GameDefines::Value(&GameDefines::kWinCoins);
        event.gain_type = "7starchestvideo";
        TAData::Event::Send(event);
    }
}

void ResultRewardDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::CloseTokensFlyEffect)) {
        FinishFly();
    }
}

// Reached both from the flight's own end and from the CloseTokensFlyEffect message. Whichever
// comes first clears m_flying, and the other returns at once.
void ResultRewardDialog::FinishFly() {
    if (!m_flying) {
        return;
    }
    m_flying = false;
    // The member is emptied before the call, so the callback cannot be run again through this
    // dialog even if it leads back here.
    if (Callback callback = std::exchange(m_closeCallback, nullptr)) {
        callback();
    }
    UIMgr::S().CloseUIDialog(UIDialogName::ResultRewardDialog);
    UIMgr::S().DisplayEffect(true);
}

// Undoes whatever is still pending, whichever way the dialog goes away. The timer and ad manager
// are checked for existence first, since they may already be gone.
void ResultRewardDialog::OnDestroy() {
    m_steps.Kill();
    if (m_pressTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_pressTimer);
    }
    if (m_listeningFlyClose) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::CloseTokensFlyEffect,
                                          Vorn::OnEvent(this, &ResultRewardDialog::OnEvent));
    }
    if (m_videoListening && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kPlacement);
    }
    TAData::Event::Send(TAData::Event::function("x7Reward", "out"));
}

void ResultRewardDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &ResultRewardDialog::m_buttonClose)
        .Field("m_buttonWatch", &ResultRewardDialog::m_buttonWatch)
        .Field("m_textHint", &ResultRewardDialog::m_textHint)
        .Field("m_textTitle", &ResultRewardDialog::m_textTitle)
        .Field("m_resultChest", &ResultRewardDialog::m_resultChest)
        .Field("m_light10", &ResultRewardDialog::m_light10)
        .Field("m_light1", &ResultRewardDialog::m_light1)
        .Field("m_wordLight", &ResultRewardDialog::m_wordLight)
        .Field("m_layout", &ResultRewardDialog::m_layout)
        .Field("m_nMultiples", &ResultRewardDialog::m_nMultiples);
}
