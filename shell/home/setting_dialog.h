#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/event_system.h"
#include "shell/game/skipped_steps.h"
#include "shell/ui/base_dialog.h"

// The one place where the player changes the game's settings: game mode, card size and
// animation speed, the sound, haptic, hand and hint switches, the language row and the entries
// to the rules and statistics. Every change is stored at once and announced, so that the table
// and the dialog itself follow.
class SettingDialog final : public BaseDialog {
public:
    enum class SettingType { HOME = 0, GAME = 1 };

    SettingType m_settingType = SettingType::HOME;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonStat;
    engine::Ref<engine::Button> m_buttonRule;
    engine::Ref<engine::Button> m_buttonScoreRule;
    engine::Ref<engine::Button> m_buttonLanguage;
    engine::Ref<engine::Text> m_textLanguageTitle;
    engine::Ref<engine::Text> m_textLanguageName;
    engine::Ref<engine::GameObject> m_goCardOption;
    engine::Ref<engine::GameObject> m_goFontSize;
    engine::Ref<engine::GameObject> m_goAnimationSpeed;
    engine::Ref<engine::Button> m_buttonHandMode;
    engine::Ref<engine::Button> m_buttonHint;
    engine::Ref<engine::Button> m_buttonSound;
    engine::Ref<engine::Button> m_buttonHapticFeedback;
    engine::Ref<engine::GameObject> m_goNotification;
    engine::Ref<engine::Text> m_abVersiontext;

    // Opens dialog 46 for HOME; the GAME type belongs to the in-game settings (dialog 61).
    static void Show(SettingType type);

    void OnBackPressed() override { CloseDialog(); }
    void CloseDialog();

    void OnClickSound();
    void OnClickHapticFeedback();
    void OnClickHandMode();
    void OnClickHint();
    void OnClickStat();
    void OnClickRule();
    void OnClickScoreRule();
    void OnClickLanguage();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void RefreshSound();
    void RefreshHapticFeedback();
    void RefreshLanguages();
    void RefreshNotification();
    void RefreshHandMode();
    void RefreshHint();
    void RefreshGameMode();
    void OnGameModeOn(int mode);
    void OnCardSizeOn(bool large);
    void OnSpeedChanged(int speed, bool on);

    SkippedSteps m_skipped{"SettingDialog"};
};

// Asks how a newly chosen game mode applies: a new deal in it now, from the next deal, or not.
class InGameModeDialog final : public BaseDialog {
public:
    using Callback = std::function<void(bool)>;

    engine::Ref<engine::Button> m_newDealButton;
    engine::Ref<engine::Button> m_okButton;
    engine::Ref<engine::Button> m_cancelButton;
    Callback m_callBack;

    static void Show(Callback callBack);

    void OnClickNewDeal();
    void OnClickOk();
    void OnClickCancel();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    void Answer(bool apply);
};
