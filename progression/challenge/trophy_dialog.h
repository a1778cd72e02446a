#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/views/table_view.h"
#include "shell/ui/base_dialog.h"

// One level trophy: its level number, grey while the player's level is below it.
class TrophyItem final : public engine::Component {
public:
    static constexpr engine::Color kGray{0.55F, 0.55F, 0.58F, 1};

    engine::Ref<engine::Image> m_imageTrophyBase;
    engine::Ref<engine::Text> m_textLevel;
    engine::Ref<engine::Text> m_textLockLevel;
    int m_nLevel = 1;

    bool isUnlock() const;
    void RefreshTrophy(int nLevel);

    static void Describe(engine::TypeBuilder& type);
};

// One row of the level list: the trophy, "Level n", a lock above the player's level and the
// line up to the next row.
class TrophyCell final : public UITableViewCell {
public:
    engine::Ref<TrophyItem> m_trophy;
    engine::Ref<engine::Text> m_textLevel;
    engine::Ref<engine::Text> m_textLevelLock;
    engine::Ref<engine::GameObject> m_goLock;
    std::vector<engine::Ref<engine::Image>> m_imgs;
    engine::Ref<engine::GameObject> m_line;

    void SetCellData(int nLevel);

    static void Describe(engine::TypeBuilder& type);
};

// The list of every level's trophy, the highest first, scrolled to the player's level.
class TrophyDialog final : public BaseDialog,
                           public UITableViewDataSource,
                           public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "trophyCell";

    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<TrophyCell> m_goTrophyCell;
    engine::Ref<UITableView> m_tableView;

    static void Show();

    std::uint32_t NumberOfCells(UITableView& tableview) override;
    UITableViewCell* CellForIndex(UITableView& tableview, int index) override;
    float HeightForIndex(UITableView& tableview, int index) override;
    void OnScrollChanged(engine::Vector2) override {}

    void OnClickClose();
    void OnBackPressed() override;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;

private:
    float RowHeight() const;
};

// The level trophy icon (of the experience bar): opens the level list unless switched off.
class ButtonTrophy final : public engine::Component {
public:
    engine::Ref<TrophyItem> m_trophy;
    float m_iconScale = 0.32f;
    bool m_isCurrLevel = true;
    bool disableButton = false;

    void SetData(int level);
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
