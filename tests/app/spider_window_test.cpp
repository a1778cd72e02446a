// The built executable in a real window on an X server, played as a new player plays it: taps
// and a drag through the server's pointer, pictures read back from the window, the window closed
// by the window manager's request, and a second start that resumes the round.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "engine/render/image.h"
#include "tests/app/stored_round.h"
#include "tests/app/x_session.h"

namespace {

namespace fs = std::filesystem;
using engine::render::Image;
using engine::render::Rgba8;
using spider_app::testing::XSession;

constexpr const char* kTitle = "Spider Solitaire";
constexpr int kWidth = 432;
constexpr int kHeight = 768;
// The game lays out a 1080 wide reference screen; this window is that times kScale.
constexpr double kScale = kWidth / 1080.0;

// A point of the window given in the game's reference units from the bottom left.
struct Spot {
    double x;
    double y;
    int px() const { return static_cast<int>(x * kScale); }
    int py() const { return kHeight - static_cast<int>(y * kScale); }
};

// The control bar's six buttons: 168 by 176 units, their centres 290 units above the bottom edge
// (the page sits above the banner slot).
constexpr Spot kSettingsButton{0.4167 * 1080, 290};
constexpr Spot kHintButton{0.75 * 1080, 290};
constexpr Spot kUndoButton{0.9167 * 1080, 290};
// The hint box: 520 by 90 units, centred 482 units above the bottom edge.
constexpr Spot kHintBoxLeft{540 - 250, 482};
constexpr Spot kHintBoxMiddle{540, 482};
// The stock in the top strip's right end, and the settings' close button.
constexpr Spot kStock{975, 1825};
constexpr Spot kSettingsClose{988, 1500};

bool IsTable(Rgba8 p) {
    return p.g > p.r + 25 && p.g > p.b;
}

int Difference(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Pixels of a rectangle that differ by more than a little.
int ChangedPixels(const Image& a, const Image& b, int left, int top, int right, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            changed += Difference(a.Pixel(x, y), b.Pixel(x, y)) > 40;
        }
    }
    return changed;
}

// Fewer changed pixels than this down the columns' middles are the snow, not a card.
constexpr int kSnow = 30;
// The bottom of the status bar's moves and score, in window pixels.
constexpr int kStatusBottom = 36;

// Nearly white pixels in a box of `width` by `height` window pixels around a spot.
int WhiteIn(const Image& shot, Spot centre, int width, int height) {
    int white = 0;
    for (int y = centre.py() - height / 2; y < centre.py() + height / 2; ++y) {
        for (int x = centre.px() - width / 2; x < centre.px() + width / 2; ++x) {
            const Rgba8 p = shot.Pixel(x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    }
    return white;
}

class SpiderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (CTest runs this on a virtual one)";
        }
        m_x = XSession::Open();
        ASSERT_NE(m_x, nullptr) << "an X display with XTEST";
        m_data = fs::path(::testing::TempDir()) / ("spider_window_" + std::to_string(::getpid()));
        fs::remove_all(m_data);
        fs::create_directories(m_data);
    }
    void TearDown() override {
        if (m_game > 0) {
            kill(m_game, SIGKILL);
            waitpid(m_game, nullptr, 0);
        }
        fs::remove_all(m_data);
    }

    // Starts the game in a window of its own and waits for the window.
    void Start() {
        m_game = fork();
        if (m_game == 0) {
            const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
            std::vector<std::string> args{SPIDER_EXECUTABLE, "--data-dir", m_data.string(),
                                          "--size", size};
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The GL driver keeps allocations until the process ends, in modules it has unloaded
            // by then: not ours to report. The game's own leaks are checked in headless runs.
            setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        ASSERT_TRUE(m_x->Attach(kTitle, 30)) << "the game's window";
        ASSERT_EQ(m_x->width(), kWidth);
        ASSERT_EQ(m_x->height(), kHeight);
    }
    // Waits for the game to end by itself; its exit status, -1 when it had to be killed.
    int WaitForExit(double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            int status = 0;
            if (waitpid(m_game, &status, WNOHANG) == m_game) {
                m_game = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    Image Shot(const std::string& name) const {
        Image shot = m_x->Capture();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(fs::path(folder) / ("window_" + name + ".png"));
        }
        return shot;
    }
    // Looks at the window every tenth of a second until `seen` holds; the last picture is kept
    // under `name`.
    std::optional<Image> WaitToSee(const std::string& name, double seconds,
                                   const std::function<bool(const Image&)>& seen) const {
        Image shot;
        for (double waited = 0; waited < seconds; waited += 0.1) {
            shot = m_x->Capture();
            if (!shot.empty() && seen(shot)) {
                Shot(name);
                return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Shot(name + "_not_seen");
        return std::nullopt;
    }
    // Waits until two looks a quarter second apart show the same columns: the cards lie still.
    Image Settled(const std::string& name) const {
        Image last = m_x->Capture();
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Image now = m_x->Capture();
            if (ColumnsChanged(last, now) < kSnow) {
                break;
            }
            last = std::move(now);
        }
        return Shot(name);
    }
    // The window's rows above `bottom` with the snow taken out: the darkest of a second of looks,
    // pixel by pixel (the dots only ever lighten what they pass over).
    Image WithoutSnow(int bottom) const {
        Image darkest = m_x->Capture();
        for (int look = 0; look < 10; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const Image shot = m_x->Capture();
            for (int y = 0; y < bottom && y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const Rgba8 a = darkest.Pixel(x, y);
                    const Rgba8 b = shot.Pixel(x, y);
                    darkest.SetPixel(x, y,
                                     {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b),
                                      std::max(a.a, b.a)});
                }
            }
        }
        return darkest;
    }
    void Tap(Spot spot) const { m_x->Tap(spot.px(), spot.py()); }

    // The rows where the columns lie, between the top strip and the control bar.
    static int ColumnsTop() { return Spot{0, 1920 - 420}.py(); }
    static int ColumnsBottom() { return Spot{0, 280}.py(); }
    static int ColumnX(int column) { return kWidth * (2 * column + 1) / 20; }
    // The lowest row of a column's last card: the cards overlap down from the top, so the first
    // stretch of bare table below them ends the column (snow falling on the table lies apart).
    static int ColumnEnd(const Image& shot, int column) {
        constexpr int kGap = 6;
        const int x = ColumnX(column);
        int bare = 0;
        for (int y = ColumnsTop(); y < ColumnsBottom(); ++y) {
            bare = IsTable(shot.Pixel(x, y)) ? bare + 1 : 0;
            if (bare == kGap) {
                return y - kGap;
            }
        }
        return ColumnsBottom();
    }
    // Pixels down the columns' middles that differ between two pictures: a card moved changes a
    // card's height of them, the falling snow a few.
    static int ColumnsChanged(const Image& a, const Image& b) {
        int changed = 0;
        for (int column = 0; column < 10; ++column) {
            for (int y = ColumnsTop(); y < ColumnsBottom(); ++y) {
                changed +=
                    Difference(a.Pixel(ColumnX(column), y), b.Pixel(ColumnX(column), y)) > 40;
            }
        }
        return changed;
    }
    // Taps the last card of a column, a little above its lower edge.
    void TapColumn(const Image& shot, int column) const {
        m_x->Tap(ColumnX(column), ColumnEnd(shot, column) - 10);
    }

    // The stored round, read without writing.
    std::optional<engine::Json> Save() const { return spider_app::StoredRound(m_data); }

    std::unique_ptr<XSession> m_x;
    fs::path m_data;
    pid_t m_game = 0;
};

TEST_F(SpiderWindowTest, ANewPlayerPlaysClosesTheWindowAndComesBackToTheSameRound) {
    Start();
    // The experience question over the table, its buttons on light paper.
    ASSERT_TRUE(WaitToSee("question", 40, [](const Image& shot) {
        const Rgba8 paper = shot.Pixel(60, Spot{0, 1170}.py());
        const Rgba8 often = shot.Pixel(kWidth / 2, Spot{0, 640}.py());
        return paper.r > 220 && paper.g > 210 && paper.b > 190 && often.r > 200 && often.b < 100;
    })) << "the experience question";
    Tap({540, 640});  // "Often"
    // Dealt: a card at the foot of every column, the bar in place.
    ASSERT_TRUE(WaitToSee("dealt", 30, [](const Image& shot) {
        for (int column = 0; column < 10; ++column) {
            if (IsTable(shot.Pixel(ColumnX(column), ColumnEnd(shot, column) - 4))) {
                return false;
            }
        }
        return !IsTable(shot.Pixel(kHintButton.px(), kHintButton.py()));
    })) << "the question answered by a tap, the deal dealt";
    const Image dealt = Settled("dealt_still");

    // Taps on the columns' last cards until one moves somewhere.
    int moved = -1;
    Image beforeTap;
    Image afterTap;
    for (int column = 0; column < 10 && moved < 0; ++column) {
        beforeTap = Settled("before_tap_" + std::to_string(column));
        TapColumn(beforeTap, column);
        afterTap = Settled("after_tap_" + std::to_string(column));
        if (ColumnEnd(afterTap, column) < ColumnEnd(beforeTap, column) - 4) {
            moved = column;
        }
    }
    ASSERT_GE(moved, 0) << "a tap moved a card";
    int target = -1;
    for (int column = 0; column < 10; ++column) {
        if (ColumnEnd(afterTap, column) > ColumnEnd(beforeTap, column) + 4) {
            target = column;
        }
    }
    ASSERT_GE(target, 0) << "the card went onto another column";

    // Undo takes it back; a drag makes the same move again.
    Tap(kUndoButton);
    const Image undone = Settled("undone");
    for (int column = 0; column < 10; ++column) {
        EXPECT_NEAR(ColumnEnd(undone, column), ColumnEnd(beforeTap, column), 2)
            << "undo: column " << column << " as before the tap";
    }
    m_x->Drag(ColumnX(moved), ColumnEnd(undone, moved) - 10, ColumnX(target),
              ColumnEnd(undone, target) + 10);
    const Image dragged = Settled("dragged");
    for (int column = 0; column < 10; ++column) {
        EXPECT_NEAR(ColumnEnd(dragged, column), ColumnEnd(afterTap, column), 2)
            << "the drag made the tap's move: column " << column;
    }

    // The stock deals a card onto every column.
    Tap(kStock);
    const Image drawn = Settled("stock_dealt");
    for (int column = 0; column < 10; ++column) {
        EXPECT_GT(ColumnEnd(drawn, column), ColumnEnd(dragged, column)) << "column " << column;
    }

    // The hint: its box over the table above the bar, dark with white text.
    Tap(kHintButton);
    const auto hinted = WaitToSee("hint", 3, [&](const Image& shot) {
        return Difference(shot.Pixel(kHintBoxLeft.px() + 4, kHintBoxLeft.py()),
                          drawn.Pixel(kHintBoxLeft.px() + 4, kHintBoxLeft.py())) > 30 &&
               WhiteIn(shot, kHintBoxMiddle, 200, 70) > 40;
    });
    EXPECT_TRUE(hinted.has_value()) << "the hint box is drawn in the window";
    // The sequence ends by itself: the box goes, the table is lit again.
    EXPECT_TRUE(WaitToSee("hint_gone", 20, [&](const Image& shot) {
        return Difference(shot.Pixel(kHintBoxLeft.px() + 4, kHintBoxLeft.py()),
                          drawn.Pixel(kHintBoxLeft.px() + 4, kHintBoxLeft.py())) < 30 &&
               ColumnsChanged(shot, drawn) < kSnow;
    }));
    Settled("hint_over");
    const Image hintOver = WithoutSnow(kHeight);

    // Settings open over the table and close again.
    Tap(kSettingsButton);
    EXPECT_TRUE(WaitToSee("settings", 3, [](const Image& shot) {
        const Rgba8 paper = shot.Pixel(Spot{200, 520}.px(), Spot{200, 520}.py());
        return paper.r > 220 && paper.g > 210 && paper.b > 190;
    })) << "the settings' paper";
    Tap(kSettingsClose);
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        closed = ColumnsChanged(WithoutSnow(kHeight), hintOver) < kSnow;
    }
    Shot("settings_closed");
    EXPECT_TRUE(closed) << "the table again";
    const Image last = Settled("last");
    const Image lastStatus = WithoutSnow(kStatusBottom);

    // The window manager's close request ends the game, which keeps the round.
    m_x->RequestClose();
    ASSERT_EQ(WaitForExit(20), 0) << "a clean exit on the close request";
    const auto saved = Save();
    ASSERT_TRUE(saved.has_value() && saved->contains("m_defaultDatas")) << "the round is saved";

    // The second start shows the same round: the same deal, moves and score.
    Start();
    const auto resumed = WaitToSee(
        "resumed", 40, [&](const Image& shot) { return ColumnsChanged(shot, last) < kSnow; });
    EXPECT_TRUE(resumed.has_value()) << "the columns as they were left";
    ASSERT_TRUE(resumed.has_value());
    // The status bar's moves and score, left of its clock, with the snow that drifts over it
    // taken out of both pictures.
    int statusChanged = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        statusChanged = ChangedPixels(WithoutSnow(kStatusBottom), lastStatus, 0, 4, kWidth / 2, 32);
        if (statusChanged < 20) {
            break;
        }
    }
    EXPECT_LT(statusChanged, 20) << "the same moves and score in the status bar";
    m_x->RequestClose();
    ASSERT_EQ(WaitForExit(20), 0);
    const auto again = Save();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ((*again)["m_defaultDatas"], (*saved)["m_defaultDatas"]) << "the same deal";
}

}  // namespace
