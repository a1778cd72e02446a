/*
 * Shows one month of the challenge calendar as a grid of cells and lets the player switch between
 * this month and the previous one. SetUp creates the cells once; ReloadData then points them at
 * the records of the month asked for, and is the path both month buttons take. A tap comes back
 * through SelectCell, which changes the selection in the record and redraws. Other parts of the
 * screen learn of changes through events.
 */
#include "progression/challenge/daily_challenge_grid.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/sound/sfx_mgr.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "framework/event_system.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/widgets/ui_parts.h"
#include "progression/challenge/task_daily_challenge.h"

namespace {

using ChallengeRecords::Date;

int YearOf(Date date) {
    return static_cast<int>(date.year());
}

int MonthOf(Date date) {
    return static_cast<int>(static_cast<unsigned>(date.month()));
}

using Vorn::SetShown;

}  // namespace

// Meant to run once, as each call would add listeners and cells again. The buttons are connected
// even if there is no task, but then no cells are made.
void DailyChallengeGrid::SetUp() {
    if (engine::Button* left = m_buttonL.get()) {
        left->onClick().AddListener(this, &DailyChallengeGrid::ShowPreviousMonth);
    }
    if (engine::Button* right = m_buttonR.get()) {
        right->onClick().AddListener(this, &DailyChallengeGrid::ShowCurrentMonth);
    }
    TaskDailyChallenge* task = TaskDailyChallenge::S();
    if (task == nullptr) {
        return;
    }
    const Date today = TaskDailyChallenge::Today();
    const int todayNumber = static_cast<int>(static_cast<unsigned>(today.day()));
    // Starting from today means the current month is shown when the loop below picks no other.
    Date open = today;
    for (const auto& [key, record] : task->monthlyRecords()) {
        for (const ChallengeRecords::DailyRecord* day : record->dailyRecords) {
            if (!day->isDone() &&
                static_cast<int>(static_cast<unsigned>(day->day.day())) <= todayNumber) {
                open = record->monthDay;
            }
        }
    }

    // The larger of the two months decides the number of cells, so switching months never has to
    // create more. With 35 and 42 cells, 42 are made and the smaller month leaves 7 empty.
    std::size_t cells = 0;
    for (const Date month : {ChallengeRecords::LastOfPreviousMonth(today), today}) {
        if (const auto record = task->FindMonthlyRecord(YearOf(month), MonthOf(month))) {
            cells = std::max(cells, record->alldailyRecords.size());
        }
    }
    m_maxCellNums = static_cast<int>(cells);
    engine::GameObject* prototype = m_goCell.get();
    engine::GridLayoutGroup* grid = m_goGrid.get();
    if (prototype != nullptr && grid != nullptr) {
        for (int i = 0; i < m_maxCellNums; ++i) {
            engine::GameObject* copy = engine::Instantiate(*prototype, grid->transform());
            copy->SetActive(true);
            copy->SetName("Cell" + std::to_string(i));
            ChallengeCell* cell = copy->GetComponent<ChallengeCell>();
            if (cell != nullptr) {
                // The cell reports the index that ReloadData gives it, which is its position in
                // challengeCells.
                cell->selectCell = [this](int index) { SelectCell(index); };
                challengeCells.emplace_back(cell);
            }
        }
    }
    ReloadData(YearOf(open), MonthOf(open));
}

// Shows the given month, or logs a warning and keeps the present one if it has no record.
void DailyChallengeGrid::ReloadData(int year, int month) {
    TaskDailyChallenge* task = TaskDailyChallenge::S();
    auto record = task != nullptr ? task->FindMonthlyRecord(year, month) : nullptr;
    if (!record) {
        DebugUtil::Warning("!TaskDailyChallenge.S.monthlyRecords.ContainsKey(month) month = " +
                           std::to_string(month));
        return;
    }
    // Set before the event goes out, so a listener that looks at the grid finds the new month.
    monthlyRecord = record;
    Vorn::EventSystem::S().Send(UICommonMessage::RefreshMonthUIDailyChallenge, {year, month});

    const Date today = TaskDailyChallenge::Today();
    const Date previous = ChallengeRecords::LastOfPreviousMonth(today);
    // The year is compared as well, because in January the previous month belongs to the year
    // before.
    const bool isCurrent = year == YearOf(today) && month == MonthOf(today);
    const bool isPrevious = year == YearOf(previous) && month == MonthOf(previous);
    // Only the button leading to the other month is shown: left on the current month, right on the
    // previous one.
    SetShown(m_buttonL, isCurrent);
    SetShown(m_buttonR, isPrevious);

    if (engine::Text* title = m_monthly.get()) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d - %02d", year, month);
        title->SetText(text);
    }
    const int rows = static_cast<int>(record->alldailyRecords.size() / 7);
    if (engine::GridLayoutGroup* grid = m_goGrid.get()) {
        // More rows get less vertical space: 4 rows give 45, 5 give 30 and 6 give 15.
        grid->SetSpacing({25, static_cast<float>(105 - 15 * rows)});
    }
    for (std::size_t i = 0; i < challengeCells.size(); ++i) {
        if (ChallengeCell* cell = challengeCells[i].get()) {
            // Cells beyond the month's last one get a null record and are drawn empty.
            cell->CellIndex(static_cast<int>(i), i < record->alldailyRecords.size()
                                                     ? record->alldailyRecords[i].get()
                                                     : nullptr);
        }
    }
    // Sent last, when the cells already show the new month.
    Vorn::EventSystem::S().Send(UICommonMessage::RefreshUIDailyChallenge);
}

void DailyChallengeGrid::SelectCell(int index) {
    if (!monthlyRecord) {
        return;
    }
    // Turns a grid position into a day by taking off the leading blanks: with 3 blanks, index 3 is
    // day 1, while index 2 gives 0 and is ignored. Blanks after the last day fail the upper bound.
    const int day = index + 1 - monthlyRecord->firstWeekNoneDay;
    if (day < 1 || day > static_cast<int>(monthlyRecord->dailyRecords.size())) {
        return;
    }
    monthlyRecord->selectedDay(day);
    // The old and the new selection both change their look, so every cell with a record is redrawn
    // with the index and record it already has. This happens even if the record refused the day.
    for (const auto& ref : challengeCells) {
        ChallengeCell* cell = ref.get();
        if (cell != nullptr && cell->record() != nullptr) {
            cell->CellIndex(cell->selectIndex(), cell->record());
        }
    }
    Vorn::EventSystem::S().Send(UICommonMessage::RefreshUIDailyChallenge);
}

void DailyChallengeGrid::ShowPreviousMonth() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Counted from today and not from the month on show, so repeated calls never go further back
    // than one month.
    const Date previous = ChallengeRecords::LastOfPreviousMonth(TaskDailyChallenge::Today());
    ReloadData(YearOf(previous), MonthOf(previous));
}

void DailyChallengeGrid::ShowCurrentMonth() {
    SFXMgr::S().Basic(BasicSound::Tap);
    const Date today = TaskDailyChallenge::Today();
    ReloadData(YearOf(today), MonthOf(today));
}

void DailyChallengeGrid::Describe(engine::TypeBuilder& type) {
    // The cell list and the month on show are left out, as SetUp and ReloadData fill them at run
    // time.
    type.Field("m_goCell", &DailyChallengeGrid::m_goCell)
        .Field("m_monthly", &DailyChallengeGrid::m_monthly)
        .Field("m_goGrid", &DailyChallengeGrid::m_goGrid)
        .Field("m_buttonL", &DailyChallengeGrid::m_buttonL)
        .Field("m_buttonR", &DailyChallengeGrid::m_buttonR)
        .Method("ShowPreviousMonth", &DailyChallengeGrid::ShowPreviousMonth)
        .Method("ShowCurrentMonth", &DailyChallengeGrid::ShowCurrentMonth);
}
