#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/blocks/record.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/views/table_view.h"
#include "shell/ui/base_dialog.h"

// A row of the statistics list: up to three texts.
class StatisticCell : public UITableViewCell {
public:
    engine::Ref<engine::Text> m_textInfo1;
    engine::Ref<engine::Text> m_textInfo2;
    engine::Ref<engine::Text> m_textInfo3;
    float height = 0;

    // Writes each given text into the matching text the row has.
    virtual void SetData(const std::optional<std::string>& str1,
                         const std::optional<std::string>& str2,
                         const std::optional<std::string>& str3);

    static void Describe(engine::TypeBuilder& type);
};

// The player's records per suit count on two pages, today and overview, with a reset of them
// all after a confirmation.
class StatisticsDialog final : public BaseDialog,
                               public UITableViewDataSource,
                               public UITableViewDelegate {
public:
    enum class CellType {
        GroupTitle = 0,
        GroupInterval = 1,
        DivLine = 2,
        CompareTitle = 3,
        CompareDetail = 4,
        NormalDetail = 5
    };
    struct CellInfo {
        CellType cellType = CellType::GroupTitle;
        std::optional<std::string> info1;
        std::optional<std::string> info2;
        std::optional<std::string> info3;
    };

    engine::Ref<engine::Button> m_buttonReset;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<UITableView> m_tableView;
    // Row templates in the order group title, divider, compare title, compare detail, normal
    // detail, group interval.
    engine::Ref<StatisticCell> m_cellGroupTitle;
    engine::Ref<StatisticCell> m_cellDivLine;
    engine::Ref<StatisticCell> m_cellCompareTitle;
    engine::Ref<StatisticCell> m_cellCompareDetail;
    engine::Ref<StatisticCell> m_cellNormalDetail;
    engine::Ref<StatisticCell> m_cellGroupInterval;
    // Page tabs: 1 is the overview, any other the today page.
    engine::Ref<engine::Toggle> m_toggleToday;
    engine::Ref<engine::Toggle> m_toggleOverview;
    engine::Ref<engine::Text> m_textDay;
    int m_nShowPageIndex = 0;

    static void Show();

    // The rows of both pages from the records, labels translated.
    static std::vector<CellInfo> DailyCells(Record& record);
    static std::vector<CellInfo> OverviewCells(Record& record);
    // Whole percent, truncated: 1 of 3 is "33%"; "-" without a game.
    static std::string RateText(int winCount, int playCount);
    // Minutes and seconds, each at least two digits: 7500 is "125:00".
    static std::string TimeText(int seconds);

    const std::vector<CellInfo>& usingCellInfo() const { return m_usingCellInfo; }

    void OnClickClose();
    void OnClickReset();
    void OnBackPressed() override { OnClickClose(); }

    std::uint32_t NumberOfCells(UITableView& tableview) override;
    UITableViewCell* CellForIndex(UITableView& tableview, int index) override;
    float HeightForIndex(UITableView& tableview, int index) override;
    void OnScrollChanged(engine::Vector2 /*pos*/) override {}

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;

private:
    // The first view's scroll: its delay and its length.
    static constexpr float kRollSeconds = 0.6f;

    StatisticCell* TemplateOf(CellType type) const;
    void BuildLists();
    void OnTopToggleValueChanged(bool on);
    engine::Routine FirstViewRoll();

    std::vector<CellInfo> m_dailyCellInfos;
    std::vector<CellInfo> m_overviewCellInfos;
    std::vector<CellInfo> m_usingCellInfo;
};
