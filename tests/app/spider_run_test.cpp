// Runs the built executable headless in a temporary data folder, as a player's machine would.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "engine/render/image.h"
#include "engine/storage/preference_store.h"
#include "tests/app/stored_round.h"

namespace {

namespace fs = std::filesystem;

class SpiderRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_data = fs::path(::testing::TempDir()) /
                 (std::string("spider_run_") + test->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        // A player who answered the experience question (after the once-only wipe of old
        // versions' data), so the first start deals at once.
        engine::PreferenceStore store(m_data);
        store.SetInt("Player_playerAbility", 0);
        store.SetInt("14.0.0UpdateFlag", 1);
        store.Save();
    }
    void TearDown() override { fs::remove_all(m_data); }

    // Starts the executable with these arguments; its process id.
    pid_t Start(const std::vector<std::string>& args) const {
        std::vector<std::string> all{SPIDER_EXECUTABLE, "--headless", "--data-dir",
                                     m_data.string()};
        all.insert(all.end(), args.begin(), args.end());
        const pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            for (std::string& arg : all) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }
    // Runs to the end; its exit status.
    int Run(const std::vector<std::string>& args) const {
        int status = 0;
        waitpid(Start(args), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The stored round, read without writing, while the game may be writing.
    std::optional<engine::Json> Save() const { return spider_app::StoredRound(m_data); }

    // Mean brightness (0 to 255) of the band of rows `from` to `to`, as fractions of the height.
    static double Brightness(const engine::render::Image& image, double from, double to) {
        double sum = 0;
        int all = 0;
        for (int y = static_cast<int>(image.height() * from);
             y < static_cast<int>(image.height() * to); ++y) {
            for (int x = 0; x < image.width(); ++x, ++all) {
                const auto p = image.Pixel(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        }
        return all == 0 ? 0 : sum / all;
    }
    static bool IsTableGreen(const engine::render::Image& image, double x, double y) {
        const auto p =
            image.Pixel(static_cast<int>(image.width() * x), static_cast<int>(image.height() * y));
        return p.g > p.r + 30 && p.g > p.b;
    }

    fs::path m_data;
};

TEST_F(SpiderRunTest, ScreenshotsShowADealtTableInPortraitAndLandscape) {
    struct Case {
        const char* size;
        double cardsFrom, cardsTo;
    };
    for (const Case c : {Case{"270x480", 0.14, 0.22}, Case{"480x270", 0.12, 0.30}}) {
        SCOPED_TRACE(c.size);
        const fs::path shot = m_data / (std::string("shot_") + c.size + ".png");
        ASSERT_EQ(Run({"--frames", "300", "--size", c.size, "--screenshot", shot.string()}), 0);
        const auto image = engine::render::Image::LoadPngFile(shot);
        ASSERT_TRUE(image.has_value());
        // Ten face-up cards side by side, whatever their ranks show, on the green table; the
        // ratio holds while an idle hint dims the whole table.
        EXPECT_GT(Brightness(*image, c.cardsFrom, c.cardsTo), 1.8 * Brightness(*image, 0.6, 0.95))
            << "the dealt face-up row over the table";
        EXPECT_TRUE(IsTableGreen(*image, 0.5, 0.7)) << "the table below the columns";
    }
}

TEST_F(SpiderRunTest, ARoundKilledMidPlayIsResumedWithItsMovesOnTheNextStart) {
    {
        // Past the tutorials, so that nothing but the table answers the taps.
        engine::PreferenceStore store(m_data);
        store.SetInt("FirstStepGuidePassed", 1);
        store.SetInt("FirstLevelGuidePassed", 1);
    }
    // Past the deal, the player taps the stock twice: two deals of ten cards, two steps.
    const fs::path taps = m_data / "taps.txt";
    std::ofstream(taps) << "480 Stock/HandPile\n"
                        << "640 Stock/HandPile\n";
    const pid_t running = Start({"--size", "270x480", "--taps", taps.string()});
    std::optional<engine::Json> before;
    const auto played = [&] { return before && (*before)["m_moves"] == 2; };
    for (int i = 0; i < 1200 && !played(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        before = Save();
    }
    // Killed as soon as the second step is stored: no pause, focus loss or quit came first.
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    ASSERT_TRUE(played()) << "the steps are stored while the game runs: "
                          << (before ? before->dump() : std::string("no save"));

    ASSERT_EQ(Run({"--frames", "200", "--size", "270x480"}), 0);
    const auto after = Save();
    ASSERT_TRUE(after.has_value());
    for (const char* field :
         {"m_defaultDatas", "m_tableSnapshot", "m_userStepsSnapshot", "m_moves", "m_scores"}) {
        EXPECT_EQ((*after)[field], (*before)[field]) << field << ": the same round resumed";
    }
}

}  // namespace
