#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "shell/game/skipped_steps.h"

// The rows both settings dialogs share: the suit, card-size and speed chips, the sound, haptic,
// hand and hint switches, the reminder switches, the language row and the rules, scoring,
// statistics, rate, contact and privacy entries. Every change is stored at once and announced.
// `Base` is the dialog's base: a back-key dialog or a plain component.
template <class Base>
class SettingRows : public Base {
public:
    engine::Ref<engine::RectTransform> m_rtContainer;
    engine::Ref<engine::RectTransform> m_rtMainContent;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonCloseMask;
    engine::Ref<engine::Button> m_buttonStat;
    engine::Ref<engine::GameObject> m_goCardOption;
    engine::Ref<engine::GameObject> m_goFontSize;
    engine::Ref<engine::GameObject> m_goAnimationSpeed;
    engine::Ref<engine::Button> m_buttonHandMode;
    engine::Ref<engine::Button> m_buttonHint;
    engine::Ref<engine::Button> m_buttonSound;
    engine::Ref<engine::Button> m_buttonHapticFeedback;
    engine::Ref<engine::GameObject> m_goNotification;
    // Each: [0] the row, whose button toggles the switch; [1] the "off" mark; [2] the "on" mark.
    std::vector<engine::Ref<engine::RectTransform>> m_listNotificationBaseGroup;
    std::vector<engine::Ref<engine::RectTransform>> m_listNotificationRewardGroup;
    std::vector<engine::Ref<engine::RectTransform>> m_listNotificationCommonGroup;
    engine::Ref<engine::Button> m_buttonShowContact;
    engine::Ref<engine::Button> m_buttonShowRate;
    engine::Ref<engine::Button> m_buttonLanguage;
    engine::Ref<engine::Text> m_textLanguageTitle;
    engine::Ref<engine::Text> m_textLanguageName;
    engine::Ref<engine::Button> m_buttonDataMigration;
    engine::Ref<engine::Button> m_buttonRule;
    engine::Ref<engine::Button> m_buttonScoreRule;
    engine::Ref<engine::Button> m_buttonPrivacyPolicy;

    void OnClickSound();
    void OnClickHapticFeedback();
    void OnClickHandMode();
    void OnClickHint();
    void OnClickStat();
    void OnClickRule();
    void OnClickScoreRule();
    void OnClickLanguage();
    void OnClickRate();
    void OnClickContact();
    void OnClickPrivacyPolicy();
    void OnClickNotificationBase();
    void OnClickNotificationReward();
    void OnClickNotificationCommon();

    void RefreshSound();
    void RefreshHapticFeedback();
    void RefreshLanguages();
    void RefreshNotification();
    void RefreshHandMode();
    void RefreshHint();
    void RefreshGameMode();
    void ResetContentSize();

    // The fields of the shared rows, for a dialog class `D` built on these rows.
    template <class D>
    static void DescribeRows(engine::TypeBuilder& type);

protected:
    // The in-game variant plays no tap sound on the chips, leaves the suit guide alone and asks
    // the system's push switch.
    virtual bool inGame() const = 0;
    // Binds the shared rows and entries, applies the rate/contact rule and shows every value.
    void StartRows();
    // Back from the background, the reminder rows show what changed outside the game (the
    // system's permission answer among it) 0.1 s later.
    void OnApplicationPause(bool paused) override;

    SkippedSteps m_skipped{"SettingRows"};

private:
    void OnGameModeOn(int mode);
    void OnCardSizeOn(bool large);
    void OnSpeedChanged(int speed, bool on);
    void ChipTap();
    void RefreshRateAndContact();
    engine::Routine RefreshNotificationLater();
};

template <class Base>
template <class D>
void SettingRows<Base>::DescribeRows(engine::TypeBuilder& type) {
    using Rows = SettingRows<Base>;
    const auto field = [&type](const char* name, auto Rows::*member) {
        using Member = std::remove_reference_t<decltype(std::declval<Rows&>().*member)>;
        type.Field(name, static_cast<Member D::*>(member));
    };
    field("m_rtContainer", &Rows::m_rtContainer);
    field("m_rtMainContent", &Rows::m_rtMainContent);
    field("m_buttonClose", &Rows::m_buttonClose);
    field("m_buttonCloseMask", &Rows::m_buttonCloseMask);
    field("m_buttonStat", &Rows::m_buttonStat);
    field("m_goCardOption", &Rows::m_goCardOption);
    field("m_goFontSize", &Rows::m_goFontSize);
    field("m_goAnimationSpeed", &Rows::m_goAnimationSpeed);
    field("m_buttonHandMode", &Rows::m_buttonHandMode);
    field("m_buttonHint", &Rows::m_buttonHint);
    field("m_buttonSound", &Rows::m_buttonSound);
    field("m_buttonHapticFeedback", &Rows::m_buttonHapticFeedback);
    field("m_goNotification", &Rows::m_goNotification);
    field("m_listNotificationBaseGroup", &Rows::m_listNotificationBaseGroup);
    field("m_listNotificationRewardGroup", &Rows::m_listNotificationRewardGroup);
    field("m_listNotificationCommonGroup", &Rows::m_listNotificationCommonGroup);
    field("m_buttonShowContact", &Rows::m_buttonShowContact);
    field("m_buttonShowRate", &Rows::m_buttonShowRate);
    field("m_buttonLanguage", &Rows::m_buttonLanguage);
    field("m_textLanguageTitle", &Rows::m_textLanguageTitle);
    field("m_textLanguageName", &Rows::m_textLanguageName);
    field("m_buttonDataMigration", &Rows::m_buttonDataMigration);
    field("m_buttonRule", &Rows::m_buttonRule);
    field("m_buttonScoreRule", &Rows::m_buttonScoreRule);
    field("m_buttonPrivacyPolicy", &Rows::m_buttonPrivacyPolicy);
}
