/*
 * Turns the stored game records into two lists of text rows, one for the day and one for all time,
 * and feeds the chosen list to a table view. Awake builds the lists and connects the table, Start
 * wires the buttons and tabs, and the table then asks for the row count, heights and cells. All
 * three answers come from the list in use, so a tab switch or a reset must replace that list
 * before reloading the table. The rows hold finished text, so a change in the records shows only
 * after the lists are built again.
 */
#include "shell/home/statistics_dialog.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/common_alert_dialog.h"
#include "shell/ui/ui_mgr.h"

// ---- rows ----

void StatisticCell::SetData(const std::optional<std::string>& str1,
                            const std::optional<std::string>& str2,
                            const std::optional<std::string>& str3) {
    // An absent value leaves the label's text untouched, which is different from an empty string,
    // which would clear it. Labels a template does not have are skipped.
    const auto write = [](engine::Text* text, const std::optional<std::string>& value) {
        if (text != nullptr && value) {
            text->SetText(*value);
        }
    };
    write(m_textInfo1.get(), str1);
    write(m_textInfo2.get(), str2);
    write(m_textInfo3.get(), str3);
}

void StatisticCell::Describe(engine::TypeBuilder& type) {
    UITableViewCell::Describe(type);
    type.Field("m_textInfo1", &StatisticCell::m_textInfo1)
        .Field("m_textInfo2", &StatisticCell::m_textInfo2)
        .Field("m_textInfo3", &StatisticCell::m_textInfo3)
        .Field("height", &StatisticCell::height);
}

namespace {

using Cell = StatisticsDialog::CellInfo;
using Type = StatisticsDialog::CellType;

std::string Number(int value) {
    return std::to_string(value);
}
// A score of 0 counts as no result yet and shows a dash, while moves and time use Record::kNone
// for that.
std::string ScoreText(int score) {
    return score == 0 ? "-" : Number(score);
}
std::string MovesText(int moves) {
    return moves == Record::kNone ? "-" : Number(moves);
}
std::string BestTimeText(int time) {
    return time == Record::kNone ? "-" : StatisticsDialog::TimeText(time);
}

// The titles double as localization keys. The index must lie in 0 to kModes - 1, which both list
// loops keep to.
const char* SuitTitle(int suit) {
    static const char* const kTitles[Record::kModes] = {"1 Suit", "2 Suit", "3 Suit", "4 Suit"};
    return kTitles[suit];
}

// Values left out stay absent rather than empty, so SetData does not write those labels.
Cell Row(Type type, std::optional<std::string> a = {}, std::optional<std::string> b = {},
         std::optional<std::string> c = {}) {
    return {type, std::move(a), std::move(b), std::move(c)};
}

}  // namespace

// No games gives a dash and avoids a division by zero. The fraction is cut, not rounded: 2 wins in
// 3 games is 66.67 and shows 66%, and 199 in 200 shows 99%, so 100% appears only when every game
// was won.
std::string StatisticsDialog::RateText(int winCount, int playCount) {
    if (playCount == 0) {
        return "-";
    }
    const float rate = static_cast<float>(winCount) / static_cast<float>(playCount) * 100.0F;
    return Number(static_cast<int>(rate)) + "%";
}

// Minutes are not split into hours: 65 s gives 01:05, and 3725 s gives 62:05. The width of two is
// a minimum, so 6000 s gives 100:00.
std::string StatisticsDialog::TimeText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Adds twelve rows for each suit count, in display order. The last round is set beside the best
// values of the total fetched with false, and the four plain rows below use that same total.
std::vector<Cell> StatisticsDialog::DailyCells(Record& record) {
    std::vector<Cell> rows;
    for (int suit = 0; suit < Record::kModes; ++suit) {
        const Record::RoundRecord& last = record.GetRoundRecord(suit);
        const Record::TotalRecord& today = record.GetTotalRecord(false, suit);
        rows.push_back(Row(Type::GroupTitle, Loc::Get(SuitTitle(suit))));
        rows.push_back(Row(Type::DivLine));
        // The heading row fills the first two labels, while the rows under it put their own name
        // first and the last and best values second and third.
        rows.push_back(Row(Type::CompareTitle, Loc::Get("Last"), Loc::Get("Best")));
        rows.push_back(Row(Type::CompareDetail, Loc::Get("Score"), ScoreText(last.score),
                           ScoreText(today.score)));
        rows.push_back(Row(Type::CompareDetail, Loc::Get("Moves"), MovesText(last.moves),
                           MovesText(today.moves)));
        rows.push_back(Row(Type::CompareDetail, Loc::Get("Time"), BestTimeText(last.time),
                           BestTimeText(today.time)));
        rows.push_back(Row(Type::DivLine));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Games Won"), Number(today.winCount)));
        rows.push_back(
            Row(Type::NormalDetail, Loc::Get("Games Completed"), Number(today.playCount)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Win Rate"),
                           RateText(today.winCount, today.playCount)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Total Time"), TimeText(today.totalTime)));
        rows.push_back(Row(Type::GroupInterval));
    }
    return rows;
}

// Adds ten rows for each suit count from the total fetched with true. There is no last round here,
// so the best values are plain name and value rows.
std::vector<Cell> StatisticsDialog::OverviewCells(Record& record) {
    std::vector<Cell> rows;
    for (int suit = 0; suit < Record::kModes; ++suit) {
        const Record::TotalRecord& all = record.GetTotalRecord(true, suit);
        rows.push_back(Row(Type::GroupTitle, Loc::Get(SuitTitle(suit))));
        rows.push_back(Row(Type::DivLine));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Games Won"), Number(all.winCount)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Games Completed"), Number(all.playCount)));
        rows.push_back(
            Row(Type::NormalDetail, Loc::Get("Win Rate"), RateText(all.winCount, all.playCount)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Best Score"), ScoreText(all.score)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Fewest Moves"), MovesText(all.moves)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Shortest Time"), BestTimeText(all.time)));
        rows.push_back(Row(Type::NormalDetail, Loc::Get("Total Time"), TimeText(all.totalTime)));
        rows.push_back(Row(Type::GroupInterval));
    }
    return rows;
}

// ---- the dialog ----

void StatisticsDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::StatisticsDialog);
}

void StatisticsDialog::BuildLists() {
    Record& record = DataMgr::S().record();
    m_dailyCellInfos = DailyCells(record);
    m_overviewCellInfos = OverviewCells(record);
    // The list in use is set again after both lists are rebuilt, so the page on show stays the
    // same with new values. Page 1 is the overview, and any other index gives the daily list.
    m_usingCellInfo = m_nShowPageIndex == 1 ? m_overviewCellInfos : m_dailyCellInfos;
}

void StatisticsDialog::Awake() {
    // The lists come first, so the table finds rows as soon as it has a data source to ask.
    BuildLists();
    if (UITableView* table = m_tableView.get()) {
        table->Datasource = this;
        table->Delegate = this;
    }
}

void StatisticsDialog::Start() {
    TAData::Event::Send(TAData::Event::function("statistics", "in"));
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &StatisticsDialog::OnClickClose);
    }
    if (engine::Button* reset = m_buttonReset.get()) {
        reset->onClick().AddListener(this, &StatisticsDialog::OnClickReset);
    }
    // Both tabs share one handler, which works out the page from the overview tab's state, so it
    // does not matter which of the two reported the change.
    for (engine::Toggle* tab : {m_toggleToday.get(), m_toggleOverview.get()}) {
        if (tab != nullptr) {
            tab->onValueChanged().AddListener([this](bool on) { OnTopToggleValueChanged(on); });
        }
    }
    if (engine::Text* day = m_textDay.get()) {
        // The local time is cut down to whole days so the calendar day can be read from it. The
        // 7th is shown as 07.
        const auto today = std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
        const unsigned dayOfMonth = static_cast<unsigned>(std::chrono::year_month_day{today}.day());
        char text[8];
        std::snprintf(text, sizeof text, "%02u", dayOfMonth);
        day->SetText(text);
    }
    StartCoroutine(FirstViewRoll());
}

// Once per install the table shows its length: from the bottom it scrolls up to the top.
engine::Routine StatisticsDialog::FirstViewRoll() {
    // Waiting one frame lets the table's first setup go by before its scroll position is touched.
    co_await engine::NextFrame{};
    GameInfo& info = DataMgr::S().gameInfo();
    const UITableView* table = m_tableView.get();
    engine::ScrollRect* scroll = table != nullptr ? table->ScrollRect() : nullptr;
    // The flag is cleared only once a scroll view is found, so an opening without one leaves the
    // roll for a later time.
    if (!info.bStaticsRoll() || scroll == nullptr) {
        co_return;
    }
    info.bStaticsRoll(false);
    scroll->SetVerticalNormalizedPosition(0);
    // The delay equals the duration, so the bottom rows stand still for kRollSeconds before the
    // equally long scroll begins.
    engine::TweenVerticalNormalizedPos(scroll, 1, kRollSeconds).SetDelay(kRollSeconds);
}

// On a switch from today to overview, the tab going off is ignored and the one going on gives
// index 1 against page 0, so the list changes once. A report for the page already shown ends
// before the sound and the reload.
void StatisticsDialog::OnTopToggleValueChanged(bool on) {
    if (!on) {
        return;
    }
    const engine::Toggle* overview = m_toggleOverview.get();
    const int index = overview != nullptr && overview->isOn() ? 1 : 0;
    if (index == m_nShowPageIndex) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    m_nShowPageIndex = index;
    m_usingCellInfo = index == 1 ? m_overviewCellInfos : m_dailyCellInfos;
    if (UITableView* table = m_tableView.get()) {
        table->ReloadData();
    }
}

void StatisticsDialog::OnClickReset() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Nothing is erased until the warning calls back. The order then matters: the record is reset,
    // the row text is rebuilt from it, and only then does the table reload.
    CommonAlertDialog::ShowWarning(Loc::Get("ResetInfo"), [this] {
        DataMgr::S().record().Reset();
        BuildLists();
        if (UITableView* table = m_tableView.get()) {
            table->ReloadData();
        }
    });
}

void StatisticsDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    TAData::Event::Send(TAData::Event::function("statistics", "out"));
    // The actual close is handed to the base dialog as a callback, so the base decides when it
    // runs.
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::StatisticsDialog); });
}

// Gives null for a template that is not set or a value outside the enum. HeightForIndex turns that
// into a height of 0.
StatisticCell* StatisticsDialog::TemplateOf(CellType type) const {
    switch (type) {
        case CellType::GroupTitle:
            return m_cellGroupTitle.get();
        case CellType::GroupInterval:
            return m_cellGroupInterval.get();
        case CellType::DivLine:
            return m_cellDivLine.get();
        case CellType::CompareTitle:
            return m_cellCompareTitle.get();
        case CellType::CompareDetail:
            return m_cellCompareDetail.get();
        case CellType::NormalDetail:
            return m_cellNormalDetail.get();
    }
    return nullptr;
}

std::uint32_t StatisticsDialog::NumberOfCells(UITableView& /*tableview*/) {
    return static_cast<std::uint32_t>(m_usingCellInfo.size());
}

// The height is read from the type's template, so no cell has to exist for the row yet. An index
// outside the list gives 0.
float StatisticsDialog::HeightForIndex(UITableView& /*tableview*/, int index) {
    if (index < 0 || index >= static_cast<int>(m_usingCellInfo.size())) {
        return 0;
    }
    const StatisticCell* prototype =
        TemplateOf(m_usingCellInfo[static_cast<size_t>(index)].cellType);
    return prototype != nullptr ? prototype->height : 0;
}

UITableViewCell* StatisticsDialog::CellForIndex(UITableView& tableview, int index) {
    if (index < 0 || index >= static_cast<int>(m_usingCellInfo.size())) {
        return nullptr;
    }
    const CellInfo& info = m_usingCellInfo[static_cast<size_t>(index)];
    // These names are picked by the enum's numeric value, so their order must match the order of
    // CellType. A new type needs an entry here, a case in TemplateOf and a template field.
    static const char* const kNames[] = {"GroupTitle",   "GroupInterval", "DivLine",
                                         "CompareTitle", "CompareDetail", "NormalDetail"};
    // One identifier per type keeps the kinds apart, so a reused cell has the layout its row
    // needs.
    const std::string identifier = kNames[static_cast<int>(info.cellType)];
    StatisticCell* cell =
        ReuseOrCopyCell<StatisticCell>(tableview, identifier, TemplateOf(info.cellType));
    if (cell == nullptr) {
        return nullptr;
    }
    // The text is written on every request, since a reused cell may still show another row's
    // values.
    cell->SetData(info.info1, info.info2, info.info3);
    return cell;
}

// The base's fields are described first. The strings are the names under which the fields and
// click methods are known, so renaming a member in code does not require changing its string.
void StatisticsDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonReset", &StatisticsDialog::m_buttonReset)
        .Field("m_buttonClose", &StatisticsDialog::m_buttonClose)
        .Field("m_tableView", &StatisticsDialog::m_tableView)
        .Field("m_cellGroupTitle", &StatisticsDialog::m_cellGroupTitle)
        .Field("m_cellDivLine", &StatisticsDialog::m_cellDivLine)
        .Field("m_cellCompareTitle", &StatisticsDialog::m_cellCompareTitle)
        .Field("m_cellCompareDetail", &StatisticsDialog::m_cellCompareDetail)
        .Field("m_cellNormalDetail", &StatisticsDialog::m_cellNormalDetail)
        .Field("m_cellGroupInterval", &StatisticsDialog::m_cellGroupInterval)
        .Field("m_toggleToday", &StatisticsDialog::m_toggleToday)
        .Field("m_toggleOverview", &StatisticsDialog::m_toggleOverview)
        .Field("m_textDay", &StatisticsDialog::m_textDay)
        .Method("OnClickClose", &StatisticsDialog::OnClickClose)
        .Method("OnClickReset", &StatisticsDialog::OnClickReset);
}
