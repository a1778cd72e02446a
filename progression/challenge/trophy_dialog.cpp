/*
 * Shows the level trophies, both as a scrolling list that runs from the highest level down to 1
 * and as a single icon that opens this list. Awake makes the dialog the table's data source and
 * delegate; Start then loads the table and scrolls it to the player's row, while the table asks
 * back for the row count, height and cells. A cell hands its level on to its trophy, and both
 * compare it with the player's level read at that moment. Nothing here watches the level, so a
 * change shows once the cell or icon is filled again.
 */
#include "progression/challenge/trophy_dialog.h"

#include <algorithm>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/widgets/ui_parts.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Share of one row's height that stays visible above the player's row in portrait after the
// opening scroll.
constexpr float kPortraitLead = 0.3f;

int MaxLevel() {
    return GameDefines::Value(&GameDefines::kMaxLevel);
}

int PlayerLevel() {
    return DataMgr::S().player().level();
}

std::string LevelText(int level) {
    return Loc::Get("Level") + "  " + std::to_string(level);
}

using Vorn::SetShown;

}  // namespace

// ---- TrophyItem ----

bool TrophyItem::isUnlock() const {
    return PlayerLevel() >= m_nLevel;
}

void TrophyItem::RefreshTrophy(int nLevel) {
    // Must be stored before isUnlock() is asked, because that compares the player's level with
    // this field.
    m_nLevel = nLevel;
    const bool unlocked = isUnlock();
    // Both labels get the number, whichever is visible; the unlock state below then shows exactly
    // one of them.
    for (const auto* text : {&m_textLevel, &m_textLockLevel}) {
        if (engine::Text* target = text->get()) {
            target->SetText(std::to_string(nLevel));
        }
    }
    SetShown(m_textLevel, unlocked);
    SetShown(m_textLockLevel, !unlocked);
    if (engine::Image* base = m_imageTrophyBase.get()) {
        base->SetColor(unlocked ? engine::Color::white() : kGray);
    }
}

// m_nLevel is not described here: it stays 1 until RefreshTrophy sets it.
void TrophyItem::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageTrophyBase", &TrophyItem::m_imageTrophyBase)
        .Field("m_textLevel", &TrophyItem::m_textLevel)
        .Field("m_textLockLevel", &TrophyItem::m_textLockLevel);
}

// ---- TrophyCell ----

void TrophyCell::SetCellData(int nLevel) {
    const std::string text = LevelText(nLevel);
    for (const auto* label : {&m_textLevel, &m_textLevelLock}) {
        if (engine::Text* target = label->get()) {
            target->SetText(text);
        }
    }
    if (TrophyItem* trophy = m_trophy.get()) {
        trophy->RefreshTrophy(nLevel);
    }
    // Reaching the level is enough: for a player at level 7, row 7 is open and row 8 is locked.
    // Cells are reused for other levels, so each visible state is set in both directions here,
    // never just switched on.
    const bool locked = PlayerLevel() < nLevel;
    SetShown(m_goLock, locked);
    SetShown(m_textLevel, !locked);
    SetShown(m_textLevelLock, locked);
    for (const auto& image : m_imgs) {
        if (engine::Image* target = image.get()) {
            target->SetColor(locked ? TrophyItem::kGray : engine::Color::white());
        }
    }
    // The top row shows the highest level and has no row above to connect to, so its line is
    // hidden.
    SetShown(m_line, nLevel < MaxLevel());
}

void TrophyCell::Describe(engine::TypeBuilder& type) {
    UITableViewCell::Describe(type);
    type.Field("m_trophy", &TrophyCell::m_trophy)
        .Field("m_textLevel", &TrophyCell::m_textLevel)
        .Field("m_textLevelLock", &TrophyCell::m_textLevelLock)
        .Field("m_goLock", &TrophyCell::m_goLock)
        .Field("m_imgs", &TrophyCell::m_imgs)
        .Field("m_line", &TrophyCell::m_line);
}

// ---- TrophyDialog ----

void TrophyDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::TrophyDialog);
}

void TrophyDialog::Awake() {
    // Both links have to be in place before Start calls ReloadData, which needs the row count and
    // cells from this object.
    if (UITableView* table = m_tableView.get()) {
        table->Datasource = this;
        table->Delegate = this;
    }
}

void TrophyDialog::Start() {
    TAData::Event::Send(TAData::Event::function("medalRoom", "in"));
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &TrophyDialog::OnClickClose);
    }
    if (UITableView* table = m_tableView.get()) {
        table->ReloadData();
        const float height = RowHeight();
        const float lead = AdaptMgr::isPortrait() ? kPortraitLead * height : 0;
        // With 100 levels, a player at 40 and rows 200 high, the player's row is index 60 and
        // starts at 12000. Portrait subtracts 0.3 * 200 = 60 and scrolls to 11940, leaving a strip
        // of level 41 in view; landscape scrolls to 12000 exactly.
        table->ScrollToOffset({0, height * static_cast<float>(MaxLevel() - PlayerLevel()) - lead});
    }
}

// Measured on the prototype cell, so the rows and the opening scroll in Start share one height.
// Without a prototype or its rect the result is 0.
float TrophyDialog::RowHeight() const {
    const TrophyCell* prototype = m_goTrophyCell.get();
    const auto* rect = prototype != nullptr
                           ? prototype->gameObject()->GetComponent<engine::RectTransform>()
                           : nullptr;
    return rect != nullptr ? rect->rect().height : 0;
}

std::uint32_t TrophyDialog::NumberOfCells(UITableView& /*tableview*/) {
    // Clamped before the cast, since a negative maximum would turn into a huge unsigned row count.
    return static_cast<std::uint32_t>(std::max(0, MaxLevel()));
}

float TrophyDialog::HeightForIndex(UITableView& /*tableview*/, int /*index*/) {
    return RowHeight();
}

UITableViewCell* TrophyDialog::CellForIndex(UITableView& tableview, int index) {
    TrophyCell* cell =
        ReuseOrCopyCell<TrophyCell>(tableview, kCellIdentifier, m_goTrophyCell.get());
    if (cell == nullptr) {
        return nullptr;
    }
    // Turns the row index into a level, highest first: with 100 levels, index 0 is level 100 and
    // index 99 is level 1.
    cell->SetCellData(MaxLevel() - index);
    return cell;
}

void TrophyDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    // The lambda captures nothing from the dialog and closes it by name, so it does not depend on
    // this object.
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::TrophyDialog); });
}

void TrophyDialog::OnBackPressed() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    TAData::Event::Send(TAData::Event::function("medalRoom", "out"));
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::TrophyDialog); });
}

void TrophyDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &TrophyDialog::m_buttonClose)
        .Field("m_goTrophyCell", &TrophyDialog::m_goTrophyCell)
        .Field("m_tableView", &TrophyDialog::m_tableView);
}

// ---- ButtonTrophy ----

void ButtonTrophy::Start() {
    // With disableButton set, the icon still shows its trophy but gets no click listener.
    if (!disableButton) {
        if (auto* button = GetComponent<engine::Button>()) {
            button->onClick().AddListener(this, &ButtonTrophy::OnClick);
        }
    }
    if (TrophyItem* trophy = m_trophy.get()) {
        trophy->transform()->SetLocalScale({m_iconScale, m_iconScale, 1});
        const int level = PlayerLevel();
        // Without m_isCurrLevel the icon shows the level before the player's: at level 5 it shows
        // trophy 4, which is already unlocked.
        trophy->RefreshTrophy(m_isCurrLevel ? level : level - 1);
    }
}

void ButtonTrophy::SetData(int level) {
    if (TrophyItem* trophy = m_trophy.get()) {
        trophy->RefreshTrophy(level);
    }
}

void ButtonTrophy::OnClick() {
    TrophyDialog::Show();
}

void ButtonTrophy::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_trophy", &ButtonTrophy::m_trophy)
        .Field("m_iconScale", &ButtonTrophy::m_iconScale)
        .Field("m_isCurrLevel", &ButtonTrophy::m_isCurrLevel)
        .Field("disableButton", &ButtonTrophy::disableButton);
}
