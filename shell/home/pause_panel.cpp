/*
 * Stops the game behind an overlay that either pauses or asks about quitting, and offers a
 * rewarded video on it. Show freezes the time scale, opens the panel, sets its type and lets
 * ShowInner fill it; ForceClose is the way back and restores sound and time. In between, the panel
 * holds down the banner and listens to the ad manager, with callbacks that point at the panel, so
 * CloseInner must remove them before it goes. Leaving a pause through the start button may bring
 * up a full-screen ad, limited by a cool-down and by whether a video was watched.
 */
#include "shell/home/pause_panel.h"

#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/blocks/settings.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/date_time.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/utils.h"
#include "framework/widgets/ui_parts.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Vorn::SetShown;

// The "buttonOn" / "buttonOff" children of a switch show its state.
void ShowSwitch(engine::Button* button, bool on) {
    // Either child may be missing from the layout. With both there, one is shown and the other
    // hidden, so the switch can't show two states.
    if (button == nullptr) {
        return;
    }
    if (engine::Transform* child = button->transform()->Find("buttonOn")) {
        child->gameObject()->SetActive(on);
    }
    if (engine::Transform* child = button->transform()->Find("buttonOff")) {
        child->gameObject()->SetActive(!on);
    }
}

void Bind(engine::Button* button, PausePanel* panel, void (PausePanel::*handler)()) {
    if (button != nullptr) {
        button->onClick().AddListener(panel, handler);
    }
}

}  // namespace

// ---- static entry points ----

PausePanel* PausePanel::Opened() {
    // The open panel is looked up each time instead of being kept in a static pointer. The answer
    // is null when none is open or the object has no PausePanel.
    engine::GameObject* object = UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::PausePanel);
    return object != nullptr ? object->GetComponent<PausePanel>() : nullptr;
}

int PausePanel::Reward() {
    return GameDefines::Value(&GameDefines::kWatchAdReward);
}

void PausePanel::Show(PanelType type) {
    UIMgr& ui = UIMgr::S();
    ui.SetSliderBackEnable(true);
    // With no panel open, either type opens one. With one open, a Quit request closes it and a
    // Pause request changes nothing.
    if (ui.GetGlobalControlOpeningCount(UIGlobalControlName::PausePanel) == 0) {
        // Before the first win there is no panel. The return comes ahead of the freeze, so time
        // and sound are left as they were.
        if (DataMgr::S().player().totalWinCount() == 0) {
            return;
        }
        // Sound state and time scale change before the opening is known to work; each failure
        // below therefore has to go through ForceClose.
        SFXMgr::S().isPauseResumed = false;
        engine::Time::SetTimeScale(0);
        engine::GameObject* object = ui.OpenGlobalControl(UIGlobalControlName::PausePanel);
        PausePanel* panel = object != nullptr ? object->GetComponent<PausePanel>() : nullptr;
        if (panel == nullptr) {
            // Puts the time scale back to 1 even though no usable panel came up; returning alone
            // would leave the game frozen.
            ForceClose();
            return;
        }
        // The type has to be set before ShowInner, which picks the title and the buttons by it.
        panel->panelType = type;
        panel->ShowInner();
    } else if (type == PanelType::Quit) {
        ForceClose();
    }
}

// The sound and time steps run whether or not a panel is found, which lets Show use this after a
// failed opening. CloseInner comes before the control is closed, because it needs the panel's
// fields to undo the subscriptions.
void PausePanel::ForceClose() {
    UIMgr& ui = UIMgr::S();
    ui.SetSliderBackEnableFromPause();
    SFXMgr::S().Resume();
    SFXMgr::S().isPauseResumed = true;
    engine::Time::SetTimeScale(1);
    if (PausePanel* panel = Opened()) {
        panel->CloseInner();
        ui.CloseGlobalControl(UIGlobalControlName::PausePanel);
    }
}

void PausePanel::SliderBackClose() {
    // While the watch result is showing, the back action leaves the panel open and the game
    // frozen.
    if (!CloseResultDialog()) {
        ForceClose();
    }
}

// Answers whether the watch result is active; without an open panel or a result object it is
// false.
bool PausePanel::CloseResultDialog() {
    PausePanel* panel = Opened();
    engine::GameObject* result = panel != nullptr ? panel->m_goWatchResultDialog.get() : nullptr;
    return result != nullptr && result->activeSelf();
}

// ---- showing and closing ----

void PausePanel::ShowInner() {
    Theme& theme = DataMgr::S().theme();
    const ThemeItemBackground* background = theme.GetSelectedBackground();
    // The light is shown only for a selected background whose theme index is 0; with no selection
    // it is hidden.
    SetShown(m_buleBackgroundLight.get(),
             background != nullptr && background->cardGameThemeIndex == 0);

    SetShown(m_goWatchResultDialog.get(), false);
    // Both the enabled and the disabled video bar carry the amount, so a reward of 50 reads "+50"
    // on either.
    const std::string label = "+" + std::to_string(Reward());
    for (engine::Text* text : {m_textWatchReward.get(), m_textWatchRewardDisable.get()}) {
        if (text != nullptr) {
            text->SetText(label);
        }
    }

    ADMgr& ads = ADMgr::S();
    // A banner on screen is paused now; otherwise the callback waits for one that appears while
    // the panel is open. Both paths set hideBanner, so CloseInner resumes a banner only if this
    // panel paused one.
    if (ads.IsBannerDisplay()) {
        ads.PauseBanner();
        hideBanner = true;
    } else {
        ads.bannerDisplayCallback = [this] { DisplayBannerCallBack(); };
    }
    RefreshVideoBars();
    RefreshSound();

    // The two panel types share one layout: everything tied to pause is the opposite of what is
    // tied to quit, so each call sets both groups.
    const bool pause = panelType == PanelType::Pause;
    SetShown(m_goPauseTitle.get(), pause);
    SetShown(m_goPauseContent.get(), pause);
    // The Ref is tested before its object is asked for, since a missing button can't be followed
    // to a game object.
    SetShown(m_buttonStart.get() ? m_buttonStart->gameObject() : nullptr, pause);
    SetShown(m_goQuitTitle.get(), !pause);
    SetShown(m_buttonQuit.get() ? m_buttonQuit->gameObject() : nullptr, !pause);
    SetShown(m_buttonQuitStart.get() ? m_buttonQuitStart->gameObject() : nullptr, !pause);
    ShowIAPBundle();
}

void PausePanel::Start() {
    // The id is kept because CloseInner needs it to remove the listener, whose lambda points at
    // this panel.
    m_adFillCallbackId = ADMgr::S().AddAdFillChangedListener(
        [this](AdKinds::AdType type) { OnAdFillChanged(type); });
    Bind(m_buttonSound.get(), this, &PausePanel::OnClickSound);
    Bind(m_buttonStart.get(), this, &PausePanel::OnClickStart);
    Bind(m_buttonWatchVideo.get(), this, &PausePanel::onClickWatchVideo);
    Bind(m_buttonDone.get(), this, &PausePanel::onClickCloseWatchResultDialog);
    Bind(m_buttonQuit.get(), this, &PausePanel::onClickQuit);
    // On the quit panel the start button shares OnClickStart, which tells the two apart by
    // panelType.
    Bind(m_buttonQuitStart.get(), this, &PausePanel::OnClickStart);
    // Sent whether or not a video is ready; the button event below needs a ready one.
    TAData::Event::Send(TAData::Event::ad_should_show(kVideoPlacement, "rewardedvideo"));
    if (ADMgr::S().AskForAVideo(kVideoPlacement, false)) {
        TAData::Event::Send(TAData::Event::reward_button_show(kVideoPlacement));
    }
    if (engine::RectTransform* background = m_background.get()) {
        background->gameObject()->SetActive(true);
    }
}

void PausePanel::CloseInner() {
    if (engine::GameObject* offer = m_goIAP.get()) {
        // Detached before it is destroyed, so closing the panel's own tree no longer reaches it.
        // The reference is cleared for the same reason.
        offer->transform()->SetParent(nullptr);
        engine::Object::Destroy(offer);
        m_goIAP = nullptr;
    }
    ADMgr& ads = ADMgr::S();
    // A banner that wasn't paused here is left alone.
    if (hideBanner) {
        ads.ResumeBanner();
    }
    // This callback and the two listeners below capture the panel. Left in place, the next ad
    // event would call into a closed panel, so a new subscription in ShowInner or Start needs its
    // removal here.
    ads.bannerDisplayCallback = nullptr;
    ads.RemoveRewardVideoListener(kVideoPlacement);
    ads.RemoveAdFillChangedListener(m_adFillCallbackId);
}

void PausePanel::ShowIAPBundle() {
    // Only the ad block is switched on; m_goIAP is not touched.
    SetShown(m_goAD.get(), true);
}

void PausePanel::DisplayBannerCallBack() {
    // Runs when a banner comes up over the open panel; it is paused at once and marked for
    // resuming on close.
    ADMgr::S().PauseBanner();
    hideBanner = true;
}

void PausePanel::OnAdFillChanged(AdKinds::AdType /*adType*/) {
    RefreshVideoBars();
}

// Asks the ad manager afresh on each call and shows one of the two bars. It runs when the panel is
// shown and again on every ad fill change, so a video that loads meanwhile enables the bar without
// reopening.
void PausePanel::RefreshVideoBars() {
    const bool videoReady = ADMgr::S().AskForAVideo(kVideoPlacement, false);
    SetShown(m_goBottomBarEnable.get(), videoReady);
    SetShown(m_goBottomBarDisable.get(), !videoReady);
}

// ---- sound ----

void PausePanel::RefreshSound() {
    ShowSwitch(m_buttonSound.get(), DataMgr::S().settings().sound());
}

void PausePanel::PlayTapSound() {
    engine::AudioSource* source = m_audioSource.get();
    const GameDefines* defines = GameDefines::S();
    const BasicSoundGroup* tap = defines ? defines->GetBasicSounds(BasicSound::Tap) : nullptr;
    // The clip goes straight to the panel's own audio source, so the sound setting has to be
    // checked here. A missing source or tap group means silence.
    if (source != nullptr && tap != nullptr && DataMgr::S().settings().sound()) {
        source->PlayOneShot(SFXMgr::S().Clip(tap->audioClip));
    }
}

void PausePanel::OnClickSound() {
    // Played before the setting flips, so switching the sound off is still heard and switching it
    // on is silent.
    PlayTapSound();
    Settings& settings = DataMgr::S().settings();
    settings.sound(!settings.sound());
    // A settings dialog open at the same time shows the same value, so it is told to redraw; with
    // none open no message is sent.
    if (UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog) != nullptr) {
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings, {});
    }
    RefreshSound();
}

// ---- rewarded video ----

void PausePanel::onClickWatchVideo() {
    PlayTapSound();
    ADMgr& ads = ADMgr::S();
    // If no video can be shown, the player gets the failure text right away, and neither the
    // listener nor the click event is set up.
    if (!ads.ShowVideoAD(kVideoPlacement, false)) {
        OpenWatchResult(false);
        return;
    }
    ads.AddRewardVideoListener(
        kVideoPlacement, [this](bool result, AdKinds::AdType type) { videoDismiss(result, type); });
    TAData::Event::Send(TAData::Event::reward_ad_click(kVideoPlacement));
}

void PausePanel::videoDismiss(bool result, AdKinds::AdType /*adType*/) {
    // A video that ended without success brings no coins and no result dialog, and leaves
    // m_isWatchedVideo as it was.
    if (!result) {
        return;
    }
    // The amount is read once, so the balance, the coin display and the analytics record agree.
    // With 200 coins and a reward of 50 the stored balance becomes 250.
    const int reward = Reward();
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + reward);
    UIMgr::S().AddCoins(reward, {0, 0, 0}, nullptr, true);
    TAData::Event::coin_earn earned;
    earned.earn = reward;
    earned.gain_type = "pausevideo";
    TAData::Event::Send(earned);
    OpenWatchResult(true);
    // Spares the player the full-screen ad when the pause ends; OnClickStart checks it.
    m_isWatchedVideo = true;
}

void PausePanel::OpenWatchResult(bool success) {
    SetShown(m_goWatchResultDialog.get(), true);
    engine::Text* title = m_textTitle.get();
    engine::Text* content = m_textContent.get();
    if (title != nullptr) {
        title->SetText(Loc::Get(success ? "Congratulations" : "Warning"));
    }
    if (content != nullptr) {
        // On success the text is emptied, so the message of an earlier failed try doesn't stay
        // under the new title.
        content->SetText(success ? std::string() : Loc::Get("video is not available"));
    }
    SetShown(m_imageRewardIcon.get() ? m_imageRewardIcon->gameObject() : nullptr, success);
    // The count is written on success only; a failure leaves its old text and hides the icon.
    if (success && m_textRewardCount.get() != nullptr) {
        m_textRewardCount->SetText("+ " + std::to_string(Reward()));
    }
}

void PausePanel::onClickCloseWatchResultDialog() {
    PlayTapSound();
    SetShown(m_goWatchResultDialog.get(), false);
}

// ---- start and quit ----

void PausePanel::OnClickStart() {
    // Read before ForceClose closes this panel. It decides below whether an ad may follow.
    const PanelType type = panelType;
    ForceClose();
    // Played through SFXMgr and not PlayTapSound, since ForceClose has just resumed it.
    SFXMgr::S().Basic(BasicSound::Tap);
    // Backing out of the quit panel returns to the game without an ad.
    if (type != PanelType::Pause) {
        return;
    }
    const double now = Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow());
    AdInfo& adInfo = DataMgr::S().adInfo();
    const double coolDown = DataMgr::S().s3Config().GetPauseFullScreenTime();
    // The limit itself is enough: with a cool-down of 300 s and the last ad at 1000, a start at
    // 1299 shows none and one at 1300 may. A video watched in this panel rules the ad out whatever
    // the time.
    if (now - adInfo.lastShowPauseFullSecs() >= coolDown && !m_isWatchedVideo) {
        TAData::Event::Send(TAData::Event::ad_should_show(kInterstitialPlacement, "fullscreen"));
        if (ADMgr::S().ShowInterstitialAD(kInterstitialPlacement, kAdBreakSeconds)) {
            TAData::Event::Send(TAData::Event::reward_button_show(kInterstitialPlacement));
            // Stored only when the ad was shown, so a failed try doesn't restart the cool-down and
            // the next pause may try again.
            adInfo.lastShowPauseFullSecs(now);
        }
    }
}

void PausePanel::onClickQuit() {
    // Leaves the application directly, without ForceClose, so the time scale is still 0 at this
    // point.
    engine::Application::Quit();
}

// The strings are the names the data refers to, including spellings such as m_buleBackgroundLight,
// so renaming one here cuts its link. State that the code sets itself, such as panelType and
// hideBanner, is not listed.
void PausePanel::Describe(engine::TypeBuilder& type) {
    type.Field("m_audioSource", &PausePanel::m_audioSource)
        .Field("m_background", &PausePanel::m_background)
        .Field("m_buleBackgroundLight", &PausePanel::m_buleBackgroundLight)
        .Field("m_buttonSound", &PausePanel::m_buttonSound)
        .Field("m_buttonStart", &PausePanel::m_buttonStart)
        .Field("m_goAD", &PausePanel::m_goAD)
        .Field("m_goIAP", &PausePanel::m_goIAP)
        .Field("m_buttonWatchVideo", &PausePanel::m_buttonWatchVideo)
        .Field("m_goWatchResultDialog", &PausePanel::m_goWatchResultDialog)
        .Field("m_textTitle", &PausePanel::m_textTitle)
        .Field("m_imageRewardIcon", &PausePanel::m_imageRewardIcon)
        .Field("m_textRewardCount", &PausePanel::m_textRewardCount)
        .Field("m_textContent", &PausePanel::m_textContent)
        .Field("m_buttonDone", &PausePanel::m_buttonDone)
        .Field("m_buttonQuit", &PausePanel::m_buttonQuit)
        .Field("m_buttonQuitStart", &PausePanel::m_buttonQuitStart)
        .Field("m_textWatchReward", &PausePanel::m_textWatchReward)
        .Field("m_textWatchRewardDisable", &PausePanel::m_textWatchRewardDisable)
        .Field("m_goPauseTitle", &PausePanel::m_goPauseTitle)
        .Field("m_goQuitTitle", &PausePanel::m_goQuitTitle)
        .Field("m_goPauseContent", &PausePanel::m_goPauseContent)
        .Field("m_goBottomBarEnable", &PausePanel::m_goBottomBarEnable)
        .Field("m_goBottomBarDisable", &PausePanel::m_goBottomBarDisable)
        .Method("OnClickSound", &PausePanel::OnClickSound)
        .Method("OnClickStart", &PausePanel::OnClickStart)
        .Method("onClickQuit", &PausePanel::onClickQuit)
        .Method("onClickWatchVideo", &PausePanel::onClickWatchVideo)
        .Method("onClickCloseWatchResultDialog", &PausePanel::onClickCloseWatchResultDialog);
}
