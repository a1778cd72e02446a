/*
 * Runs the lucky-spin entry: counts its chances to appear, shows it when video fill and the appear
 * interval allow, and opens the wheel on a click. The home button counts and starts in Start, the
 * game button in OnEnable, so again at each enable. Both then run Active, which waits, checks the
 * level and sets m_isActive, without which fill changes are ignored. A click freezes the button,
 * and the dialog's close callback may schedule Reactive. The counters are kept in AdInfo and
 * return to 0 at each showing.
 */
#include "progression/rewards/button_spin.h"

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/ui/layout.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "progression/rewards/lucky_spin_dialog.h"
#include "progression/rewards/lucky_spin_guide.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"

void ButtonSpin::Awake() {
    const bool home = position == Position::Home;
    m_adId = home ? kHomeAdId : kGameAdId;
    m_originalSizeDelta = home ? engine::Vector2{200, 220} : engine::Vector2{180, 180};
}

void ButtonSpin::Start() {
    m_adFillCallbackId = ADMgr::S().AddAdFillChangedListener(
        [self = engine::Ref<ButtonSpin>(this)](AdKinds::AdType type) {
            if (ButtonSpin* button = self.get()) {
                button->OnAdFillChanged(type);
            }
        });
    AdInfo& adInfo = DataMgr::S().adInfo();
    if (position == Position::Home) {
        adInfo.countTimesOfHomeSpinButton(adInfo.countTimesOfHomeSpinButton() + 1);
    }
    if (engine::Button* content = m_buttonContent.get()) {
        content->onClick().RemoveAllListeners();
        content->onClick().AddListener(this, &ButtonSpin::OnClickButton);
    }
    // The game button is started by OnEnable; starting it here as well would run Active twice.
    if (position == Position::Home) {
        Disappear(false);
        StartCoroutine(Active());
    }
    m_started = true;
}

void ButtonSpin::OnEnable() {
    if (position != Position::Game) {
        return;
    }
    AdInfo& adInfo = DataMgr::S().adInfo();
    adInfo.countTimesOfGameSpinButton(adInfo.countTimesOfGameSpinButton() + 1);
    // A pending re-activation gives way to the start below.
    CancelInvoke();
    Disappear(false);
    StartCoroutine(Active());
}

void ButtonSpin::OnDestroy() {
    // m_started tells whether the callback id was ever filled in by Start.
    if (m_started && ADMgr::Exists()) {
        ADMgr::S().RemoveAdFillChangedListener(m_adFillCallbackId);
    }
}

engine::Routine ButtonSpin::Active() {
    co_await engine::WaitForSeconds{kActiveDelay};
    // Read after the delay, so that wins and fill are judged as they stand when the button would
    // appear.
    const int level = DataMgr::S().player().totalWinCount() + 1;
    if (level < ADMgr::S().adConfig.GetAdOpenLevelConfig(m_adId)) {
        // Leaving here skips m_isActive, so this run does not open the way for fill changes.
        SetShown(false);
        co_return;
    }
    // A Reactive still waiting would otherwise show the button a second time after this.
    CancelInvoke();
    TryToShow();
    m_isActive = true;
}

// The counter must have reached the interval: with 3, the first two enables of the game button
// fail and the third passes. In the game position a working guide overrides both the missing video
// and the interval; the home position has no such exception.
bool ButtonSpin::IsAvailable() {
    AdInfo& adInfo = DataMgr::S().adInfo();
    const S3Config& config = DataMgr::S().s3Config();
    const bool video = ADMgr::S().AskForAVideo(m_adId, false);
    if (position == Position::Game) {
        return (video &&
                adInfo.countTimesOfGameSpinButton() >= config.GetGameSpinButtonAppearInterval()) ||
               LuckySpinGuide::IsWorking();
    }
    return video && adInfo.countTimesOfHomeSpinButton() >= config.GetHomeSpinButtonAppearInterval();
}

void ButtonSpin::TryToShow() {
    if (IsAvailable()) {
        ShowSpinButton();
    }
}

void ButtonSpin::SendShown(bool shown) const {
    const bool home = position == Position::Home;
    const UICommonMessage message = shown ? (home ? UICommonMessage::HomeSpinButtonWillAppear
                                                  : UICommonMessage::GameSpinButtonWillAppear)
                                          : (home ? UICommonMessage::HomeSpinButtonWillDisappear
                                                  : UICommonMessage::GameSpinButtonWillDisappear);
    Vorn::EventSystem::S().Send(message);
}

// Resetting the counter makes the next interval count from this showing.
void ButtonSpin::ShowSpinButton() {
    AdInfo& adInfo = DataMgr::S().adInfo();
    if (position == Position::Home) {
        adInfo.countTimesOfHomeSpinButton(0);
    } else {
        adInfo.countTimesOfGameSpinButton(0);
    }
    Appear(true);
    PlayAnimation();
    SendShown(true);
}

void ButtonSpin::Freeze(bool animated) {
    // Dropped first, or a scheduled Reactive would undo the freeze.
    CancelInvoke();
    m_isActive = false;
    Disappear(animated);
    SendShown(false);
}

void ButtonSpin::Reactive() {
    if (IsAvailable()) {
        ShowSpinButton();
    }
    // Set even when nothing was shown, so that a later fill change is still looked at.
    m_isActive = true;
}

// The ad type is not needed, because IsAvailable asks for the video itself.
void ButtonSpin::OnAdFillChanged(AdKinds::AdType /*type*/) {
    if (!m_isActive) {
        return;
    }
    if (!IsAvailable()) {
        Freeze(true);
        return;
    }
    ShowSpinButton();
}

void ButtonSpin::OnClickButton() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::lucky_spin));
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // Done before the dialog is opened; if Show returns null, the button simply stays frozen.
    Freeze(true);
    LuckySpinDialog* dialog = LuckySpinDialog::Show(m_adId, nullptr);
    if (dialog == nullptr) {
        return;
    }
    // Both objects are held by Ref because either may be gone when the dialog has closed. If the
    // dialog can still be reached and its video was watched, the button stays frozen; otherwise
    // Reactive follows after the configured interval.
    dialog->closeCallback = [self = engine::Ref<ButtonSpin>(this),
                             spun = engine::Ref<LuckySpinDialog>(dialog)] {
        ButtonSpin* button = self.get();
        const LuckySpinDialog* closed = spun.get();
        if (button == nullptr || (closed != nullptr && closed->isWatchedVideo)) {
            return;
        }
        button->Invoke("Reactive", static_cast<float>(
                                       DataMgr::S().s3Config().GetSpinButtonRecurrenceInterval()));
    };
}

void ButtonSpin::Relayout() {
    engine::Transform* parent = transform()->parent();
    if (parent == nullptr) {
        return;
    }
    // In landscape the grandparent's layout is rebuilt at once, so the base class works on current
    // positions instead of those of the last layout pass.
    if (!AdaptMgr::isPortrait() && parent->parent() != nullptr) {
        if (auto* grand = parent->parent()->gameObject()->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grand);
        }
    }
    RewardEntryButton::Relayout();
}

void ButtonSpin::Describe(engine::TypeBuilder& type) {
    RewardEntryButton::Describe(type);
    // Invoke in OnClickButton looks the method up by this name, so the two strings must stay the
    // same.
    type.Method("Reactive", &ButtonSpin::Reactive);
}
