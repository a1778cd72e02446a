/*
 * Checks the bundle packer against small source trees that the tests write into a scratch folder.
 * The fixture only names that folder and clears it before and after a test; the tree itself
 * appears when Write is called. Packing goes from source() to output(), and the results are opened
 * again with the bundle loaders, so the tests judge what a reader gets and not the bytes on disk.
 */
#include "tools/packer/bundle_packer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/res/aes_stream.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class BundlePackerTest : public ::testing::Test {
protected:
    // The test name and process id keep test processes that run side by side out of each other's
    // folders. The removal clears what an earlier process with the same id may have left, which
    // would otherwise show up as extra bundles.
    void SetUp() override {
        m_root = fs::path(::testing::TempDir()) /
                 ("spider_packer_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  std::to_string(::getpid()));
        fs::remove_all(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path source() const { return m_root / "bundles"; }
    fs::path output() const { return m_root / "out"; }

    // The file is given relative to source(), and its parent folders are made first because an
    // ofstream does not create them. Binary mode keeps bytes such as those of Raw.bytes unchanged
    // on every platform.
    void Write(const std::string& file, const std::string& content) const {
        fs::create_directories((source() / file).parent_path());
        std::ofstream(source() / file, std::ios::binary) << content;
    }

private:
    fs::path m_root;
};

TEST_F(BundlePackerTest, EveryFolderWithFilesIsOneBundle) {
    Write("datas/game/LevelExp.json", "[]");
    Write("datas/spider/1suit/Seeds.txt", "1,2");
    Write("data/dailychallenge/Theme.data", "x");
    fs::create_directories(source() / "datas/empty");
    std::vector<std::string> names;
    for (const auto& bundle : BundlePacker::FindBundles(source())) {
        names.push_back(bundle.name);
    }
    // ElementsAre also fixes the order: "data/" comes before "datas/" because a slash sorts before
    // an s. The empty folder gives no bundle, and neither does datas/spider, which holds only
    // another folder.
    EXPECT_THAT(names, ElementsAre("data/dailychallenge", "datas/game", "datas/spider/1suit"));
}

TEST_F(BundlePackerTest, FileExtensionGivesTheAssetKind) {
    using engine::AssetKind;
    const struct {
        const char* file;
        std::optional<AssetKind> kind;
    } cases[] = {
        {"a.txt", AssetKind::Text},  {"a.json", AssetKind::Text},   {"a.bytes", AssetKind::Data},
        {"a.data", AssetKind::Data}, {"a.png", AssetKind::Picture}, {"a.md", std::nullopt},
        {"a", std::nullopt}};
    for (const auto& test : cases) {
        EXPECT_EQ(BundlePacker::KindOfFile(test.file), test.kind) << test.file;
    }
}

TEST_F(BundlePackerTest, PacksEncipheredAndPlainBundlesThatReadBack) {
    Write("datas/game/ABTestConfig.json", "[]");
    // The length is needed because the text starts with a zero byte; without it the string would
    // end there and be empty.
    Write("datas/game/Raw.bytes", std::string("\0\1\2", 3));
    Write("data/dailychallenge/DailyChallengeThemeData.data", "themes");
    std::vector<std::string> errors;
    ASSERT_TRUE(BundlePacker::PackAll(source(), output(), errors)) << errors.front();

    // The plain loader has to fail on datas/game, which shows that it was enciphered, while
    // data/dailychallenge below opens with that same loader.
    EXPECT_FALSE(engine::AssetBundle::LoadFromFile(output() / "datas/game"));
    const auto game = AesStream::AssetBundleDecryption(output() / "datas/game", "datas/game",
                                                       EncipheredBundleMarkers());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->LoadText("ABTestConfig"), "[]");
    EXPECT_EQ(game->LoadData("Raw")->size(), 3u);

    const auto plain = engine::AssetBundle::LoadFromFile(output() / "data/dailychallenge");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->KindOf("DailyChallengeThemeData"), engine::AssetKind::Data);
}

TEST_F(BundlePackerTest, RefusesFilesItCannotPackButWritesTheOtherBundles) {
    Write("datas/game/Broken.json", "{\"a\": ");
    Write("datas/ad/Notes.md", "text");
    Write("datas/twice/Table.txt", "a");
    Write("datas/twice/Table.json", "[]");
    Write("localization/English.json", R"({"code": "en", "terms": {}})");
    std::vector<std::string> errors;
    EXPECT_FALSE(BundlePacker::PackAll(source(), output(), errors));
    // One bad file does not stop the run, so all three errors are gathered, in path order.
    // Table.txt and Table.json would both become the asset Table, hence the third error.
    EXPECT_THAT(errors, ElementsAre(HasSubstr("datas/ad/Notes.md"),
                                    HasSubstr("datas/game/Broken.json: not valid JSON"),
                                    HasSubstr("datas/twice/Table.txt")));
    EXPECT_FALSE(fs::exists(output() / "datas/game"));
    EXPECT_TRUE(engine::AssetBundle::LoadFromFile(output() / "localization"));
}

}  // namespace
