/*
 * Checks that preferences survive restarts, failed saves, killed processes and damaged files.
 * Setters change a PreferenceStore in memory; Save, or the end of the store's life, carries the
 * changes to an SQLite file in the test's folder. Tests therefore prove what is on disk by opening
 * a second store on the same folder and reading it there. Several tests also go behind the store's
 * back: they lock the file, write rows into it directly or plant a broken file before the store
 * opens.
 */
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/sqlite_database.h"
#include "tests/framework/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The process id and the test's name go into the path, so tests running at the same time do
    // not share a folder. The first removal clears what an earlier run with the same id may have
    // left. The folder is not created here: a test that plants a file must create it first, and
    // the others leave that to the store.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() / ("prefs-" + std::to_string(getpid()) + "-" +
                                                test->test_suite_name() + "-" + test->name());
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path StoreFile() const { return m_folder / PreferenceStore::kFileName; }

    // Matches by prefix, so whatever follows the dash does not matter. The iterator throws if the
    // folder does not exist, so call this only once a store or the test has created it.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path m_folder;
};

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened reads as an
// empty string, not as an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The third text needs its explicit length of 8: built from the bare literal it would stop at the
// nul and hold only "with". The last one would break a statement made by pasting text into SQL.
const std::string kTexts[] = {
    "", "plain", std::string("with\0nul", 8), "ünïcødé ♠♥", "'); DROP TABLE prefs; --",
};
const int32_t kInts[] = {0, -1, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max()};
// Values that a detour through text or a careless comparison easily loses: 0.1f has no exact
// binary form, -0.0f equals 0.0f, and 1e-45f rounds to the smallest subnormal.
const float kFloats[] = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::max()};

// Uses each text once as a value and once as a key, so keys meet the same nul, non-ASCII
// characters and quotes as values do. ExpectEveryType reads back exactly these names, so the two
// must change together.
void WriteEveryType(PreferenceStore& store) {
    for (std::size_t i = 0; i < std::size(kInts); ++i) {
        store.SetInt("int" + std::to_string(i), kInts[i]);
    }
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        store.SetFloat("float" + std::to_string(i), kFloats[i]);
    }
    // NaN stays out of kFloats because it is unequal to itself; the EXPECT_EQ in the reading loop
    // would fail even for a correct result.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        store.SetString("text" + std::to_string(i), kTexts[i]);
        store.SetString(kTexts[i], "keyed by " + std::to_string(i));
    }
}

// The fallbacks 7, 7.0f and "x" are not among the written values, so a lost entry cannot pass for
// a stored one.
void ExpectEveryType(const PreferenceStore& store) {
    for (std::size_t i = 0; i < std::size(kInts); ++i) {
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 7), kInts[i]);
    }
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        const float read = store.GetFloat("float" + std::to_string(i), 7.0f);
        EXPECT_EQ(read, kFloats[i]);
        // -0.0f == 0.0f holds, so the comparison above would accept a zero that lost its sign.
        EXPECT_EQ(std::signbit(read), std::signbit(kFloats[i]));
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 7.0f)));
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        EXPECT_EQ(store.GetString("text" + std::to_string(i), "x"), kTexts[i]);
        EXPECT_EQ(store.GetString(kTexts[i], "x"), "keyed by " + std::to_string(i));
    }
}

// Reading back before Save tests the memory alone. The inner scope then destroys the first store,
// so the second one can know the values only from the file.
TEST_F(PreferenceStoreTest, EveryTypeRoundTripsInMemoryAndAcrossRestart) {
    {
        PreferenceStore store(m_folder);
        WriteEveryType(store);
        ExpectEveryType(store);
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore reopened(m_folder);
    ExpectEveryType(reopened);
}

// A key holds a value of one type, and a getter of another type does not convert: the text "5" is
// not the integer 5, and the integer 5 is not 5.0f.
TEST_F(PreferenceStoreTest, MissingKeyOrOtherTypeAnswersTheFallback) {
    PreferenceStore store(m_folder);
    store.SetString("text", "5");
    store.SetInt("int", 5);
    store.SetFloat("float", 5.0f);

    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "none"), "none");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetInt("missing", -1), -1);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetString("missing"), "");

    // Writing a key with another type replaces the old value, so the text is gone and GetString
    // falls back.
    store.SetInt("text", 9);
    EXPECT_EQ(store.GetInt("text", -1), 9);
    EXPECT_EQ(store.GetString("text", "none"), "none");
}

TEST_F(PreferenceStoreTest, DeletesReachTheFileOnSave) {
    {
        PreferenceStore store(m_folder);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        // The key is already in the file here, so the next Save has to remove a stored row and not
        // merely forget a pending change.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(m_folder);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_EQ(store.GetString("c"), "3");
        // Clearing and then setting a key before one Save checks the order: b and c must vanish
        // from the file while d, set after the clearing, stays.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.SetInt("d", 4);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(m_folder);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("d"), 4);
}

// Save is not called. Leaving the scope destroys the store, and that alone must write the pending
// value.
TEST_F(PreferenceStoreTest, ClosingSavesWhatIsPending) {
    {
        PreferenceStore store(m_folder);
        store.SetInt("unsaved", 3);
    }
    PreferenceStore store(m_folder);
    EXPECT_EQ(store.GetInt("unsaved"), 3);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    PreferenceStore store(m_folder);
    store.SetInt("kept", 1);
    {
        SqliteDatabase other(StoreFile());
        // The exclusive transaction locks the database against the store's connection, so its Save
        // must fail until the ROLLBACK below.
        other.Execute("BEGIN EXCLUSIVE");
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(LogType::Error, "saving failed"));
        other.Execute("ROLLBACK");
    }
    // No setter runs between the two saves, so this one succeeds in writing "kept" only if the
    // failed save left it pending. The first store is still open when the file is read again, so
    // its closing save cannot have helped.
    EXPECT_TRUE(store.Save());
    PreferenceStore reopened(m_folder);
    EXPECT_EQ(reopened.GetInt("kept"), 1);
}

// A child saves whole generations of many keys in a loop and is killed at a random moment;
// the file must then hold one whole generation.
TEST_F(PreferenceStoreTest, KillDuringSaveLeavesOneWholeGeneration) {
    constexpr int kKeys = 300;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    for (int round = 0; round < 4; ++round) {
        // The child writes one byte here after its first save. The parent waits for it, so the
        // random delay starts only when a complete generation is in the file.
        int firstSave[2];
        ASSERT_EQ(pipe(firstSave), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(firstSave[0]);
            PreferenceStore store(m_folder);
            // Continues from the number in the file, so generations keep rising from round to
            // round.
            int generation = store.GetInt("generation");
            // Ends the child by itself if the parent fails before it can kill it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline) {
                ++generation;
                for (int key = 0; key < kKeys; ++key) {
                    store.SetInt("int" + std::to_string(key), generation);
                    store.SetString("text" + std::to_string(key), std::to_string(generation));
                }
                store.SetInt("generation", generation);
                store.Save();
                if (firstSave[1] >= 0) {
                    (void)!write(firstSave[1], "s", 1);
                    close(firstSave[1]);
                    firstSave[1] = -1;
                }
            }
            // Leaves without running destructors or exit handlers, so the forked copy of the test
            // program does not go on as a second test run.
            _exit(0);
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early;
        // otherwise it would wait forever.
        close(firstSave[1]);
        char signal = 0;
        ASSERT_EQ(read(firstSave[0], &signal, 1), 1);
        close(firstSave[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        // SIGKILL cannot be caught, so no destructor gets to finish or tidy up a save. Waiting for
        // the child afterwards makes sure it is gone before the file is opened.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        PreferenceStore store(m_folder);
        const int generation = store.GetInt("generation", -1);
        // Each round adds at least one saved generation to the last: at least 1 after round 0 and
        // at least 4 after round 3.
        ASSERT_GE(generation, round + 1);
        // Counts mismatches over 600 values, two for each key. A save applied in part would leave
        // some of them at an older generation.
        int mixed = 0;
        for (int key = 0; key < kKeys; ++key) {
            mixed += store.GetInt("int" + std::to_string(key), -1) != generation;
            mixed += store.GetString("text" + std::to_string(key)) != std::to_string(generation);
        }
        ASSERT_EQ(mixed, 0) << "round " << round << ", generation " << generation;
    }
}

// One way to break a store file. The function expects the folder to exist and the file not to.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(3000, '\x5a') << "not a database";
     }},
    {"a table of another layout",
     [](const fs::path& file) {
         // A valid database whose prefs table has other columns. The temporary closes the database
         // at the end of the statement, so the file is complete when the test reads it.
         SqliteDatabase(file).Execute("CREATE TABLE prefs (name TEXT, number INTEGER)");
     }},
    {"a database of something else",
     [](const fs::path& file) { SqliteDatabase(file).Execute("CREATE TABLE scores (x)"); }},
    {"a header naming sizes the library runs out of memory for",
     [](const fs::path& file) {
         fs::copy_file(fs::path(SPIDER_SOURCE_DIR) / "tests/fuzz/corpus/prefs_store/absurd_sizes",
                       file);
     }},
    {"a schema format the library does not know",
     [](const fs::path& file) {
         SqliteDatabase(file).Execute(
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
             "value NOT NULL)");
         // Opening for both reading and writing keeps the content; output alone would empty the
         // file. The database above is already closed, so nothing overwrites the patch.
         std::fstream header(file, std::ios::binary | std::ios::in | std::ios::out);
         header.seekp(44);  // the schema format number
         // The number is stored big-endian, so these bytes make it 99, while SQLite defines
         // formats 1 to 4. The length is given because the literal starts with nul bytes.
         header.write("\0\0\0\x63", 4);
     }},
};

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Starts each kind of damage in an empty folder, so the single set-aside file expected
        // below belongs to this round.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        damage.make(StoreFile());
        // Read before the store opens, to prove later that the file was moved with its content
        // untouched.
        const std::string damagedBytes = ReadFile(StoreFile());
        {
            LogCapture log;
            PreferenceStore store(m_folder);
            EXPECT_TRUE(log.Contains(LogType::Error, "moved aside"));
            EXPECT_FALSE(store.HasKey("name"));
            store.SetString("name", "fresh");
            EXPECT_TRUE(store.Save());
        }
        const auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside.front()) == damagedBytes);
        // The second opening must log nothing at all, which shows that the replacement is a sound
        // store and that the damage is handled once.
        LogCapture log;
        PreferenceStore store(m_folder);
        EXPECT_EQ(store.GetString("name"), "fresh");
        EXPECT_TRUE(log.entries.empty());
    }
}

// This file passes the integrity check on opening; its pages fail only when a save writes them.
TEST_F(PreferenceStoreTest, AFileDamagedOnlyForWritingIsMovedAsideAndEverythingIsSaved) {
    fs::create_directories(m_folder);
    fs::copy_file(fs::path(SPIDER_SOURCE_DIR) / "tests/fuzz/corpus/prefs_store/damaged_on_write",
                  StoreFile());
    {
        PreferenceStore store(m_folder);
        store.SetInt("coins", 250);
        // Capturing starts after the store has opened, so the message must come from Save. That
        // same call must still return true, with the values written to a new file.
        LogCapture log;
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(log.Contains(LogType::Error, "moved aside"));
    }
    EXPECT_EQ(SetAsideFiles().size(), 1u);
    const PreferenceStore store(m_folder);
    EXPECT_EQ(store.GetInt("coins"), 250);
}

TEST_F(PreferenceStoreTest, StoredRowOfUnknownFormIsSkippedAndTheRestKept) {
    {
        PreferenceStore store(m_folder);
        store.SetInt("good", 1);
        ASSERT_TRUE(store.Save());
    }
    {
        SqliteDatabase database(StoreFile());
        // Three rows a store cannot take: an unknown kind, a number above 2147483647, the int32_t
        // maximum, and text where the kind calls for an integer.
        database.Execute("INSERT INTO prefs VALUES ('odd kind', 9, 1)");
        database.Execute("INSERT INTO prefs VALUES ('too big', 0, 5000000000)");
        database.Execute("INSERT INTO prefs VALUES ('int as text', 0, 'seven')");
    }
    LogCapture log;
    PreferenceStore store(m_folder);
    EXPECT_EQ(store.GetInt("good"), 1);
    EXPECT_FALSE(store.HasKey("odd kind"));
    EXPECT_FALSE(store.HasKey("too big"));
    EXPECT_FALSE(store.HasKey("int as text"));
    EXPECT_TRUE(log.Contains(LogType::Error, "3 stored values"));
    // Bad rows are dropped one by one; they do not make the whole file count as damaged.
    EXPECT_TRUE(SetAsideFiles().empty());
}

}  // namespace
}  // namespace engine
