#include "shell/home/setting_dialog.h"

#include <optional>
#include <string>
#include <utility>

#include "bridge/haptic_mgr.h"
#include "bridge/tor_jni.h"
#include "cards/setting.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/s3_config.h"
#include "data/blocks/settings.h"
#include "data/language/task_language_setting.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/messages.h"
#include "progression/challenge/task_daily_challenge.h"
#include "services/analytics/ta_events.h"
#include "shell/game/game_mgr.h"
#include "shell/home/statistics_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace {

using CardGame::Setting;

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// The "buttonOn" / "buttonOff" children of a switch show its state.
void ShowSwitch(engine::Button* button, bool on) {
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

void SendSetting(Setting::Type type) {
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings, {static_cast<int>(type)});
}

Settings& TheSettings() {
    return DataMgr::S().settings();
}

}  // namespace

// ---- opening ----

void SettingDialog::Show(SettingType type) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(type == SettingType::GAME ? UIDialogName::InGameSettingDialog
                                                      : UIDialogName::SettingDialog);
}

void SettingDialog::Start() {
    TAData::Event::Send(TAData::Event::function("settings", "in"));
    const auto bind = [this](engine::Button* button, void (SettingDialog::*handler)()) {
        if (button != nullptr) {
            button->onClick().AddListener(this, handler);
        }
    };
    bind(m_buttonClose.get(), &SettingDialog::CloseDialog);
    bind(m_buttonStat.get(), &SettingDialog::OnClickStat);
    bind(m_buttonRule.get(), &SettingDialog::OnClickRule);
    bind(m_buttonScoreRule.get(), &SettingDialog::OnClickScoreRule);
    bind(m_buttonLanguage.get(), &SettingDialog::OnClickLanguage);
    bind(m_buttonSound.get(), &SettingDialog::OnClickSound);
    bind(m_buttonHapticFeedback.get(), &SettingDialog::OnClickHapticFeedback);
    bind(m_buttonHandMode.get(), &SettingDialog::OnClickHandMode);
    bind(m_buttonHint.get(), &SettingDialog::OnClickHint);
    if (engine::Button* haptic = m_buttonHapticFeedback.get()) {
        haptic->gameObject()->SetActive(HapticMgr::S().isSupported());
    }
    Vorn::EventSystem& events = Vorn::EventSystem::S();
    events.Register(DatasChangedMessage::RefreshSettings,
                    Vorn::OnEvent(this, &SettingDialog::OnEvent));

    RefreshSound();
    RefreshHapticFeedback();
    RefreshLanguages();
    RefreshNotification();
    RefreshHandMode();
    RefreshHint();
    RefreshGameMode();
    if (engine::Text* version = m_abVersiontext.get()) {
        version->SetText(TorJni::GetAppVersion());
    }
}

void SettingDialog::OnDestroy() {
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshSettings,
                                      Vorn::OnEvent(this, &SettingDialog::OnEvent));
}

void SettingDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(DatasChangedMessage::RefreshSettings)) {
        RefreshSound();
    }
}

void SettingDialog::CloseDialog() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::settings_close));
    TAData::Event::Send(TAData::Event::function("settings", "out"));
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    const UIDialogName name = m_settingType == SettingType::GAME ? UIDialogName::InGameSettingDialog
                                                                 : UIDialogName::SettingDialog;
    OnDialogClose([name] { UIMgr::S().CloseUIDialog(name); });
}

// ---- rows ----

void SettingDialog::RefreshSound() {
    ShowSwitch(m_buttonSound.get(), TheSettings().sound());
}
void SettingDialog::RefreshHandMode() {
    ShowSwitch(m_buttonHandMode.get(), TheSettings().handMode());
}
void SettingDialog::RefreshHint() {
    ShowSwitch(m_buttonHint.get(), TheSettings().autoHint());
}
void SettingDialog::RefreshHapticFeedback() {
    ShowSwitch(m_buttonHapticFeedback.get(), HapticMgr::S().optionEnable());
}

void SettingDialog::RefreshLanguages() {
    TaskLanguageSetting* languages = TaskLanguageSetting::S();
    if (languages == nullptr) {
        return;
    }
    if (engine::Text* title = m_textLanguageTitle.get()) {
        title->SetText(languages->GetTranslationOfSystemLanguage("Language"));
    }
    if (engine::Text* name = m_textLanguageName.get()) {
        const auto current = languages->GetCurrentLanguageInfo();
        name->SetText(current ? current->languageRealName : std::string());
    }
}

void SettingDialog::RefreshNotification() {
    if (!DataMgr::S().s3Config().GetNotificationSettingIsOpen()) {
        SetActive(m_goNotification.get(), false);
        return;
    }
    m_skipped.Skip("RyPush", "the reminder switches");
}

void SettingDialog::OnClickSound() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TheSettings().sound(!TheSettings().sound());
    RefreshSound();
}

void SettingDialog::OnClickHapticFeedback() {
    SFXMgr::S().Basic(BasicSound::Tap);
    HapticMgr& haptic = HapticMgr::S();
    haptic.SetOptionEnable(!haptic.optionEnable());
    TheSettings().hapticFeedback(!TheSettings().hapticFeedback());
    RefreshHapticFeedback();
}

void SettingDialog::OnClickHandMode() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TheSettings().handMode(!TheSettings().handMode());
    RefreshHandMode();
    SendSetting(Setting::Type::Hand);
}

void SettingDialog::OnClickHint() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TheSettings().autoHint(!TheSettings().autoHint());
    RefreshHint();
    SendSetting(Setting::Type::Hint);
}

// ---- card options ----

void SettingDialog::RefreshGameMode() {
    const TaskDailyChallenge* challenge = TaskDailyChallenge::S();
    SetActive(m_goCardOption.get(), challenge == nullptr || !challenge->isChallengeGame());

    Settings& settings = TheSettings();
    if (engine::GameObject* sizes = m_goFontSize.get()) {
        const bool large = settings.fontSize();
        for (const auto& [name, isLarge] :
             {std::pair{"Toggle1", false}, std::pair{"Toggle2", true}}) {
            engine::Transform* child = sizes->transform()->Find(name);
            auto* toggle = child ? child->gameObject()->GetComponent<engine::Toggle>() : nullptr;
            if (toggle == nullptr) {
                continue;
            }
            toggle->SetIsOnWithoutNotify(large == isLarge);
            toggle->onValueChanged().AddListener([this, value = isLarge](bool on) {
                if (on) {
                    OnCardSizeOn(value);
                }
            });
        }
    }
    const std::vector<engine::Toggle*> speeds = TogglesOf(m_goAnimationSpeed.get());
    for (int i = 0; i < static_cast<int>(speeds.size()); ++i) {
        speeds[i]->SetIsOnWithoutNotify(i == settings.animationSpeed());
        speeds[i]->onValueChanged().AddListener([this, i](bool on) { OnSpeedChanged(i, on); });
    }
    const std::vector<engine::Toggle*> modes = TogglesOf(m_goCardOption.get());
    for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
        modes[i]->SetIsOnWithoutNotify(i == settings.suit());
        modes[i]->onValueChanged().AddListener([this, i](bool on) {
            if (on) {
                OnGameModeOn(i);
            }
        });
    }
}

void SettingDialog::OnCardSizeOn(bool large) {
    SFXMgr::S().Basic(BasicSound::Tap);
    if (TheSettings().fontSize() != large) {
        TheSettings().fontSize(large);
        SendSetting(Setting::Type::CardSize);
    }
}

// Both the toggle turned off and the one turned on announce the speed.
void SettingDialog::OnSpeedChanged(int speed, bool on) {
    SFXMgr::S().Basic(BasicSound::Tap);
    if (on) {
        TheSettings().animationSpeed(speed);
    }
    SendSetting(Setting::Type::AnimationSpeed);
}

void SettingDialog::OnGameModeOn(int mode) {
    SFXMgr::S().Basic(BasicSound::Tap);
    Settings& settings = TheSettings();
    const auto& suitGuideStep = Settings::hooks().suitGuideStep;
    if (mode != 0 && suitGuideStep && suitGuideStep() != -1) {
        settings.settingNewTag(false);
        m_skipped.Skip("TaskGuideSuit", "finishing the suit guide");
        Vorn::EventSystem::S().Send(UICommonMessage::RefreshSettingNewTag);
    }
    const GameMgr* game = GameMgr::S();
    if (game == nullptr || game->playingRound() == nullptr || mode == settings.suit()) {
        return;
    }
    InGameModeDialog::Show([mode](bool apply) {
        if (apply) {
            TheSettings().suit(mode);
        }
    });
}

// ---- entries ----

void SettingDialog::OnClickStat() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    StatisticsDialog::Show();
}

void SettingDialog::OnClickRule() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::GameRuleDialog);
}

void SettingDialog::OnClickScoreRule() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::ScoreRuleDialog);
}

void SettingDialog::OnClickLanguage() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::LanguagesDialog);
}

void SettingDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_settingType", &SettingDialog::m_settingType)
        .Field("m_buttonClose", &SettingDialog::m_buttonClose)
        .Field("m_buttonStat", &SettingDialog::m_buttonStat)
        .Field("m_buttonRule", &SettingDialog::m_buttonRule)
        .Field("m_buttonScoreRule", &SettingDialog::m_buttonScoreRule)
        .Field("m_buttonLanguage", &SettingDialog::m_buttonLanguage)
        .Field("m_textLanguageTitle", &SettingDialog::m_textLanguageTitle)
        .Field("m_textLanguageName", &SettingDialog::m_textLanguageName)
        .Field("m_goCardOption", &SettingDialog::m_goCardOption)
        .Field("m_goFontSize", &SettingDialog::m_goFontSize)
        .Field("m_goAnimationSpeed", &SettingDialog::m_goAnimationSpeed)
        .Field("m_buttonHandMode", &SettingDialog::m_buttonHandMode)
        .Field("m_buttonHint", &SettingDialog::m_buttonHint)
        .Field("m_buttonSound", &SettingDialog::m_buttonSound)
        .Field("m_buttonHapticFeedback", &SettingDialog::m_buttonHapticFeedback)
        .Field("m_goNotification", &SettingDialog::m_goNotification)
        .Field("m_abVersiontext", &SettingDialog::m_abVersiontext)
        .Method("CloseDialog", &SettingDialog::CloseDialog);
}

// ---- the mode dialog ----

void InGameModeDialog::Show(Callback callBack) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::InGameModeDialog,
                            [callBack = std::move(callBack)](engine::GameObject* instance) {
                                if (auto* dialog = instance->GetComponent<InGameModeDialog>()) {
                                    dialog->m_callBack = callBack;
                                }
                            });
}

void InGameModeDialog::Start() {
    const auto bind = [this](engine::Button* button, void (InGameModeDialog::*handler)()) {
        if (button != nullptr) {
            button->onClick().AddListener(this, handler);
        }
    };
    bind(m_newDealButton.get(), &InGameModeDialog::OnClickNewDeal);
    bind(m_okButton.get(), &InGameModeDialog::OnClickOk);
    bind(m_cancelButton.get(), &InGameModeDialog::OnClickCancel);
}

void InGameModeDialog::Answer(bool apply) {
    if (m_callBack) {
        m_callBack(apply);
    }
}

void InGameModeDialog::OnClickNewDeal() {
    SFXMgr::S().Basic(BasicSound::Tap);
    OnDialogClose([this] {
        Answer(true);
        GameMgr::FirstLevelGuidePassed(true);
        GameMgr::FirstStepGuidePassed(true);
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
        TAData::Event::Send(TAData::Event::game_progress_record(14));
        UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
        UIMgr::S().CloseUIDialog(UIDialogName::SettingDialog);
    });
}

void InGameModeDialog::OnClickOk() {
    SFXMgr::S().Basic(BasicSound::Tap);
    OnDialogClose([this] {
        Answer(true);
        UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
    });
}

void InGameModeDialog::OnClickCancel() {
    SFXMgr::S().Basic(BasicSound::Tap);
    OnDialogClose([this] {
        Answer(false);
        UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
    });
}

void InGameModeDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_newDealButton", &InGameModeDialog::m_newDealButton)
        .Field("m_okButton", &InGameModeDialog::m_okButton)
        .Field("m_cancelButton", &InGameModeDialog::m_cancelButton)
        .Method("OnClickNewDeal", &InGameModeDialog::OnClickNewDeal)
        .Method("OnClickOk", &InGameModeDialog::OnClickOk)
        .Method("OnClickCancel", &InGameModeDialog::OnClickCancel);
}
