/*
 * Matches the languages of the localization package against a fixed table and caches them as
 * groups for the picker and the font and translation helpers. The table is searched by English
 * name, and a language without a usable row drops out of the groups. SetLanguage switches the
 * package, discards the cache and stores a flag. That flag makes the launch flow call
 * ShowAppLaunchNotificationUI, which clears it and hands the flow's callback to the picker.
 */
#include "data/language/task_language_setting.h"

#include <array>
#include <string_view>
#include <utility>

#include "data/language/languages_dialog.h"
#include "engine/core/log.h"
#include "engine/i18n/localization.h"
#include "engine/ui/text.h"
#include "progression/tasks/task_registry.h"

namespace {

// The views point at string literals, so they stay valid for the whole run. The English name is
// compared exactly, case included, with the names the localization package uses.
struct LanguageRow {
    std::string_view enName;
    std::string_view realName;  // empty: not offered
    std::string_view regularFont;
    std::string_view boldFont;
};

// The Russian name begins with a Latin capital P, as the game has always shown it.
constexpr std::array<LanguageRow, 20> kLanguages = {{
    {"English", "English", "Helvetica", "Helvetica-Bold"},
    {"Spanish", "Español", "Helvetica", "Helvetica-Bold"},
    {"French", "Français", "Helvetica", "Helvetica-Bold"},
    {"Portuguese", "Português", "Helvetica", "Helvetica-Bold"},
    {"German", "Deutsch", "Helvetica", "Helvetica-Bold"},
    {"Russian", "Pусский", "Helvetica", "Helvetica-Bold"},
    {"Swedish", "Svenska", "Helvetica", "Helvetica-Bold"},
    {"Italian", "Italiana", "Helvetica", "Helvetica-Bold"},
    {"Norwegian", "Norsk", "Helvetica", "Helvetica-Bold"},
    {"Finnish", "Suom", "Helvetica", "Helvetica-Bold"},
    {"Dutch", "Nederlands", "Helvetica", "Helvetica-Bold"},
    {"Vietnamese", "Tiếng việt", "Helvetica", "Helvetica-Bold"},
    {"Korean", "한국어", "SourceHanSansKR-Regular", "SourceHanSansKR-Bold"},
    {"Japanese", "日本語", "SourceHanSansCN-Regular", "SourceHanSansCN-Bold"},
    {"Chinese", "简体中文", "SourceHanSansCN-Regular", "SourceHanSansCN-Bold"},
    {"Chinese (Traditional)", "繁體中文", "SourceHanSansCN-Regular", "SourceHanSansCN-Bold"},
    {"Turkish", "Türkçe", "Helvetica", "Helvetica-Bold"},
    {"Indonesian", "", "Helvetica", "Helvetica-Bold"},
    {"Malay", "", "Helvetica", "Helvetica-Bold"},
    {"Thai", "", "NotoSerifThai-Medium", "NotoSerifThai-Bold"},
}};

const TaskRegistration<TaskLanguageSetting> kRegistration(TaskBuildPosition::LanguageSetting);

}  // namespace

TaskLanguageSetting::TaskLanguageSetting() {
    taskId = TaskID::LanguageSetting;
    taskName = TaskIDName(TaskID::LanguageSetting);
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::LanguageSetting;
    isAppLaunchForceToShow = true;
}

void TaskLanguageSetting::OnStart() {
    // Called for its side effect: it fills the cache and logs the languages that the table lacks.
    GetLanguagesInfo();
}

void TaskLanguageSetting::ShowAppLaunchNotificationUI(
    TaskProcessFinishedCallback finishedCallback) {
    // This copy must be taken before the lambda below moves the parameter away.
    showAppLaunchNotificationUICallback = finishedCallback;
    // The flag is cleared before the picker opens, so the picker is not due again even if opening
    // fails.
    SetShowApplaunch(false);
    auto finish = [finished = std::move(finishedCallback)] {
        if (finished) {
            finished();
        }
    };
    // Show receives a copy of finish and drops it when it returns null, so the call below does not
    // finish the flow twice. The second callback does nothing, because a language change loads a
    // scene instead of resuming this flow.
    if (LanguagesDialog::Show(finish, [] {}) == nullptr) {
        // Without a picker the launch flow would wait for ever.
        engine::Log::Error("TaskLanguageSetting: the language picker cannot open");
        finish();
    }
}

std::optional<TaskLanguageSetting::LanguageInfo>
TaskLanguageSetting::GetLanguageInfoOfLanguageEnName(const std::string& enName,
                                                     bool bLogError) const {
    for (const LanguageRow& row : kLanguages) {
        // A row without a native name is treated as absent: Thai has fonts in the table, yet the
        // search for it ends with nothing.
        if (row.enName == enName && !row.realName.empty()) {
            return LanguageInfo{enName, std::string(row.realName), std::string(row.regularFont),
                                std::string(row.boldFont)};
        }
    }
    const std::string message = "Can't Find the name or font config of language: " + enName;
    // The device may well use a language the game does not offer, so that lookup asks for an
    // information message instead of an error.
    if (bLogError) {
        engine::Log::Error(message);
    } else {
        engine::Log::Info(message);
    }
    return std::nullopt;
}

const TaskLanguageSetting::Groups& TaskLanguageSetting::GetLanguagesInfo() {
    // The returned reference points into the cache and is valid only until SetLanguage resets it.
    if (m_LanguagesInfo) {
        return *m_LanguagesInfo;
    }
    Groups groups;
    // Indexing the map creates the empty group, so Other exists even when nothing is added to it.
    groups[LanguagesGroup::Other];
    engine::Localization* package = engine::Localization::Main();
    if (package == nullptr) {
        return m_LanguagesInfo.emplace(std::move(groups));
    }
    const std::string current = package->CurrentLanguage();
    if (auto info = GetLanguageInfoOfLanguageEnName(current, true)) {
        groups[LanguagesGroup::Current].push_back(*info);
    }
    const std::string device = package->DeviceLanguage();
    // When the device uses the current language there is no System group, and callers that look
    // for it must handle that.
    if (device != current) {
        if (auto info = GetLanguageInfoOfLanguageEnName(device, false)) {
            groups[LanguagesGroup::System].push_back(*info);
        }
    }
    for (const std::string& language : package->GetAllLanguages()) {
        // Both languages were dealt with above, so skipping them keeps a language from being
        // listed twice. With English current, a French device and English, French, German and Thai
        // in the package, Other receives German, and Thai is logged and left out.
        if (language == current || language == device) {
            continue;
        }
        if (auto info = GetLanguageInfoOfLanguageEnName(language, true)) {
            groups[LanguagesGroup::Other].push_back(*info);
        }
    }
    return m_LanguagesInfo.emplace(std::move(groups));
}

std::optional<TaskLanguageSetting::LanguageInfo> TaskLanguageSetting::GetCurrentLanguageInfo() {
    const Groups& groups = GetLanguagesInfo();
    auto current = groups.find(LanguagesGroup::Current);
    if (current == groups.end() || current->second.empty()) {
        return std::nullopt;
    }
    return current->second.front();
}

std::optional<std::string> TaskLanguageSetting::GetSystemLanguageDefaultFontName() {
    const Groups& groups = GetLanguagesInfo();
    auto system = groups.find(LanguagesGroup::System);
    // This is also the result when the device's language is the current one, since it then sits in
    // Current alone.
    if (system == groups.end() || system->second.empty()) {
        return std::nullopt;
    }
    return system->second.front().languageDefaultFontName;
}

void TaskLanguageSetting::SetFontOfTerm(engine::Text* text, std::string_view fontTerm) {
    engine::Localization* package = engine::Localization::Main();
    if (text == nullptr || fontTerm.empty() || package == nullptr) {
        return;
    }
    if (auto font = package->GetFontName(fontTerm)) {
        text->SetFont(std::move(*font));
    }
}

std::string TaskLanguageSetting::GetTranslationOfSystemLanguage(std::string_view term) {
    engine::Localization* package = engine::Localization::Main();
    if (package == nullptr) {
        return std::string(term);
    }
    const Groups& groups = GetLanguagesInfo();
    auto system = groups.find(LanguagesGroup::System);
    std::optional<std::string> text;
    if (system != groups.end() && !system->second.empty()) {
        text = package->GetTranslation(term, system->second.front().languageEnName);
    } else {
        text = package->GetTranslation(term);
    }
    // Only a missing translation falls back to the term; an empty one is returned as it is.
    return text.value_or(std::string(term));
}

void TaskLanguageSetting::SetLanguage(const LanguageInfo& languageInfo) {
    if (engine::Localization* package = engine::Localization::Main()) {
        package->SetCurrentLanguage(languageInfo.languageEnName,
                                    package->GetLanguageCode(languageInfo.languageEnName));
    }
    // The groups depend on the current language, so they are rebuilt at the next request. The
    // argument is not read after this point, so it may refer to an entry of the cache.
    m_LanguagesInfo.reset();
    SetShowApplaunch(true);
}

bool TaskLanguageSetting::hasAppLaunchNotificationUI() const {
    // The setting is true from SetLanguage until ShowAppLaunchNotificationUI next runs.
    return GetSettingBool(kShowApplaunchKey, false, false);
}

void TaskLanguageSetting::SetShowApplaunch(bool value) {
    SetSettingBool(kShowApplaunchKey, value, false, false);
}
