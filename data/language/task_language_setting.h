#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/tasks/base_task.h"

// The languages the game offers, with their native names and fonts, grouped for the language
// picker, and the switch to another language. As a task it opens the picker first in the launch
// flow after a language change.
namespace engine {
class Text;
}

class TaskLanguageSetting : public BasicTaskCreator<TaskLanguageSetting> {
public:
    struct LanguageInfo {
        std::string languageEnName;
        std::string languageRealName;
        std::string languageDefaultFontName;
        std::string languageBoldFontName;
    };

    enum class LanguagesGroup { Current = 0, System = 1, Other = 2 };
    using Groups = std::map<LanguagesGroup, std::vector<LanguageInfo>>;

    TaskLanguageSetting();

    // The groups, built on first use and again after a language change. Other is always there.
    const Groups& GetLanguagesInfo();
    std::optional<LanguageInfo> GetCurrentLanguageInfo();
    // The regular font of the device's language, when it has a group.
    std::optional<std::string> GetSystemLanguageDefaultFontName();
    // Sets the text's font to the one the font term names in the current language; a term
    // without font leaves it as it is.
    static void SetFontOfTerm(engine::Text* text, std::string_view fontTerm);
    // The term in the device's language, or in the current one when that has no group.
    std::string GetTranslationOfSystemLanguage(std::string_view term);
    // The offered language of that English name; nothing (logged) when a table lacks it.
    std::optional<LanguageInfo> GetLanguageInfoOfLanguageEnName(const std::string& enName,
                                                                bool bLogError) const;
    // Makes the language current (remembered) and asks for the picker at the next launch flow.
    void SetLanguage(const LanguageInfo& languageInfo);

    // Builds the groups.
    void OnStart() override;
    // Due after a language change, once; stored, since the change restarts the task engine.
    bool hasAppLaunchNotificationUI() const override;
    // Opens the picker; closing it (or OK on the language in use) lets the flow go on.
    void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) override;

private:
    static constexpr const char* kShowApplaunchKey = "ShowApplaunch";

    void SetShowApplaunch(bool value);

    std::optional<Groups> m_LanguagesInfo;
};
