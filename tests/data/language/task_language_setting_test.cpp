/*
 * Checks how TaskLanguageSetting sorts the offered languages into current, system and other
 * groups, and that a language switch rebuilds them. MakePackage builds a localization over a
 * preference store and publishes it with Localization::SetMain; the task is handed no package, so
 * it works on the published one. Names flattens one group into a plain list to compare.
 */
#include "data/language/task_language_setting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/i18n/localization.h"
#include "engine/storage/preference_store.h"
#include "tests/framework/engine_fixture.h"

namespace {

using Group = TaskLanguageSetting::LanguagesGroup;

class TaskLanguageSettingTest : public EngineTest {
protected:
    void TearDown() override {
        // The global pointer goes first, then the package it pointed to, then the store that the
        // package was given by raw pointer.
        engine::Localization::SetMain(nullptr);
        package.reset();
        store.reset();
        EngineTest::TearDown();
    }

    // A package with these languages (English name, code) on a device speaking `device`.
    void MakePackage(const std::vector<std::pair<std::string, std::string>>& languages,
                     const std::string& device) {
        store = std::make_unique<engine::PreferenceStore>(dataFolder());
        package = std::make_unique<engine::Localization>(store.get(), [device] { return device; });
        // Each language has one term whose text names it, such as {"code": "de", "terms":
        // {"Language": "Language of German"}}, so a translation shows which language it came from.
        // Names and codes go in unescaped and must hold no quotes.
        for (const auto& [name, code] : languages) {
            package->AddLanguage(name, R"({"code": ")" + code +
                                           R"(", "terms": {"Language": "Language of )" + name +
                                           R"("}})");
        }
        engine::Localization::SetMain(package.get());
    }

    std::vector<std::string> Names(Group group) {
        std::vector<std::string> names;
        const auto& groups = task.GetLanguagesInfo();
        // A group that is missing and one that is empty both give an empty list.
        if (auto found = groups.find(group); found != groups.end()) {
            for (const auto& info : found->second) {
                names.push_back(info.languageEnName);
            }
        }
        return names;
    }

    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::Localization> package;
    // GoogleTest makes a new fixture for each test, so groups built in one test never reach the
    // next.
    TaskLanguageSetting task;
};

TEST_F(TaskLanguageSettingTest, GroupsCurrentDeviceAndOtherLanguages) {
    MakePackage(
        {{"English", "en"}, {"German", "de"}, {"French", "fr"}, {"Thai", "th"}, {"Korean", "ko"}},
        "de");
    package->SetCurrentLanguage("English");
    EXPECT_EQ(Names(Group::Current), std::vector<std::string>{"English"});
    EXPECT_EQ(Names(Group::System), std::vector<std::string>{"German"});
    // Thai has no native name and is never offered.
    EXPECT_EQ(Names(Group::Other), (std::vector<std::string>{"French", "Korean"}));

    const auto korean = task.GetLanguageInfoOfLanguageEnName("Korean", true);
    ASSERT_TRUE(korean);
    EXPECT_EQ(korean->languageRealName, "한국어");
    EXPECT_EQ(korean->languageDefaultFontName, "SourceHanSansKR-Regular");
    EXPECT_EQ(task.GetSystemLanguageDefaultFontName(), "Helvetica");
    // The text comes from the device language, German, although English is in use.
    EXPECT_EQ(task.GetTranslationOfSystemLanguage("Language"), "Language of German");
    EXPECT_EQ(task.GetCurrentLanguageInfo()->languageRealName, "English");
}

TEST_F(TaskLanguageSettingTest, DeviceLanguageInUseHasNoGroup) {
    MakePackage({{"English", "en"}, {"German", "de"}}, "en");
    package->SetCurrentLanguage("English");
    // English is both in use and the device's language; it is not repeated as the system language,
    // which leaves German as the other one.
    EXPECT_TRUE(Names(Group::System).empty());
    EXPECT_FALSE(task.GetSystemLanguageDefaultFontName());
    EXPECT_EQ(task.GetTranslationOfSystemLanguage("Language"), "Language of English");
    EXPECT_EQ(Names(Group::Other), std::vector<std::string>{"German"});
}

TEST_F(TaskLanguageSettingTest, UnofferedLanguagesAreLoggedAndLeftOut) {
    std::vector<engine::LogEntry> logged;
    const int listener =
        engine::Log::Subscribe([&](const engine::LogEntry& entry) { logged.push_back(entry); });
    EXPECT_FALSE(task.GetLanguageInfoOfLanguageEnName("Malay", true));
    EXPECT_FALSE(task.GetLanguageInfoOfLanguageEnName("Klingon", false));
    // The listener writes to a local vector, so it is removed before an ASSERT can leave the test
    // early.
    engine::Log::Unsubscribe(listener);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, engine::LogType::Error);
    EXPECT_EQ(logged[0].message, "Can't Find the name or font config of language: Malay");
    EXPECT_EQ(logged[1].type, engine::LogType::Info);
}

TEST_F(TaskLanguageSettingTest, SetLanguageSwitchesAndRebuildsTheGroups) {
    MakePackage({{"English", "en"}, {"German", "de"}, {"French", "fr"}}, "de");
    package->SetCurrentLanguage("English");
    // Reading the groups before the switch makes the later checks prove a rebuild, not a first
    // build.
    EXPECT_EQ(Names(Group::Current), std::vector<std::string>{"English"});
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());

    task.SetLanguage(*task.GetLanguageInfoOfLanguageEnName("French", true));
    EXPECT_EQ(package->CurrentLanguage(), "French");
    EXPECT_EQ(package->CurrentLanguageCode(), "fr");
    EXPECT_TRUE(task.hasAppLaunchNotificationUI());
    EXPECT_EQ(Names(Group::Current), std::vector<std::string>{"French"});
    EXPECT_EQ(Names(Group::Other), std::vector<std::string>{"English"});
}

}  // namespace
