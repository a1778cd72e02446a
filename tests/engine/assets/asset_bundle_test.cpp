/*
 * Builds asset bundles in memory or on disk, reads them back, and checks that names, kinds and
 * contents survive and that damaged bytes are refused. A writer collects named entries and builds
 * one block of bytes; a bundle opened on a stream reads the entry table first and fetches a
 * payload only when it is asked for. The damage cases each alter a good bundle at a fixed byte
 * offset or length, so they depend on the exact table layout and have to change along with it.
 */
#include "engine/assets/asset_bundle.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// Takes its length from the terminating zero when given a literal, so a text with a zero byte
// inside would be cut short.
std::vector<std::byte> Bytes(std::string_view text) {
    const auto view = std::as_bytes(std::span(text));
    return {view.begin(), view.end()};
}

// The damage cases below patch fixed offsets in these bytes, so the first entry must stay
// "LevelExp", with its 8-letter name.
std::vector<std::byte> SampleBundle() {
    AssetBundleWriter writer;
    EXPECT_TRUE(writer.AddText("LevelExp", "1,10\n2,20\n"));
    EXPECT_TRUE(writer.Add("Themes", AssetKind::Data, Bytes("{\"a\":1}")));
    EXPECT_TRUE(writer.Add("back", AssetKind::Picture, Bytes("\x89PNG")));
    return writer.Build();
}

// Counts the bytes read, so a test can tell that opening reads only the entry table.
class CountingStream final : public ByteStream {
public:
    // The counter belongs to the caller, because the stream itself is moved into the bundle and
    // can no longer be asked. It must outlive the bundle.
    explicit CountingStream(std::vector<std::byte> bytes, std::size_t* bytesRead)
        : inner_(std::move(bytes)), bytesRead_(bytesRead) {}
    std::uint64_t Length() const override { return inner_.Length(); }
    std::uint64_t Position() const override { return inner_.Position(); }
    void Seek(std::uint64_t position) override { inner_.Seek(position); }
    // Adds what was really delivered, which may be less than the size of the span.
    std::size_t Read(std::span<std::byte> out) override {
        const auto count = inner_.Read(out);
        *bytesRead_ += count;
        return count;
    }
    std::size_t Write(std::span<const std::byte>) override { return 0; }

private:
    MemoryStream inner_;
    std::size_t* bytesRead_;
};

TEST(AssetBundle, RoundTripsEveryKind) {
    auto bundle =
        AssetBundle::LoadFromStream(std::make_unique<MemoryStream>(SampleBundle()), "sample");
    ASSERT_TRUE(bundle);
    // This is the order of adding and also plain byte order, since capitals sort before small
    // letters; a fourth entry could tell the two apart.
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"LevelExp", "Themes", "back"}));
    EXPECT_EQ(bundle->LoadText("LevelExp"), "1,10\n2,20\n");
    EXPECT_EQ(bundle->LoadData("Themes"), Bytes("{\"a\":1}"));
    EXPECT_EQ(bundle->LoadPicture("back"), Bytes("\x89PNG"));
    EXPECT_EQ(bundle->KindOf("back"), AssetKind::Picture);
}

TEST(AssetBundle, AnswersNothingForMissingNamesAndOtherKinds) {
    auto bundle =
        AssetBundle::LoadFromStream(std::make_unique<MemoryStream>(SampleBundle()), "sample");
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadText("missing"));
    // "Themes" exists but was stored as Data, and asking for it as text gives nothing instead of
    // converting it.
    EXPECT_FALSE(bundle->LoadText("Themes"));
    EXPECT_FALSE(bundle->KindOf("missing"));
}

TEST(AssetBundle, OpeningReadsOnlyTheEntryTable) {
    AssetBundleWriter writer;
    writer.Add("big", AssetKind::Data, std::vector<std::byte>(100000));
    std::size_t bytesRead = 0;
    auto bundle = AssetBundle::LoadFromStream(
        std::make_unique<CountingStream>(writer.Build(), &bytesRead), "big");
    ASSERT_TRUE(bundle);
    // The table needs only 38 bytes: a 16-byte header, then 1 for the kind, 2 for the name length,
    // 3 for "big" and 8 each for offset and size.
    EXPECT_LT(bytesRead, 100u);
    EXPECT_EQ(bundle->LoadData("big")->size(), 100000u);
}

TEST(AssetBundle, WriterRefusesEmptyAndRepeatedNames) {
    AssetBundleWriter writer;
    EXPECT_FALSE(writer.AddText("", "x"));
    EXPECT_TRUE(writer.AddText("a", "x"));
    EXPECT_FALSE(writer.AddText("a", "y"));
}

TEST(AssetBundle, LoadsFromAFile) {
    const auto path = std::filesystem::temp_directory_path() / "spider_bundle_test" / "datas/game";
    AssetBundleWriter writer;
    writer.AddText("ABTestConfig", "[]");
    // The test makes no folders itself, so WriteToFile has to create the missing ones.
    ASSERT_TRUE(writer.WriteToFile(path));
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadText("ABTestConfig"), "[]");
    // Two levels up from the file is the test's own folder, so the whole tree goes, not just
    // "game".
    std::filesystem::remove_all(path.parent_path().parent_path());
    EXPECT_FALSE(AssetBundle::LoadFromFile(path));
}

struct DamageCase {
    const char* what;
    // Changes the bytes in place and may also resize or replace them. For example, index 41 lies
    // in the size field (35 to 42) and makes a 10-byte payload reach past the end, while a length
    // of 30 cuts through the offset field (27 to 34).
    std::function<void(std::vector<std::byte>&)> damage;
};

class DamagedBundle : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBundle, IsRefusedWithALoggedError) {
    auto bytes = SampleBundle();
    GetParam().damage(bytes);
    // Keeps the expected errors out of the test output; the subscriber still receives them. The
    // level is put back to Warning afterwards because it is shared by the tests that follow.
    Log::SetEchoLevel(LogType::Exception);
    int errors = 0;
    const int handle = Log::Subscribe(
        [&errors](const LogEntry& entry) { errors += entry.type == LogType::Error ? 1 : 0; });
    auto bundle = AssetBundle::LoadFromStream(std::make_unique<MemoryStream>(bytes), "damaged");
    // Has to happen before the test returns, since the handler writes to a local variable.
    Log::Unsubscribe(handle);
    Log::SetEchoLevel(LogType::Warning);
    EXPECT_FALSE(bundle);
    EXPECT_EQ(errors, 1);
}

// Entry table of the sample: header 16 bytes, first entry at 16: kind, u16 name length,
// "LevelExp", u64 offset at 27, u64 size at 35.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBundle,
    ::testing::Values(DamageCase{"empty", [](auto& b) { b.clear(); }},
                      DamageCase{"bad magic", [](auto& b) { b[0] = std::byte{'X'}; }},
                      DamageCase{"future version", [](auto& b) { b[8] = std::byte{2}; }},
                      DamageCase{"huge count", [](auto& b) { b[15] = std::byte{0x7F}; }},
                      DamageCase{"truncated table", [](auto& b) { b.resize(30); }},
                      DamageCase{"unknown kind", [](auto& b) { b[16] = std::byte{9}; }},
                      DamageCase{"payload past the end", [](auto& b) { b[41] = std::byte{1}; }},
                      DamageCase{"offset past the end", [](auto& b) { b[34] = std::byte{0x40}; }},
                      DamageCase{"repeated name",
                                 [](auto& b) {
                                     // The writer refuses repeated names, so the bundle is built
                                     // with two different ones and the second is patched to match
                                     // the first.
                                     AssetBundleWriter writer;
                                     writer.AddText("a", "1");
                                     writer.AddText("b", "2");
                                     b = writer.Build();
                                     // The second entry starts at 16 + 20; its name byte follows
                                     // kind and length.
                                     b[16 + 20 + 3] = std::byte{'a'};
                                 }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "bad magic"
        // becomes "bad_magic". Two descriptions must not become equal this way.
        std::string name = info.param.what;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

}  // namespace
}  // namespace engine
