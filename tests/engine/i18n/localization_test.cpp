/*
 * Checks a package of translations: loading languages from JSON term files, choosing the current
 * one and looking up terms. The choice falls on the language remembered in a preference store,
 * then on the one closest to the device's, then on English. Packages built within a test share one
 * store, so a choice made in one shows in the next. The last test covers how the device language
 * is read from environment variables.
 */
#include "engine/i18n/localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/assets/asset_bundle.h"
#include "engine/i18n/device_language.h"
#include "engine/storage/preference_store.h"
#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;

// "Blank" has an empty text on purpose, to tell an empty translation from a missing one.
// "Helvetica" is a term that maps one font name to another.
constexpr const char* kEnglish =
    R"({"code": "en", "terms": {"King": "King", "Helvetica": "DejaVuSans", "Blank": ""}})";
constexpr const char* kGerman = R"({"code": "de", "terms": {"King": "König"}})";
constexpr const char* kTraditional = R"({"code": "zh-TW", "terms": {"King": "國王"}})";
// A language without any terms still counts as enabled.
constexpr const char* kPortuguese = R"({"code": "pt", "terms": {}})";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time from sharing a folder.
        // Anything left there from before is removed first.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("spider_i18n_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        m_store = std::make_unique<engine::PreferenceStore>(m_folder);
    }
    void TearDown() override {
        // The store goes before its folder, so it no longer exists when its files are deleted.
        m_store.reset();
        std::filesystem::remove_all(m_folder);
    }

    // A package with English, German, Chinese (Traditional) and Portuguese on a device whose
    // language is `device`.
    std::unique_ptr<engine::Localization> Package(std::string device) {
        // The lambda copies the device string because the package keeps asking after this function
        // has returned. The package gets a plain pointer to the store, so it must not be used
        // after TearDown.
        auto package =
            std::make_unique<engine::Localization>(m_store.get(), [device] { return device; });
        package->AddLanguage("English", kEnglish);
        package->AddLanguage("German", kGerman);
        package->AddLanguage("Chinese (Traditional)", kTraditional);
        package->AddLanguage("Portuguese", kPortuguese);
        return package;
    }

    engine::PreferenceStore& store() { return *m_store; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<engine::PreferenceStore> m_store;
};

TEST_F(LocalizationTest, EnabledLanguagesAreThoseWithATermFile) {
    auto package = Package("en");
    EXPECT_THAT(package->GetAllLanguages(),
                ElementsAre("English", "German", "Chinese (Traditional)", "Portuguese"));
    EXPECT_EQ(package->GetLanguageCode("German"), "de");
    EXPECT_EQ(package->GetLanguageCode("French"), "");

    LogCapture log;
    // Three ways to be refused: text that does not parse, an object without "terms" and JSON that
    // is not an object.
    EXPECT_FALSE(package->AddLanguage("French", "{not json"));
    EXPECT_FALSE(package->AddLanguage("French", R"({"code": "fr"})"));
    EXPECT_FALSE(package->AddLanguage("French", "[]"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "French"));
    EXPECT_FALSE(package->HasLanguage("French"));
}

TEST_F(LocalizationTest, LanguagesComeFromTheTextAssetsOfABundle) {
    engine::AssetBundleWriter writer;
    writer.AddText("English", kEnglish);
    writer.AddText("German", kGerman);
    // Text that does not parse is skipped and the others are still added, hence a count of 2.
    writer.AddText("Broken", "{");
    const auto bundle = engine::AssetBundle::LoadFromStream(
        std::make_unique<engine::MemoryStream>(writer.Build()), "test");
    ASSERT_TRUE(bundle);
    // A package works without a store; it is given null here.
    engine::Localization package(nullptr, [] { return std::string("de"); });
    EXPECT_EQ(package.AddLanguages(*bundle), 2);
    EXPECT_THAT(package.GetAllLanguages(), ElementsAre("English", "German"));
}

TEST_F(LocalizationTest, DeviceLanguageMapsToTheClosestEnabledOne) {
    // Letter case does not matter, and another region of the same language is accepted, as zh-HK
    // is for zh-TW. With no match, or no device language, the result is English.
    const struct {
        const char* device;
        const char* language;
    } cases[] = {
        {"de-DE", "German"},
        {"DE", "German"},
        {"zh-TW", "Chinese (Traditional)"},
        {"zh-HK", "Chinese (Traditional)"},
        {"pt-BR", "Portuguese"},
        {"ko-KR", "English"},
        {"", "English"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Package(test.device)->DeviceLanguage(), test.language) << test.device;
    }
    // With no languages added there is no English to fall back on, so the result is empty.
    EXPECT_EQ(engine::Localization(nullptr, [] { return std::string("de"); }).DeviceLanguage(), "");
}

TEST_F(LocalizationTest, StartsInTheRememberedElseTheDeviceLanguage) {
    EXPECT_EQ(Package("de-AT")->CurrentLanguage(), "German");

    // A remembered language that the package lacks is ignored, and the device decides again.
    store().SetString(engine::Localization::kStoredLanguageKey, "Klingon");
    EXPECT_EQ(Package("de-AT")->CurrentLanguage(), "German");

    // A remembered language that exists wins over the device's.
    store().SetString(engine::Localization::kStoredLanguageKey, "Portuguese");
    EXPECT_EQ(Package("de-AT")->CurrentLanguage(), "Portuguese");
    EXPECT_EQ(Package("de-AT")->CurrentLanguageCode(), "pt");
}

TEST_F(LocalizationTest, SettingTheLanguageIsRememberedAndAnnounced) {
    auto package = Package("en");
    int changes = 0;
    const int handle = package->AddLanguageChangedListener([&changes] { ++changes; });
    EXPECT_FALSE(package->SetCurrentLanguage("French"));
    // The language exists but the code does not match it, so the change is refused and the
    // listener hears nothing.
    EXPECT_FALSE(package->SetCurrentLanguage("German", "fr"));
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(package->SetCurrentLanguage("German", "de"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(package->GetTranslation("King"), "König");
    // A new package on the same store starts in German although its device says English.
    EXPECT_EQ(Package("en")->CurrentLanguage(), "German");
    // A second store opened on the same folder reads the choice from disk, so it was written out
    // and not just held in memory.
    EXPECT_EQ(engine::PreferenceStore(store().FilePath().parent_path())
                  .GetString(engine::Localization::kStoredLanguageKey),
              "German");

    package->RemoveLanguageChangedListener(handle);
    package->SetCurrentLanguage("English");
    // The switch to English came after the listener was removed, so the count stays at 1.
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, TranslatesInTheCurrentOrANamedLanguage) {
    auto package = Package("en");
    EXPECT_EQ(package->GetTranslation("King"), "King");
    EXPECT_EQ(package->GetTranslation("King", "German"), "König");
    // A missing term or language gives no value, while a term with an empty text gives the empty
    // string.
    EXPECT_EQ(package->GetTranslation("Queen"), std::nullopt);
    EXPECT_EQ(package->GetTranslation("King", "French"), std::nullopt);
    EXPECT_EQ(package->GetTranslation("Blank"), "");

    EXPECT_EQ(package->GetFontName("Helvetica"), "DejaVuSans");
    // For fonts an empty text counts as missing, unlike in GetTranslation.
    EXPECT_EQ(package->GetFontName("Blank"), std::nullopt);
    package->SetCurrentLanguage("German");
    // The German file has no such term, and the lookup does not fall back to the English one.
    EXPECT_EQ(package->GetFontName("Helvetica"), std::nullopt);
}

TEST(DeviceLanguageCode, ReadsTheLocaleEnvironmentInItsOrder) {
    using Env = std::map<std::string, std::string>;
    // LANGUAGE comes before LC_ALL, and both LC_ALL and LC_MESSAGES come before LANG; an empty
    // variable is passed over. Encoding and modifier are cut off, the underscore becomes a hyphen,
    // and the first entry of a LANGUAGE list counts. "C" and "POSIX" mean no language and end the
    // search: LC_ALL=POSIX hides LANG=de_DE.
    const struct {
        Env env;
        const char* code;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de-DE"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR@euro"}}, "fr-FR"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "it_IT"}}, "it-IT"},
        {{{"LANGUAGE", "pt_BR:en"}, {"LC_ALL", "fr_FR"}}, "pt-BR"},
        {{{"LANGUAGE", ""}, {"LANG", "sv_SE"}}, "sv-SE"},
        {{{"LANG", "C"}}, ""},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, ""},
        {{}, ""},
    };
    for (const auto& test : cases) {
        // Stands in for getenv and, like it, returns null for a variable that is not set. The
        // returned pointer belongs to the map in the test case, which outlives the call.
        const auto getEnv = [&test](const char* name) -> const char* {
            const auto found = test.env.find(name);
            return found != test.env.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(engine::DeviceLanguageCode(getEnv), test.code);
    }
}

}  // namespace
