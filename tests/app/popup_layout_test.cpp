/*
 * Opens each popup of a running round at several screen sizes and checks, from the panel's world
 * corners and from drawn pixels, that it is scaled with the canvas and lies whole on the screen.
 * RoundPopups supplies the popups as closures, so both tests put every popup through the same
 * open, step, measure and close sequence. One test resizes before opening, the other while the
 * popup is open. A table must be dealt first, a UiSystem must live through the test, and frames
 * must be stepped after each change before anything is measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/dialogs/shuffle_dialog.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// One popup of the round: how to open it, find it and close it.
struct Popup {
    std::string name;
    std::function<void()> open;
    // Gives null while the popup is not open; the first test relies on that to prove that closing
    // worked.
    std::function<engine::GameObject*()> find;
    std::function<void()> close;
};

std::vector<Popup> RoundPopups() {
    // The name is captured by value, so the closures stay valid after RoundPopups has returned.
    const auto dialog = [](UIDialogName name) {
        return [name] { return UIMgr::S().GetOpenedUIDialogByName(name); };
    };
    const auto notification = [](UINotificationName name) {
        return [name] { return UIMgr::S().GetOpenedUINotificationByName(name); };
    };
    return {
        {"magic_wand", [] { MagicWandDialog::Show(false, [](bool) {}); },
         dialog(UIDialogName::MagicWandDialog),
         [] { UIMgr::S().CloseUIDialog(UIDialogName::MagicWandDialog); }},
        {"shuffle", [] { ShuffleDialog::Show([] {}); }, dialog(UIDialogName::ShuffleDialog),
         [] { UIMgr::S().CloseUIDialog(UIDialogName::ShuffleDialog); }},
        {"auto_complete", [] { AutoCompleteNotification::Show([](bool) {}); },
         notification(UINotificationName::AutoCompleteNotification),
         [] { AutoCompleteNotification::Hide(false); }},
        {"game_over", [] { GameOverNotification::Show([](GameOverNotification::SpiderType) {}); },
         notification(UINotificationName::GameOverNotification),
         [] { GameOverNotification::Hide(false); }},
    };
}

class PopupLayoutTest : public GameStartTest {
protected:
    // The screen changes shape as a player's window does, with no one asking for a check.
    void Resize(int width, int height) {
        // Screen and renderer must get the same size: ExpectFits compares world corners with the
        // picture's width and height and reads pixels at those corners.
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        Step(kFrame, 3);
    }
    // The popup's panel is drawn at the canvas's scale, whole on the screen, with its paper in
    // the middle; the screen is saved when asked.
    void ExpectFits(const Popup& popup, const std::string& shotName) {
        Step(kFrame, 2);
        engine::GameObject* open = popup.find();
        // A failed ASSERT leaves ExpectFits only, so the calling test still closes the popup and
        // goes on to the next.
        ASSERT_NE(open, nullptr);
        const auto* panel = static_cast<engine::RectTransform*>(open->transform()->Find("Panel"));
        ASSERT_NE(panel, nullptr);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + shotName + ".png");
        }
        const float scale = UIMgr::S().uiCanvas->scaleFactor();
        const auto corners = panel->GetWorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right. A panel 600 units wide that
        // spans 300 pixels gives 0.5, which must match the canvas's scale factor within 0.01.
        EXPECT_NEAR((corners[2].x - corners[0].x) / panel->rect().width, scale, 0.01f)
            << "scaled like the canvas";
        EXPECT_NEAR((corners[2].y - corners[0].y) / panel->rect().height, scale, 0.01f);
        EXPECT_GE(corners[0].x, 0);
        EXPECT_GE(corners[0].y, 0);
        EXPECT_LE(corners[2].x, static_cast<float>(shot.width()));
        EXPECT_LE(corners[2].y, static_cast<float>(shot.height()));
        const int x = static_cast<int>((corners[0].x + corners[2].x) / 2);
        // World y counts up from the bottom and picture rows count down from the top. With a
        // picture 960 high and the panel's foot at y 200, the sample 20 pixels above the foot is
        // row 960 - 1 - 220 = 739.
        const auto paper = shot.Pixel(x, shot.height() - 1 - static_cast<int>(corners[0].y + 20));
        EXPECT_GT(paper.r, 180) << "the panel's paper near its foot";
        EXPECT_GT(paper.g, 150);
        // Beyond the panel the table shows, darkened by the shade or not.
        const auto table =
            shot.Pixel(std::max(2, static_cast<int>(corners[0].x) - 12), shot.height() / 2);
        EXPECT_LT(table.r + table.b, table.g * 2 + 40) << "the green table beside the panel";
    }
};

TEST_F(PopupLayoutTest, EveryPopupOfTheRoundFitsAndIsScaledLikeTheCanvasInEverySize) {
    BootToDealtTable();
    // A local, so it is destroyed before the fixture's teardown runs.
    engine::UiSystem ui(engine(), &m_renderer);
    // The last two sizes are the first two doubled and swapped, so each shape is checked at two
    // scales.
    for (const auto& [width, height] :
         {std::pair{540, 960}, std::pair{960, 540}, std::pair{1920, 1080}, std::pair{1080, 1920}}) {
        Resize(width, height);
        for (const Popup& popup : RoundPopups()) {
            SCOPED_TRACE(popup.name + " " + std::to_string(width) + "x" + std::to_string(height));
            popup.open();
            ExpectFits(popup,
                       popup.name + "_" + std::to_string(width) + "x" + std::to_string(height));
            popup.close();
            Step(kFrame, 2);
            EXPECT_EQ(popup.find(), nullptr);
        }
    }
}

TEST_F(PopupLayoutTest, APopupOpenWhileTheScreenTurnsFollowsTheCanvas) {
    BootToDealtTable();
    engine::UiSystem ui(engine(), &m_renderer);
    for (const Popup& popup : RoundPopups()) {
        SCOPED_TRACE(popup.name);
        // The previous popup left the screen in landscape, so each one needs the portrait size set
        // again before it opens.
        Resize(540, 960);
        popup.open();
        Step(kFrame, 2);
        // Resize only sets the sizes and steps frames, so the open popup has to follow the new
        // shape by itself.
        Resize(960, 540);
        ExpectFits(popup, popup.name + "_turned");
        popup.close();
        Step(kFrame, 2);
    }
}

}  // namespace
}  // namespace spider_app
