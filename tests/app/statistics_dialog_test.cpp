/*
 * Checks the statistics dialog at two levels: the cells it computes from the records, and the
 * dialog itself, driven by taps and keys in a booted game. The fixture boots to a dealt table and
 * fills the shared DataMgr records, which both levels read. Cell tests look values up by group and
 * label without opening the dialog. Dialog tests open it, step frames so the interface catches up,
 * then read the texts of the active rows. A change to records or flags therefore has to come
 * before the dialog is shown, unless the dialog makes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/record.h"
#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "shell/home/setting_dialog.h"
#include "shell/home/statistics_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using Cell = StatisticsDialog::CellInfo;
using Texts = std::pair<std::string, std::string>;

// The statistics over a booted game: one suit with a win and two give-ups, one never played.
class StatisticsDialogTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        BootToDealtTable();
        Record& record = DataMgr::S().record();
        // Reset comes after the boot, so nothing that booting left in the records can alter the
        // exact counts the tests expect.
        record.Reset();
        // A win of 620 points in 140 moves and 7500 seconds, which the rows show as 125:00. With
        // the two losses below, it gives one win in three plays, or 33%.
        record.AddNewRecord(true, 1, 620, 140, 7500);
        record.AddNewRecord(false, 1, 0, Record::kNone, Record::kNone);
        record.AddNewRecord(false, 1, 0, Record::kNone, Record::kNone);
        // A player who has seen the statistics before: no first-view roll.
        DataMgr::S().gameInfo().bStaticsRoll(false);
    }
    // info2 (and info3) of the row labelled `label` in the given suit's group.
    static std::pair<std::string, std::string> Row(const std::vector<Cell>& rows, int suit,
                                                   const std::string& label) {
        // Titles carry no suit number here, so a group is known by its position: the first title
        // raises this to 0, the second to 1. Rows ahead of the first title stay at -1 and match no
        // suit.
        int group = -1;
        for (const Cell& row : rows) {
            if (row.cellType == StatisticsDialog::CellType::GroupTitle) {
                ++group;
            } else if (group == suit && row.info1 == label) {
                // An absent value reads "(none)" and an absent row "(missing)", so a failed
                // comparison tells the two apart.
                return {row.info2.value_or("(none)"), row.info3.value_or("(none)")};
            }
        }
        return {"(missing)", "(missing)"};
    }
    static engine::GameObject* Dialog() {
        return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::StatisticsDialog);
    }
    static StatisticsDialog* Open() {
        // Fetched anew on each call, so a caller never holds on to a dialog that has closed. The
        // result is null while none is open.
        engine::GameObject* dialog = Dialog();
        return dialog ? dialog->GetComponent<StatisticsDialog>() : nullptr;
    }
    // The texts of the rows the table shows.
    static std::vector<std::string> ShownTexts() {
        // The dialog must be open, as its transform is used unchecked; a missing content node just
        // gives an empty list.
        std::vector<std::string> texts;
        engine::Transform* content = Dialog()->transform()->Find("Panel/List/Content");
        for (int i = 0; content && i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            // Inactive rows may still hold text, which must not count as shown.
            if (!row->activeSelf()) {
                continue;
            }
            for (auto* text : row->GetComponentsInChildren<engine::Text>()) {
                texts.push_back(text->text());
            }
        }
        return texts;
    }
    static bool Shows(const std::string& text) {
        const std::vector<std::string> texts = ShownTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(StatisticsDialogTest, TheRowsShowEachSuitsRecords) {
    Record& record = DataMgr::S().record();
    const std::vector<Cell> overview = StatisticsDialog::OverviewCells(record);
    EXPECT_EQ(Row(overview, 1, "Games Won").first, "1");
    EXPECT_EQ(Row(overview, 1, "Games Completed").first, "3");
    EXPECT_EQ(Row(overview, 1, "Win Rate").first, "33%");
    EXPECT_EQ(Row(overview, 1, "Best Score").first, "620");
    EXPECT_EQ(Row(overview, 1, "Fewest Moves").first, "140");
    EXPECT_EQ(Row(overview, 1, "Shortest Time").first, "125:00");
    EXPECT_EQ(Row(overview, 1, "Total Time").first, "125:00");
    for (const char* label : {"Win Rate", "Best Score", "Fewest Moves", "Shortest Time"}) {
        EXPECT_EQ(Row(overview, 0, label).first, "-") << label << " of a suit never played";
    }
    EXPECT_EQ(Row(overview, 0, "Total Time").first, "00:00");

    const std::vector<Cell> today = StatisticsDialog::DailyCells(record);
    // The 48 cells include the group titles, which Row needs to find its group.
    EXPECT_EQ(today.size(), 4u * 12u);
    EXPECT_EQ(Row(today, 1, "Score"), Texts("-", "620"))
        << "the last round was lost; today's best stays";
    EXPECT_EQ(Row(today, 1, "Time"), Texts("-", "125:00"));
    EXPECT_EQ(Row(today, 1, "Win Rate").first, "33%");

    struct Rate {
        int wins;
        int plays;
        const char* text;
    };
    // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows as 66%. No plays gives a dash
    // instead of a division by zero.
    for (const Rate r : {Rate{2, 3, "66%"}, Rate{0, 0, "-"}, Rate{7, 7, "100%"}}) {
        EXPECT_EQ(StatisticsDialog::RateText(r.wins, r.plays), r.text);
    }
}

TEST_F(StatisticsDialogTest, OpensFromTheSettingsSwitchesPagesResetsAndClosesByItsButton) {
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    engine::GameObject* settings = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog);
    ASSERT_NE(settings, nullptr);
    engine::GameObject* row =
        settings->transform()->Find("Panel/List/Content/Statistics")->gameObject();
    ScrollIntoView(row);
    Tap(row, 3);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shows("Last")) << "today's page first";
    EXPECT_TRUE(Shows("2 Suits"));

    Tap(Dialog()->transform()->Find("Panel/Tabs/Overview")->gameObject(), 3);
    EXPECT_EQ(Open()->m_nShowPageIndex, 1);
    EXPECT_TRUE(Shows("Fewest Moves"));
    EXPECT_TRUE(Shows("33%"));

    // Reset only opens an alert; the records are cleared once its Done button is tapped.
    Tap(Dialog()->transform()->Find("Panel/Reset")->gameObject(), 2);
    engine::GameObject* alert = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert);
    ASSERT_NE(alert, nullptr);
    Tap(alert->transform()->Find("Panel/Done")->gameObject(), 1);
    Step(kFrame, 3);
    EXPECT_EQ(DataMgr::S().record().GetTotalRecord(true, 1).playCount, 0);
    // The 33% came from one win in three plays, so its absence shows that the rows were rebuilt
    // and not just the data cleared.
    EXPECT_FALSE(Shows("33%")) << "the page shows the cleared records";
    EXPECT_EQ(Open()->m_nShowPageIndex, 1) << "the page survives the reset";

    Tap(Dialog()->transform()->Find("Panel/Close")->gameObject(), 2);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog), nullptr);
}

TEST_F(StatisticsDialogTest, TheFirstViewRollsFromTheBottomUpOncePerInstall) {
    // Undoes the fixture's setting, and must precede Show for the roll to happen.
    DataMgr::S().gameInfo().bStaticsRoll(true);
    StatisticsDialog::Show();
    Step(kFrame, 3);
    engine::ScrollRect* scroll = Open()->m_tableView->ScrollRect();
    ASSERT_NE(scroll, nullptr);
    // Position 0 is the bottom of the list and 1 the top.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4) << "it starts at the bottom";
    EXPECT_FALSE(Shows(Loc::Get("1 Suit"))) << "the first group is out of sight";
    EXPECT_FALSE(DataMgr::S().gameInfo().bStaticsRoll()) << "once per install";
    // With the 3 steps above this makes 18 frames; at 1/30 s each they would already fill the 0.6
    // s.
    Step(kFrame, 15);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4) << "it waits 0.6 s";
    ASSERT_TRUE(RunUntil([&] { return scroll->verticalNormalizedPosition() >= 1 - 1e-4; }, 1));
    Step(kFrame, 2);
    EXPECT_TRUE(Shows(Loc::Get("1 Suit"))) << "up at the first group";

    host().PressKey(engine::KeyCode::Escape);
    // The first dialog has to be gone before the second Show, or the check below could read the
    // old list, already rolled to the top.
    ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 2));
    StatisticsDialog::Show();
    Step(kFrame, 3);
    EXPECT_NEAR(Open()->m_tableView->ScrollRect()->verticalNormalizedPosition(), 1, 1e-4)
        << "the second view opens at the top";
}

TEST_F(StatisticsDialogTest, IsDrawnInBothOrientations) {
    StatisticsDialog::Show();
    InBothOrientations("statistics", [&](const engine::render::Image& shot, int width, int height) {
        // The point is taken from the picture's own size, so one check serves both orientations.
        const auto list = shot.Pixel(width / 2 + 10, height / 2);
        EXPECT_GT(list.r, 180) << "the list's paper";
        EXPECT_FALSE(ShownTexts().empty()) << "rows are placed";
    });
    host().PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 2)) << "the back key closes it";
}

}  // namespace
}  // namespace spider_app
