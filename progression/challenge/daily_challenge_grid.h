#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "progression/challenge/challenge_cell.h"
#include "progression/challenge/challenge_records.h"

// The month grid of the calendar: one loaded month at a time, the previous and the current one
// reached by the two switches. Showing a month or tapping a day changes what is shown and
// selected, never what is stored.
class DailyChallengeGrid : public engine::Component {
public:
    // The cell template (an inactive child).
    engine::Ref<engine::GameObject> m_goCell;
    // "yyyy - MM"
    engine::Ref<engine::Text> m_monthly;
    engine::Ref<engine::GridLayoutGroup> m_goGrid;
    // Previous month and current month; either may be absent.
    engine::Ref<engine::Button> m_buttonL;
    engine::Ref<engine::Button> m_buttonR;

    std::shared_ptr<ChallengeRecords::MonthlyRecord> monthlyRecord;
    std::vector<engine::Ref<ChallengeCell>> challengeCells;
    int m_maxCellNums = 0;

    // Wires the switches, creates the cells and opens the month with the latest unwon open
    // day (else the current month). Run by the dialog once it listens for the redraw.
    void SetUp();
    // Shows the loaded month of that year and month; a month that is not loaded is logged
    // and the grid keeps the month it shows.
    void ReloadData(int year, int month);
    // A tap on the cell of that index.
    void SelectCell(int index);
    void ShowPreviousMonth();
    void ShowCurrentMonth();

    static void Describe(engine::TypeBuilder& type);
};
