/*
 * The rows shared by the settings dialog and the in-game panel, written once as a template over
 * their base class. StartRows binds the clicks, brings each row in line with the stored values and
 * then measures the list. A click usually changes the stored value, redraws its own row and, where
 * others need to know, sends RefreshSettings with the kind of setting. The virtual inGame() makes
 * the two hosts differ: it affects the tap sound, the notification block and the suit guide.
 */
#include "shell/home/setting_rows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/haptic_mgr.h"
#include "bridge/tor_jni.h"
#include "cards/setting.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/blocks/settings.h"
#include "data/language/task_language_setting.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/widgets/ui_parts.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/guides/task_guide_suit.h"
#include "services/push/ry_push.h"
#include "services/share/ry_share.h"
#include "shell/game/game_mgr.h"
#include "shell/home/setting_dialog.h"
#include "shell/home/statistics_dialog.h"
#include "shell/ui/base_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace {

using CardGame::Setting;

// The notification block's two heights: expanded with the reward and common rows, collapsed with
// the base row alone.
constexpr float kNotificationExpanded = 192;
constexpr float kResumeRefreshSeconds = 0.1f;
constexpr float kNotificationCollapsed = 64;
// Space kept below the lowest row when the rows are placed by hand.
constexpr float kListBottomMargin = 30;

using Vorn::SetShown;

// The "buttonOn" / "buttonOff" children of a switch show its state.
void ShowSwitch(engine::Button* button, bool on) {
    // A missing button or a missing child is passed over, so a layout may lack either.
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

// The toggles directly below a group object, in their order.
std::vector<engine::Toggle*> TogglesOf(engine::GameObject* group) {
    // The position in this list is used as the stored value for speed and mode, so reordering the
    // toggles changes what is saved. Children without a Toggle are left out and take up no index.
    std::vector<engine::Toggle*> toggles;
    if (group == nullptr) {
        return toggles;
    }
    engine::Transform* parent = group->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        if (auto* toggle = parent->GetChild(i)->gameObject()->GetComponent<engine::Toggle>()) {
            toggles.push_back(toggle);
        }
    }
    return toggles;
}

using Group = std::vector<engine::Ref<engine::RectTransform>>;

engine::RectTransform* GroupPart(const Group& group, size_t index) {
    // An index past the end gives null just like an unset entry, so callers need one check only.
    return index < group.size() ? group[index].get() : nullptr;
}

void ShowGroupPart(const Group& group, size_t index, bool shown) {
    if (engine::RectTransform* part = GroupPart(group, index)) {
        part->gameObject()->SetActive(shown);
    }
}

// The row's "off" and "on" marks.
void ShowMarks(const Group& group, bool on) {
    // In a group, entry 0 is the row itself, entry 1 its "off" mark and entry 2 its "on" mark.
    ShowGroupPart(group, 1, !on);
    ShowGroupPart(group, 2, on);
}

void SendSetting(Setting::Type type) {
    // The kind of setting travels as an int; the new value is not in the message, so listeners
    // have to read it from the settings.
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings, {static_cast<int>(type)});
}

Settings& TheSettings() {
    return DataMgr::S().settings();
}

}  // namespace

// ---- opening ----

template <class Base>
void SettingRows<Base>::StartRows() {
    // Rows that are not set are skipped, which lets each host show its own selection of them.
    const auto bind = [this](engine::Button* button, void (SettingRows::*handler)()) {
        if (button != nullptr) {
            button->onClick().AddListener(this, handler);
        }
    };
    bind(m_buttonStat.get(), &SettingRows::OnClickStat);
    bind(m_buttonRule.get(), &SettingRows::OnClickRule);
    bind(m_buttonScoreRule.get(), &SettingRows::OnClickScoreRule);
    bind(m_buttonLanguage.get(), &SettingRows::OnClickLanguage);
    bind(m_buttonShowRate.get(), &SettingRows::OnClickRate);
    bind(m_buttonShowContact.get(), &SettingRows::OnClickContact);
    bind(m_buttonPrivacyPolicy.get(), &SettingRows::OnClickPrivacyPolicy);
    bind(m_buttonSound.get(), &SettingRows::OnClickSound);
    bind(m_buttonHapticFeedback.get(), &SettingRows::OnClickHapticFeedback);
    bind(m_buttonHandMode.get(), &SettingRows::OnClickHandMode);
    bind(m_buttonHint.get(), &SettingRows::OnClickHint);
    // These rows have no button reference of their own; the Button is looked up on entry 0 of the
    // group.
    const auto bindRow = [this](const Group& group, void (SettingRows::*handler)()) {
        if (engine::RectTransform* row = GroupPart(group, 0)) {
            if (auto* button = row->gameObject()->GetComponent<engine::Button>()) {
                button->onClick().AddListener(this, handler);
            }
        }
    };
    bindRow(m_listNotificationBaseGroup, &SettingRows::OnClickNotificationBase);
    bindRow(m_listNotificationRewardGroup, &SettingRows::OnClickNotificationReward);
    bindRow(m_listNotificationCommonGroup, &SettingRows::OnClickNotificationCommon);
    RefreshRateAndContact();
    SetShown(m_buttonHapticFeedback, HapticMgr::S().isSupported());

    RefreshSound();
    RefreshHapticFeedback();
    RefreshLanguages();
    RefreshNotification();
    RefreshHandMode();
    RefreshHint();
    RefreshGameMode();
    // Comes last because the refreshes above show and hide rows. RefreshNotification measures too,
    // but not when it hides its block and returns early.
    ResetContentSize();
}

// Rate shows for a player with 3 rounds who has not seen it, else contact; neither before.
template <class Base>
void SettingRows<Base>::RefreshRateAndContact() {
    DataMgr& data = DataMgr::S();
    // With 2 rounds both rows are hidden. With 3 rounds and the rate panel already seen, contact
    // replaces rate. With 3 rounds and the panel not seen, neither branch runs and the rows keep
    // the state of their layout.
    if (data.player().totalPlayCount() < 3) {
        SetShown(m_buttonShowRate, false);
        SetShown(m_buttonShowContact, false);
    } else if (data.gameInfo().showRatePanelCount() > 0) {
        SetShown(m_buttonShowRate, false);
        SetShown(m_buttonShowContact, true);
    }
    // Runs last and overrides the choice above: with automatic rating off, contact shows whatever
    // the number of rounds.
    if (!data.s3Config().GetAutoShowRate()) {
        SetShown(m_buttonShowRate, false);
        SetShown(m_buttonShowContact, true);
    }
}

// ---- rows ----

template <class Base>
void SettingRows<Base>::RefreshSound() {
    ShowSwitch(m_buttonSound.get(), TheSettings().sound());
}
template <class Base>
void SettingRows<Base>::RefreshHandMode() {
    ShowSwitch(m_buttonHandMode.get(), TheSettings().handMode());
}
template <class Base>
void SettingRows<Base>::RefreshHint() {
    ShowSwitch(m_buttonHint.get(), TheSettings().autoHint());
}
// Reads the haptic manager's option, not the copy in the settings that a click changes along with
// it.
template <class Base>
void SettingRows<Base>::RefreshHapticFeedback() {
    ShowSwitch(m_buttonHapticFeedback.get(), HapticMgr::S().optionEnable());
}

template <class Base>
void SettingRows<Base>::RefreshLanguages() {
    TaskLanguageSetting* languages = TaskLanguageSetting::S();
    // Without the language task both texts stay as they are.
    if (languages == nullptr) {
        return;
    }
    // Each text in the font of its own language: the title in the device's, the name in its own.
    if (engine::Text* title = m_textLanguageTitle.get()) {
        title->SetText(languages->GetTranslationOfSystemLanguage("Language"));
        if (const auto font = languages->GetSystemLanguageDefaultFontName()) {
            TaskLanguageSetting::SetFontOfTerm(title, *font);
        }
    }
    if (engine::Text* name = m_textLanguageName.get()) {
        const auto current = languages->GetCurrentLanguageInfo();
        // When no current language is known the name is emptied instead of keeping an old one, and
        // its font is not touched.
        name->SetText(current ? current->languageRealName : std::string());
        if (current) {
            TaskLanguageSetting::SetFontOfTerm(name, current->languageDefaultFontName);
        }
    }
}

template <class Base>
void SettingRows<Base>::RefreshNotification() {
    // With the block switched off by configuration, no push state is read at all.
    if (!DataMgr::S().s3Config().GetNotificationSettingIsOpen()) {
        SetShown(m_goNotification.get(), false);
        return;
    }
    SetShown(m_goNotification.get(), true);
    RyPush& push = RyPush::S();
    // In the game the system's switch counts too: closed, only the base switch is read.
    const bool systemOpen = !inGame() || RyPush::GetSystemPushIsOpen();
    // Example in the game with the system's switch closed: base and reward are on, yet reward and
    // common both read as false here, so the block collapses and the base row shows "off".
    const bool base = push.basePushIsOpen();
    const bool reward = systemOpen && push.rewardPushIsOpen();
    const bool common = systemOpen && push.commonPushIsOpen();
    // Base alone is not enough: at least one of the two kinds has to be on as well. The click
    // handlers rely on this rule when they switch the kinds on.
    const bool expanded = base && (reward || common);
    if (engine::GameObject* block = m_goNotification.get()) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(block->transform())) {
            // Only the height changes; the width is written back as it was.
            rect->SetSizeDelta(
                {rect->sizeDelta().x, expanded ? kNotificationExpanded : kNotificationCollapsed});
        }
    }
    ShowGroupPart(m_listNotificationRewardGroup, 0, expanded);
    ShowGroupPart(m_listNotificationCommonGroup, 0, expanded);
    // The base row's mark follows the combined result, not the stored base switch, so it agrees
    // with whether the rows below are visible.
    ShowMarks(m_listNotificationBaseGroup, expanded);
    // Collapsed, the two rows are hidden, so their marks can wait until they are shown again.
    if (expanded) {
        ShowMarks(m_listNotificationRewardGroup, reward);
        ShowMarks(m_listNotificationCommonGroup, common);
    }
    // The block has just changed its height, which shifts the total height of the list.
    ResetContentSize();
}

template <class Base>
void SettingRows<Base>::OnApplicationPause(bool paused) {
    // Only the return to the app matters: the player may have changed the system's notification
    // switch while away.
    if (!paused) {
        this->StartCoroutine(RefreshNotificationLater());
    }
}

template <class Base>
engine::Routine SettingRows<Base>::RefreshNotificationLater() {
    // Waits 0.1 seconds of real time, so the refresh also comes through while game time stands
    // still.
    co_await engine::WaitForSecondsRealtime{kResumeRefreshSeconds};
    RefreshNotification();
}

template <class Base>
void SettingRows<Base>::OnClickNotificationBase() {
    SFXMgr::S().Basic(BasicSound::Tap);
    RyPush& push = RyPush::S();
    if (inGame() && !RyPush::GetSystemPushIsOpen()) {
        // Closed by the system: ask for it; the refresh after the return shows the outcome.
        push.basePushIsOpen(true);
        // With both kinds off, the block would stay collapsed even after the system grants
        // permission, so both are switched on.
        if (!push.rewardPushIsOpen() && !push.commonPushIsOpen()) {
            push.rewardPushIsOpen(true);
            push.commonPushIsOpen(true);
        }
        // Returns without a redraw, as the answer is not known yet; OnApplicationPause brings the
        // refresh when the app resumes.
        push.DoNotificationAuthorization();
        return;
    }
    push.basePushIsOpen(!push.basePushIsOpen());
    // Switching base on with both kinds off would still show as "off", so both come on with it.
    // Switching base off leaves the kinds as they are, and they reappear with the next switching
    // on.
    if (push.basePushIsOpen() && !push.rewardPushIsOpen() && !push.commonPushIsOpen()) {
        push.rewardPushIsOpen(true);
        push.commonPushIsOpen(true);
    }
    // The push service is brought up to date first, then the rows are redrawn from its state.
    push.RefreshNotification();
    RefreshNotification();
}

template <class Base>
void SettingRows<Base>::OnClickNotificationReward() {
    SFXMgr::S().Basic(BasicSound::Tap);
    RyPush& push = RyPush::S();
    // Turning off the last active kind collapses the whole block, since the refresh wants at least
    // one of them on.
    push.rewardPushIsOpen(!push.rewardPushIsOpen());
    push.RefreshNotification();
    RefreshNotification();
}

// Works as the reward row does, on the other kind.
template <class Base>
void SettingRows<Base>::OnClickNotificationCommon() {
    SFXMgr::S().Basic(BasicSound::Tap);
    RyPush& push = RyPush::S();
    push.commonPushIsOpen(!push.commonPushIsOpen());
    push.RefreshNotification();
    RefreshNotification();
}

// The list's height: with a vertical layout, its paddings, every active child and the spacing
// between them; rows placed by hand reach down to the lowest active one.
template <class Base>
void SettingRows<Base>::ResetContentSize() {
    engine::RectTransform* content = m_rtMainContent.get();
    // Without a content object there is nothing to measure.
    if (content == nullptr) {
        return;
    }
    auto* layout = content->gameObject()->template GetComponent<engine::VerticalLayoutGroup>();
    // With a layout the sum starts from the paddings. Paddings of 10 and 10, three active rows of
    // 100 and a spacing of 5 give 20 + 100 + 105 + 105 = 330.
    float height = layout != nullptr
                       ? static_cast<float>(layout->padding().top + layout->padding().bottom)
                       : 0;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* child = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
        // Hidden rows take no height; children that are no RectTransform cannot be measured.
        if (child == nullptr || !child->gameObject()->activeSelf()) {
            continue;
        }
        if (layout == nullptr) {
            // For rows anchored at the top, y runs negative downwards. A row at y = -200 with
            // pivot 0.5 and height 80 ends at 200 + 40 = 240, so the list has to be at least 270
            // high. Taking the maximum makes the order of the children irrelevant.
            const float bottom =
                -child->anchoredPosition().y + child->pivot().y * child->rect().height;
            height = std::max(height, bottom + kListBottomMargin);
            continue;
        }
        height += child->rect().height;
        if (i != 0) {
            height += layout->spacing();
        }
    }
    content->SetSizeDelta({content->sizeDelta().x, height});
}

template <class Base>
void SettingRows<Base>::OnClickSound() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Stores and redraws only; unlike the hand and hint rows, this one sends no message.
    TheSettings().sound(!TheSettings().sound());
    RefreshSound();
}

template <class Base>
void SettingRows<Base>::OnClickHapticFeedback() {
    SFXMgr::S().Basic(BasicSound::Tap);
    HapticMgr& haptic = HapticMgr::S();
    // The option is kept in two places, the haptic manager and the settings, and a click has to
    // change both. The redraw reads the manager, so it comes after.
    haptic.SetOptionEnable(!haptic.optionEnable());
    TheSettings().hapticFeedback(!TheSettings().hapticFeedback());
    RefreshHapticFeedback();
}

template <class Base>
void SettingRows<Base>::OnClickHandMode() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TheSettings().handMode(!TheSettings().handMode());
    RefreshHandMode();
    // Sent after the value is stored, so a listener that reads the settings finds the new hand.
    SendSetting(Setting::Type::Hand);
}

template <class Base>
void SettingRows<Base>::OnClickHint() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TheSettings().autoHint(!TheSettings().autoHint());
    RefreshHint();
    // Like the hand row: store, redraw, then announce.
    SendSetting(Setting::Type::Hint);
}

// ---- card options ----

template <class Base>
void SettingRows<Base>::RefreshGameMode() {
    const TaskDailyChallenge* challenge = TaskDailyChallenge::S();
    // The card options are hidden during a daily challenge game; without a challenge task they
    // show.
    SetShown(m_goCardOption.get(), challenge == nullptr || !challenge->isChallengeGame());

    Settings& settings = TheSettings();
    if (engine::GameObject* sizes = m_goFontSize.get()) {
        const bool large = settings.fontSize();
        // "Toggle1" stands for the small cards and "Toggle2" for the large ones; they are found by
        // name, so renaming them in the layout disconnects the row.
        for (const auto& [name, isLarge] :
             {std::pair{"Toggle1", false}, std::pair{"Toggle2", true}}) {
            engine::Transform* child = sizes->transform()->Find(name);
            auto* toggle =
                child ? child->gameObject()->template GetComponent<engine::Toggle>() : nullptr;
            if (toggle == nullptr) {
                continue;
            }
            // Set without notification, so showing the stored state does not count as a choice.
            // The listener is added on every call, which is why this runs once per opening, from
            // StartRows; a second call would make each choice act twice.
            toggle->SetIsOnWithoutNotify(large == isLarge);
            // The flag is copied into the listener, since the loop variable is gone by the time
            // the player taps.
            toggle->onValueChanged().AddListener([this, value = isLarge](bool on) {
                if (on) {
                    OnCardSizeOn(value);
                }
            });
        }
    }
    const std::vector<engine::Toggle*> speeds = TogglesOf(m_goAnimationSpeed.get());
    for (int i = 0; i < static_cast<int>(speeds.size()); ++i) {
        // The toggle's index is the stored speed: with speed 2 stored, the third toggle is on.
        speeds[i]->SetIsOnWithoutNotify(i == settings.animationSpeed());
        speeds[i]->onValueChanged().AddListener([this, i](bool on) { OnSpeedChanged(i, on); });
    }
    const std::vector<engine::Toggle*> modes = TogglesOf(m_goCardOption.get());
    for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
        modes[i]->SetIsOnWithoutNotify(i == settings.suit());
        // Only the toggle turned on acts here, so a change from one mode to another asks once.
        modes[i]->onValueChanged().AddListener([this, i](bool on) {
            if (on) {
                OnGameModeOn(i);
            }
        });
    }
}

template <class Base>
void SettingRows<Base>::ChipTap() {
    // In the game the toggles stay silent here; only the settings dialog plays the tap.
    if (!inGame()) {
        SFXMgr::S().Basic(BasicSound::Tap);
    }
}

template <class Base>
void SettingRows<Base>::OnCardSizeOn(bool large) {
    ChipTap();
    // Choosing the size that is already stored neither writes nor announces anything.
    if (TheSettings().fontSize() != large) {
        TheSettings().fontSize(large);
        SendSetting(Setting::Type::CardSize);
    }
}

// Both the toggle turned off and the one turned on announce the speed.
template <class Base>
void SettingRows<Base>::OnSpeedChanged(int speed, bool on) {
    ChipTap();
    // Going from speed 0 to 2 calls this for each of the two toggles; only the one turned on
    // stores its index, so the one turned off cannot overwrite it.
    if (on) {
        TheSettings().animationSpeed(speed);
    }
    SendSetting(Setting::Type::AnimationSpeed);
}

template <class Base>
void SettingRows<Base>::OnGameModeOn(int mode) {
    ChipTap();
    Settings& settings = TheSettings();
    // Choosing a mode other than the first outside the game ends the suit guide and takes down the
    // "new" tag. The message follows both changes, so listeners see the final state. Once the step
    // is kOver this is not repeated.
    if (!inGame() && mode != 0 && TaskGuideSuit::step() != TaskGuideSuit::kOver) {
        settings.settingNewTag(false);
        TaskGuideSuit::step(TaskGuideSuit::kOver);
        Vorn::EventSystem::S().Send(UICommonMessage::RefreshSettingNewTag);
    }
    const GameMgr* game = GameMgr::S();
    if (game == nullptr || game->playingRound() == nullptr || mode == settings.suit()) {
        return;
    }
    // The mode is stored only if the player accepts. The callback keeps a copy of the number and
    // nothing of this object, so it does not matter whether the rows still exist when the answer
    // comes.
    InGameModeDialog::Show([mode](bool apply) {
        if (apply) {
            TheSettings().suit(mode);
        }
    });
}

// ---- entries ----

template <class Base>
void SettingRows<Base>::OnClickStat() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    StatisticsDialog::Show();
}

template <class Base>
void SettingRows<Base>::OnClickRule() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::GameRuleDialog);
}

template <class Base>
void SettingRows<Base>::OnClickScoreRule() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::ScoreRuleDialog);
}

template <class Base>
void SettingRows<Base>::OnClickLanguage() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::LanguagesDialog);
}

template <class Base>
void SettingRows<Base>::OnClickRate() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // Opening the rate dialog swaps the two rows at once, giving the same picture
    // RefreshRateAndContact gives once the rate panel has been seen.
    UIMgr::S().OpenUIDialog(UIDialogName::RateDialog, [this](engine::GameObject*) {
        SetShown(m_buttonShowRate, false);
        SetShown(m_buttonShowContact, true);
    });
}

template <class Base>
void SettingRows<Base>::OnClickContact() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Raised before the feedback mail is started, so the flag is already in place if that sends
    // the app to the background.
    TorJni::sIsPausedByApp = true;
    RyShare::Feedback2Mail();
}

template <class Base>
void SettingRows<Base>::OnClickPrivacyPolicy() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TorJni::ShowPrivacyPolicy();
}

// The member bodies are in this source file, so the template exists only for the bases named here.
// A dialog built on another base needs its own line, or it will not link.
template class SettingRows<BaseDialog>;
template class SettingRows<engine::Component>;
