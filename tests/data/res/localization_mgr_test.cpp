/*
 * Checks how texts are looked up by key and how the current language is chosen, stored and
 * changed. SetUp writes a small languages bundle with one JSON text per language, and the tests
 * then ask through Loc::Get. Dropping the singletons stands for a restart, after which the bundle
 * and the stored preferences are read afresh.
 */
#include "data/res/localization_mgr.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/data/res/bundle_fixture.h"

namespace {

class LocTest : public BundleTest {
protected:
    // The base goes first, since it makes the folder the bundle is written to.
    void SetUp() override {
        BundleTest::SetUp();
        WriteBundle(LocalizationMgr::kLanguagesBundle,
                    {{"English", R"({"code": "en", "terms": {"King": "King", "Empty": ""}})"},
                     {"German", R"({"code": "de", "terms": {"King": "König"}})"}});
    }
};

TEST_F(LocTest, AnswersTheKeyWhenThereIsNoTranslation) {
    LocalizationMgr::S().Package().SetCurrentLanguage("English");
    EXPECT_EQ(Loc::Get("King"), "King");
    EXPECT_EQ(Loc::Get("NoSuchKey"), "NoSuchKey");
    // The term exists but its text is empty, which counts as no translation, so the key comes
    // back.
    EXPECT_EQ(Loc::Get("Empty"), "Empty");
}

TEST_F(LocTest, ALanguageChangeTranslatesAnewAndIsRemembered) {
    LocalizationMgr::S().Package().SetCurrentLanguage("English");
    ASSERT_EQ(Loc::Get("King"), "King");
    ASSERT_TRUE(LocalizationMgr::S().Package().SetCurrentLanguage("German", "de"));
    EXPECT_EQ(Loc::Get("King"), "König");

    Vorn::Singletons::ResetAll();  // a new process over the same stored preferences
    EXPECT_EQ(LocalizationMgr::S().Package().CurrentLanguage(), "German");
    EXPECT_EQ(Loc::Get("King"), "König");
}

TEST_F(LocTest, ADeviceLanguageThatIsNotOfferedGetsEnglishThoughOthersSortFirst) {
    // In name order Chinese and Dutch come before English, so taking the first language of the
    // list would fail here.
    WriteBundle(LocalizationMgr::kLanguagesBundle,
                {{"Chinese", R"({"code": "zh-CN", "terms": {"King": "K"}})"},
                 {"English", R"({"code": "en", "terms": {"King": "King"}})"},
                 {"Dutch", R"({"code": "nl", "terms": {"King": "Heer"}})"}});
    ::setenv("LANGUAGE", "pl_PL", 1);
    // The manager must be built anew to see the replaced bundle and the changed environment.
    Vorn::Singletons::ResetAll();
    EXPECT_EQ(LocalizationMgr::S().Package().CurrentLanguage(), "English");
    EXPECT_EQ(Loc::Get("King"), "King");
    EXPECT_EQ(LocalizationMgr::S().Package().GetAllLanguages().size(), 3u);
    ::unsetenv("LANGUAGE");
}

TEST_F(LocTest, WithoutTheBundleEveryKeyAnswersItself) {
    std::filesystem::remove(streamingFolder() / LocalizationMgr::kLanguagesBundle);
    Vorn::Singletons::ResetAll();
    EXPECT_EQ(Loc::Get("King"), "King");
}

}  // namespace
