// The hint as a player meets it: a tap on the bar's hint button, the box above the bar with its
// text, the hinted cards gliding over the dimmed table, and the idle hint's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cards/spider/round.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/pile_ui.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "shell/bars/game_control_bar.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using CardGame::Spider::SpiderRegion;
using CardGame::Spider::SpiderTableCanvas;
using CardGame::Spider::UserSolutionType;
using engine::render::Image;
using engine::render::Rgba8;

// A rectangle of screen pixels, origin top left.
struct PixelBox {
    // x0 and y0 are the first column and row inside, x1 and y1 the ones just past the end, which
    // is how WhitePixels walks them. A default box is empty, so loops over it do nothing.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int midX() const { return (x0 + x1) / 2; }
    int midY() const { return (y0 + y1) / 2; }
};

// World corners count y upward from the bottom of the screen while a PixelBox counts downward, so
// the highest y becomes the top row. On a screen 960 high, corners from y 100 to 200 give y0 = 760
// and y1 = 860. A part without a RectTransform fails the test and yields an empty box instead of
// crashing.
PixelBox BoxOf(const engine::Transform* part) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(part);
    EXPECT_NE(rect, nullptr);
    if (rect == nullptr) {
        return {};
    }
    const auto corners = rect->GetWorldCorners();
    const int height = engine::Screen::height();
    // The extremes are taken over all four corners, so a turned or mirrored part still gets the
    // upright box that encloses it.
    float minX = corners[0].x;
    float maxX = minX;
    float minY = corners[0].y;
    float maxY = minY;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {static_cast<int>(minX), height - static_cast<int>(maxY), static_cast<int>(maxX),
            height - static_cast<int>(minY)};
}

int Brightness(Rgba8 p) {
    return (p.r + p.g + p.b) / 3;
}

// Pixels inside the box (shrunk by `inset`) that are nearly white.
int WhitePixels(const Image& shot, const PixelBox& box, int inset = 0) {
    // Each comparison adds 0 or 1. An inset of half the box or more leaves no pixels, and the
    // count stays 0.
    int white = 0;
    for (int y = box.y0 + inset; y < box.y1 - inset; ++y) {
        for (int x = box.x0 + inset; x < box.x1 - inset; ++x) {
            const Rgba8 p = shot.Pixel(x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    }
    return white;
}

// Boots a table that lies idle, then offers taps in screen coordinates and lookups of the bar, the
// table and the hint's card copies. The lookups go through the singletons on each call, so nothing
// is held from one page to the next.
class HintScreenTest : public GameStartTest {
protected:
    // The guide flags are set before the boot, so the table comes up with both guides already
    // counted as passed. The wait ends when the bar's container rests at y 0; the tests measure
    // and tap positions on the bar, which would be wrong while it still slides.
    void BootToIdleTable() {
        GameMgr::FirstStepGuidePassed(true);
        GameMgr::FirstLevelGuidePassed(true);
        BootToDealtTable();
        ASSERT_TRUE(RunUntil(
            [] {
                const auto* bar = Bar();
                return bar != nullptr && bar->m_rtContainerP->anchoredPosition().y == 0;
            },
            8))
            << "the bar slides in after the deal";
    }
    // Null until a page exists, which lets the boot's wait poll it safely from the first frame.
    static GameControlBar* Bar() {
        return GamePage::S() != nullptr ? GamePage::S()->m_gameControlBar.get() : nullptr;
    }
    static SpiderTableCanvas* Table() { return GameMgr::S()->playingTableUI.get(); }
    // The Hint pile can hold empty or inactive entries, so only copies active in the hierarchy
    // count. An empty result means that no hinted cards show at the moment.
    static std::vector<CardGame::CardUI*> Ghosts() {
        std::vector<CardGame::CardUI*> shown;
        for (const auto& ghost : Table()->GetPileUI(SpiderRegion::Type::Hint, 0)->cardUIs()) {
            if (ghost != nullptr && ghost->gameObject()->activeInHierarchy()) {
                shown.push_back(ghost.get());
            }
        }
        return shown;
    }
    // The engine's screen and the renderer must get the same size before the orientation check,
    // which then works on the new shape. The three frames let the layout follow before anything is
    // measured.
    void TurnTo(int width, int height) {
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 3);
    }
    // A finger down and up at the centre of what `part` draws, both before the next frame, as a
    // quick tap (or a touchpad's) comes.
    void QuickTap(engine::Vector2 at) {
        host().PointerDown(at);
        host().PointerUp(at);
    }
    void QuickTapOn(const engine::Transform* part) {
        const PixelBox box = BoxOf(part);
        // The box counts rows from the top and the pointer counts from the bottom, so y is flipped
        // back: row 810 of 960 becomes a touch at y 150.
        QuickTap({static_cast<float>(box.midX()),
                  static_cast<float>(engine::Screen::height() - box.midY())});
    }
    // A point of the table where nothing lies, just above the bar's left end.
    static engine::Vector2 EmptyTable() {
        // The point lies 12 pixels right of the bar's left edge and 12 above its top. With the
        // bar's top at row 800 of 960, the touch lands at y 960 - 800 + 12 = 172.
        const PixelBox bar = BoxOf(Bar()->m_rtContainerP.get());
        return {static_cast<float>(bar.x0 + 12),
                static_cast<float>(engine::Screen::height() - bar.y0 + 12)};
    }
    const Image& Shot(engine::UiSystem& ui, const std::string& name) {
        return RenderShot(ui, name, engine::Screen::width(), engine::Screen::height());
    }
};

// Runs in portrait and then landscape on the same table. Each pass takes a picture without the
// hint, taps, and follows the bar's move counter from hint to hint, comparing pictures for those
// hints that move cards.
TEST_F(HintScreenTest, ATapOnHintShowsTheBoxAndEveryHintedMoveGliding) {
    BootToIdleTable();
    engine::UiSystem ui(engine(), nullptr);
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        TurnTo(width, height);
        // Kept as a copy and not as a reference, so the later pictures cannot alter this baseline.
        const Image before = Shot(ui, "hint_" + size + "_before");
        // The round's own list, read before the tap, says how many steps to expect and of which
        // kind. With three hints the bar must read "Move : 1/3", then "Move : 2/3" and "Move :
        // 3/3".
        const auto hints = PlayingRound()->HintMoves();
        ASSERT_FALSE(hints.empty()) << "a fresh deal has moves";
        const int count = static_cast<int>(hints.size());

        QuickTapOn(Bar()->m_buttonHint->transform());
        Step(kFrame, 2);
        engine::GameObject* box = Bar()->m_goHintStep.get();
        ASSERT_TRUE(box->activeInHierarchy()) << "the tap started the hint sequence";
        for (int step = 0; step < count; ++step) {
            SCOPED_TRACE("move " + std::to_string(step + 1));
            // The sequence advances without further taps, so each step only waits for its label.
            // On a timeout the message prints the label that was there instead.
            ASSERT_TRUE(RunUntil(
                [&] {
                    return Bar()->m_textHint->text() ==
                           "Move : " + std::to_string(step + 1) + "/" + std::to_string(count);
                },
                2))
                << Bar()->m_textHint->text();
            // Only a hint that moves cards has copies to look at; for the other kinds the label is
            // the whole check.
            if (hints[static_cast<size_t>(step)]->solutionType != UserSolutionType::MoveCards) {
                continue;
            }
            ASSERT_FALSE(Ghosts().empty()) << "copies of the hinted cards";
            const PixelBox start = BoxOf(Ghosts().front()->transform());
            Step(kFrame, 12);  // halfway along the glide
            ASSERT_FALSE(Ghosts().empty());
            // The copies are fetched again after the glide's frames, since the earlier list only
            // tells which were active then.
            const PixelBox middle = BoxOf(Ghosts().front()->transform());
            EXPECT_NE(std::pair(start.midX(), start.midY()),
                      std::pair(middle.midX(), middle.midY()))
                << "the copies travel";
            const Image& shot = Shot(ui, "hint_" + size + "_move" + std::to_string(step + 1));

            // The box: its dark strip where the table showed, and its white text.
            const PixelBox frame = BoxOf(box->transform());
            // The same pixel, 6 in from the box's left edge at half height, is read from both
            // pictures, so any difference comes from the hint.
            const Rgba8 strip = shot.Pixel(frame.x0 + 6, frame.midY());
            const Rgba8 table = before.Pixel(frame.x0 + 6, frame.midY());
            // Green is added to the brightness because a strip can be as bright as the table and
            // differ only in hue. A table pixel of 40, 120, 60 against a grey strip of 60, 60, 60
            // differs by 13 in brightness and 60 in green, 73 in all.
            EXPECT_GT(std::abs(Brightness(strip) - Brightness(table)) + std::abs(strip.g - table.g),
                      30)
                << "the box's strip is drawn over the table";
            EXPECT_GT(WhitePixels(shot, frame, 4), 150) << "the box's text";
            EXPECT_LT(WhitePixels(before, frame, 4), 40) << "no text there before the hint";

            // The travelling copy: a bright card face over the dimmed table.
            const PixelBox card = BoxOf(Ghosts().front()->transform());
            // At least an eighth of the copy's box must be nearly white: for a box of 60 by 84
            // pixels, more than 630.
            EXPECT_GT(WhitePixels(shot, card, 3), (card.x1 - card.x0) * (card.y1 - card.y0) / 8)
                << "the copy's face is drawn";
        }
        // The box must be gone before the copies are checked, and the table's animation must have
        // ended before the screen turns and the next baseline picture is taken.
        ASSERT_TRUE(RunUntil([&] { return !box->activeSelf(); }, 3)) << "the sequence ends";
        EXPECT_TRUE(Ghosts().empty());
        ASSERT_TRUE(RunUntil([] { return Table()->tableAnimation() == nullptr; }, 2));
    }
}

// Lets the table sit untouched until the frame appears, checks its outline in the picture and
// removes it with a touch, once for each orientation.
TEST_F(HintScreenTest, AnIdleTableFramesTheHintedRun) {
    BootToIdleTable();
    engine::UiSystem ui(engine(), nullptr);
    engine::GameObject* frame = Table()->autoHintFrame();
    // Steps of 0.1, ten to the second, stop 2 short of the first delay: a delay of 10 would give
    // 80 steps, or 8 seconds.
    Step(0.1, static_cast<int>(GameControlBar::kFirstAutoHintDelay - 2) * 10);
    EXPECT_FALSE(frame->activeSelf()) << "not before the delay";
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        TurnTo(width, height);
        ASSERT_TRUE(
            RunUntil([&] { return frame->activeSelf(); }, GameControlBar::kAutoHintPeriod + 3))
            << "the idle hint";
        Step(kFrame, 2);
        const Image& shot = Shot(ui, "auto_hint_" + size);
        // The outline is gold, along the frame's lower edge.
        const PixelBox box = BoxOf(frame->transform());
        int gold = 0;
        // The columns are clamped to the picture because the frame may reach past the screen's
        // sides. The rows cover a band of nine around the lower edge, so the outline is found
        // whether it lies just inside or just outside the box.
        for (int x = std::max(0, box.x0); x < std::min(width, box.x1); ++x) {
            for (int y = box.y1 - 4; y <= box.y1 + 4; ++y) {
                const Rgba8 p = shot.Pixel(x, y);
                gold += p.r > 200 && p.g > 160 && p.b < 120;
            }
        }
        // One unbroken row of outline is enough: a frame 100 pixels wide needs more than 50 gold
        // pixels, and a full row gives 100.
        EXPECT_GT(gold, (std::min(width, box.x1) - std::max(0, box.x0)) / 2)
            << "the gold outline is drawn";
        // A touch on the bare table takes the frame away.
        QuickTap(EmptyTable());
        Step(kFrame, 2);
        // With the frame hidden here, its return in the next orientation proves a new idle hint
        // and not one left over.
        EXPECT_FALSE(frame->activeSelf());
    }
}

}  // namespace
}  // namespace spider_app
