/*
 * Fills a dialog with a grid of month cells for one year and a detail panel for the selected
 * month. Start copies the medal counts from TaskDailyChallenge, finds the earliest month and shows
 * today's year. RefreshYear then rebuilds the grid through RefreshMedalCell, while
 * RefreshContentInfo writes the panel from selectedTime. A tap travels from the cell through
 * selectedCallback to MedalCellDidSelected, which moves the selection and refreshes the panel.
 * Grid and panel share the tier pictures of ChallengeTrophyPictures, and both read the counts
 * copied at Start, so a medal won later needs a new Start to appear.
 */
#include "progression/challenge/medal_room_dialog.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "progression/challenge/task_daily_challenge.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

// The month is padded to two digits, so March gives "DateMonthFull03"; the localization keys must
// have the same form.
std::string MonthKey(int month) {
    char key[32];
    std::snprintf(key, sizeof key, "DateMonthFull%02d", month);
    return key;
}

// Null stands for a bad index as well as an empty reference, so callers need one check before they
// use the picture.
template <class T>
T* At(const std::vector<engine::Ref<T>>& items, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? items[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// "{0} of {1}" placeholders replaced in order.
std::string Format(std::string text, const std::vector<std::string>& args) {
    // The place in args is the placeholder's number: args[0] replaces every "{0}", args[1] every
    // "{1}". A placeholder with no argument stays in the text.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            text.replace(at, key.size(), args[i]);
            // Searching on behind the inserted text keeps an argument that contains its own
            // placeholder from being replaced without end.
            at += args[i].size();
        }
    }
    return text;
}

}  // namespace

// The full month is tested first because it also passes the test for 20: 28 of 28 is tier 3, while
// 28 of 31 is tier 2.
int ChallengeTrophyPictures::Tier(int medals, int days) {
    if (medals == days) {
        return 3;
    }
    if (medals >= 20) {
        return 2;
    }
    return medals >= 10 ? 1 : 0;
}

// Exactly one of the two pictures is active, chosen by year. The month lists start at January,
// hence month - 1, but the finishes and old pictures are indexed by tier itself: March 2025 with
// 12 medals takes trophy[2] and trophyMaterials[1]. A missing sprite leaves the current one in
// place.
void ChallengeTrophyPictures::Apply(engine::Image* monthPicture, engine::Image* oldPicture,
                                    int year, int month, int tier) const {
    const bool old = year < ChallengeTrophyPictures::kFirstMonthTrophyYear;
    if (monthPicture != nullptr) {
        monthPicture->gameObject()->SetActive(!old);
        if (!old) {
            engine::Sprite* sprite = At(tier > 0 ? trophy : trophyNone, month - 1);
            if (sprite != nullptr) {
                monthPicture->SetSprite(sprite);
            }
            // Set for tier 0 too, because a cell is reused from year to year and would otherwise
            // keep the finish of the month it showed before.
            monthPicture->SetFinish(tier > 0 ? At(trophyMaterials, tier) : nullptr);
        }
    }
    if (oldPicture != nullptr) {
        oldPicture->gameObject()->SetActive(old);
        if (engine::Sprite* sprite = At(oldTrophy, tier); old && sprite != nullptr) {
            oldPicture->SetSprite(sprite);
        }
    }
}

// ---- MedalCell ----

void MedalCell::Awake() {
    if (engine::Button* button = m_buttonMainButton.get()) {
        button->onClick().AddListener(this, &MedalCell::OnClick);
    }
}

// Year and month are kept on the cell because MedalRoomDialog reads them back when the cell is
// chosen. They must therefore be set before the cell can be tapped.
void MedalCell::SetMedalDate(int nYear, int nMonth, int crownCount,
                             const ChallengeTrophyPictures& art) {
    year = nYear;
    month = nMonth;
    const int days = ChallengeRecords::DaysInMonth(nYear, nMonth);
    if (engine::Text* date = m_textDate.get()) {
        date->SetText(Loc::Get(MonthKey(nMonth)));
    }
    if (engine::Text* info = m_textMedalInfo.get()) {
        info->SetText(std::to_string(crownCount) + "/" + std::to_string(days));
    }
    art.Apply(m_imageMedal.get(), m_imageOldMedal.get(), nYear, nMonth,
              ChallengeTrophyPictures::Tier(crownCount, days));
}

// The flag is stored even when there is no frame to show, since OnClick relies on it.
void MedalCell::isSelected(bool selected) {
    m_isSelected = selected;
    if (engine::GameObject* frame = m_imageSelected.get()) {
        frame->SetActive(selected);
    }
}

// A tap on the selected cell makes the sound but reports nothing, so the panel is not rebuilt for
// the same month.
void MedalCell::OnClick() {
    SFXMgr::S().Basic(BasicSound::Tap);
    if (!m_isSelected && selectedCallback) {
        selectedCallback(*this);
    }
}

void MedalCell::Describe(engine::TypeBuilder& type) {
    type.Field("m_textDate", &MedalCell::m_textDate)
        .Field("m_textMedalInfo", &MedalCell::m_textMedalInfo)
        .Field("m_imageMedal", &MedalCell::m_imageMedal)
        .Field("m_imageOldMedal", &MedalCell::m_imageOldMedal)
        .Field("m_imageSelected", &MedalCell::m_imageSelected)
        .Field("m_buttonMainButton", &MedalCell::m_buttonMainButton)
        .Method("OnClick", &MedalCell::OnClick);
}

// ---- MedalRoomDialog ----

void MedalRoomDialog::Start() {
    // The medals are copied by value, so the dialog's list stays intact when the task clears and
    // rebuilds its own. Without the task the list stays empty and every month counts 0 medals.
    if (TaskDailyChallenge* task = TaskDailyChallenge::S()) {
        task->ReadYearlyMedals();
        // Years ascending, each year's months latest first.
        for (const auto& yearly : task->yearlyMedals()) {
            for (auto it = yearly.monthlyMedals.rbegin(); it != yearly.monthlyMedals.rend(); ++it) {
                m_listMedal.push_back(**it);
            }
        }
    }
    todayTime = selectedTime = TaskDailyChallenge::Today();
    // With no medals listed, the current month becomes the earliest one. The grid then shows that
    // single month and both year buttons are hidden.
    if (m_listMedal.empty()) {
        m_nMinYear = static_cast<int>(todayTime.year());
        m_nMinMonth = static_cast<int>(static_cast<unsigned>(todayTime.month()));
    }
    // The fields start at 9999 and 99, so the first medal replaces them. Year is compared before
    // month: 2024-11 comes before 2025-03 although 11 is the larger month.
    for (const auto& medal : m_listMedal) {
        if (medal.year < m_nMinYear || (medal.year == m_nMinYear && medal.month < m_nMinMonth)) {
            m_nMinYear = medal.year;
            m_nMinMonth = medal.month;
        }
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &MedalRoomDialog::OnClickClose);
    }
    if (engine::Button* last = m_buttonLastYear.get()) {
        last->onClick().AddListener(this, &MedalRoomDialog::OnClickLastYear);
    }
    if (engine::Button* next = m_buttonNextYear.get()) {
        next->onClick().AddListener(this, &MedalRoomDialog::OnClickNextYear);
    }
    TAData::Event::Send(TAData::Event::function("trophyRoom", "in"));
    // Needs todayTime, selectedTime and the earliest month, all set above: they decide the visible
    // cells, the marked cell and the year buttons.
    RefreshYear(static_cast<int>(todayTime.year()));
    RefreshContentInfo();
}

ChallengeTrophyPictures MedalRoomDialog::Art() const {
    return {m_trophy, m_trophyNone, m_oldTrophy, m_trophyMaterials};
}

// A month that is not in the list counts as 0 medals, the same as a month without a win.
int MedalRoomDialog::MedalsOf(int year, int month) const {
    for (const auto& medal : m_listMedal) {
        if (medal.year == year && medal.month == month) {
            return medal.medals;
        }
    }
    return 0;
}

// The year itself is not checked here. The buttons keep it in range: each is active only while
// there is a year to go to, from the earliest month's year up to today's.
void MedalRoomDialog::RefreshYear(int year) {
    m_nCurrentYear = year;
    if (engine::Text* text = m_textShowYear.get()) {
        text->SetText(std::to_string(year));
    }
    RefreshMedalCell();
    const int todayYear = static_cast<int>(todayTime.year());
    if (engine::Button* last = m_buttonLastYear.get()) {
        last->gameObject()->SetActive(m_nMinYear < year);
    }
    if (engine::Button* next = m_buttonNextYear.get()) {
        next->gameObject()->SetActive(year < todayYear);
    }
}

void MedalRoomDialog::RefreshMedalCell() {
    engine::GameObject* prototype = m_goMedalCell.get();
    engine::GameObject* content = m_goMedalContent.get();
    if (prototype == nullptr || content == nullptr) {
        return;
    }
    // The cells are built once and reused for every year. Index 0 is December and index 11
    // January, so the grid runs from the latest month to the earliest.
    if (m_listMedalCells.empty()) {
        for (int i = 0; i < ALL_MONTH; ++i) {
            engine::GameObject* copy = engine::Instantiate(*prototype, content->transform());
            copy->SetName("Month" + std::to_string(ALL_MONTH - i));
            if (MedalCell* cell = copy->GetComponent<MedalCell>()) {
                cell->index = i;
                cell->selectedCallback = [this](MedalCell& chosen) {
                    MedalCellDidSelected(chosen);
                };
                m_listMedalCells.emplace_back(cell);
            }
        }
    }
    const int todayYear = static_cast<int>(todayTime.year());
    const int todayMonth = static_cast<int>(static_cast<unsigned>(todayTime.month()));
    // The range starts out empty (13 to 0), so a year that matches no case below shows no cells.
    // With the earliest month 2024-11 and today in 2025-03, 2024 shows months 11 to 12 and 2025
    // shows 1 to 3.
    int first = 13;
    int last = 0;
    if (m_nCurrentYear > m_nMinYear && m_nCurrentYear < todayYear) {
        first = 1, last = 12;
    } else if (m_nCurrentYear == todayYear && todayYear > m_nMinYear) {
        first = 1, last = todayMonth;
    } else if (m_nCurrentYear == m_nMinYear && m_nMinYear < todayYear) {
        first = m_nMinMonth, last = 12;
    } else if (m_nCurrentYear == todayYear && todayYear == m_nMinYear) {
        first = m_nMinMonth, last = todayMonth;
    }
    const ChallengeTrophyPictures art = Art();
    int shown = 0;
    for (const auto& ref : m_listMedalCells) {
        MedalCell* cell = ref.get();
        if (cell == nullptr) {
            continue;
        }
        // Cleared before the visibility test, so a cell that gets hidden does not carry its
        // selection into another year.
        cell->isSelected(false);
        const int month = ALL_MONTH - cell->index;
        const bool visible = month >= first && month <= last;
        cell->gameObject()->SetActive(visible);
        if (!visible) {
            continue;
        }
        ++shown;
        cell->SetMedalDate(m_nCurrentYear, month, MedalsOf(m_nCurrentYear, month), art);
        cell->isSelected(m_nCurrentYear == static_cast<int>(selectedTime.year()) &&
                         month == static_cast<int>(static_cast<unsigned>(selectedTime.month())));
    }
    // Three cells make a row, and the count is rounded up: 7 shown cells give (7 + 2) / 3 = 3
    // rows, each one cell height plus 22.
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        const auto* cellRect = prototype->GetComponent<engine::RectTransform>();
        const float height = cellRect != nullptr ? cellRect->sizeDelta().y : 0;
        rect->SetSizeDelta(
            {rect->sizeDelta().x, (height + 22) * static_cast<float>((shown + 2) / 3)});
    }
}

void MedalRoomDialog::RefreshContentInfo() {
    const int year = static_cast<int>(selectedTime.year());
    const int month = static_cast<int>(static_cast<unsigned>(selectedTime.month()));
    const int days = ChallengeRecords::DaysInMonth(year, month);
    const int medals = MedalsOf(year, month);
    if (engine::Text* date = m_textDate.get()) {
        date->SetText(Loc::Get(MonthKey(month)) + " " + std::to_string(year));
    }
    int tier = 0;
    std::string content;
    // A full month is handled apart, or it would ask for 0 more medals towards Gold. Otherwise the
    // next tier sets the need: 12 of 31 needs 20 - 12 = 8 for Silver, and 25 of 31 needs 31 - 25 =
    // 6 for Gold.
    if (medals == days) {
        content = Loc::Get("Won All Trophies");
        tier = 3;
    } else {
        const char* next = medals < 10 ? "Bronze" : medals < 20 ? "Silver" : "Gold";
        const int needed = medals < 10 ? 10 - medals : medals < 20 ? 20 - medals : days - medals;
        content = Format(Loc::Get("More Medal"), {std::to_string(medals), std::to_string(days),
                                                  std::to_string(needed), Loc::Get(next)});
        tier = medals >= 20 ? 2 : medals >= 10 ? 1 : 0;
    }
    if (engine::Text* text = m_textContent.get()) {
        text->SetText(content);
    }
    Art().Apply(m_imageMedalIcon.get(), m_imageMedalIconOld.get(), year, month, tier);
    if (engine::GameObject* light = m_imageLight.get()) {
        light->SetActive(medals >= 10);
    }
}

// The cell must have been through SetMedalDate, since its year and month become the selection. The
// 1 only completes the date; the day of selectedTime is not read here.
void MedalRoomDialog::MedalCellDidSelected(MedalCell& cell) {
    for (const auto& ref : m_listMedalCells) {
        if (MedalCell* other = ref.get()) {
            other->isSelected(false);
        }
    }
    cell.isSelected(true);
    selectedTime = std::chrono::year{cell.year} / static_cast<unsigned>(cell.month) / 1;
    RefreshContentInfo();
}

// The cells are stored December first, so the first active one is the latest month shown for that
// year.
void MedalRoomDialog::ShowYearAndSelectLatest(int year) {
    RefreshYear(year);
    for (const auto& ref : m_listMedalCells) {
        MedalCell* cell = ref.get();
        if (cell != nullptr && cell->gameObject()->activeSelf()) {
            MedalCellDidSelected(*cell);
            break;
        }
    }
}

// No lower bound is tested here; RefreshYear hides this button once the earliest year is on
// screen.
void MedalRoomDialog::OnClickLastYear() {
    SFXMgr::S().Basic(BasicSound::Tap);
    ShowYearAndSelectLatest(m_nCurrentYear - 1);
}

void MedalRoomDialog::OnClickNextYear() {
    SFXMgr::S().Basic(BasicSound::Tap);
    ShowYearAndSelectLatest(m_nCurrentYear + 1);
}

// The back key takes this same path, so both ways out send the "out" event that pairs with the
// "in" sent by Start.
void MedalRoomDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    TAData::Event::Send(TAData::Event::function("trophyRoom", "out"));
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::MedalRoomDailog); });
}

void MedalRoomDialog::Describe(engine::TypeBuilder& type) {
    // This static function hides the base one, so the base fields are registered only through this
    // explicit call.
    BaseDialog::Describe(type);
    type.Field("m_textShowYear", &MedalRoomDialog::m_textShowYear)
        .Field("m_goMedalCell", &MedalRoomDialog::m_goMedalCell)
        .Field("m_goMedalContent", &MedalRoomDialog::m_goMedalContent)
        .Field("m_imageLight", &MedalRoomDialog::m_imageLight)
        .Field("m_imageMedalIcon", &MedalRoomDialog::m_imageMedalIcon)
        .Field("m_imageMedalIconOld", &MedalRoomDialog::m_imageMedalIconOld)
        .Field("m_textDate", &MedalRoomDialog::m_textDate)
        .Field("m_textContent", &MedalRoomDialog::m_textContent)
        .Field("m_buttonLastYear", &MedalRoomDialog::m_buttonLastYear)
        .Field("m_buttonNextYear", &MedalRoomDialog::m_buttonNextYear)
        .Field("m_buttonClose", &MedalRoomDialog::m_buttonClose)
        .Field("m_trophy", &MedalRoomDialog::m_trophy)
        .Field("m_trophyNone", &MedalRoomDialog::m_trophyNone)
        .Field("m_oldTrophy", &MedalRoomDialog::m_oldTrophy)
        .Field("m_trophyMaterials", &MedalRoomDialog::m_trophyMaterials)
        .Method("OnClickLastYear", &MedalRoomDialog::OnClickLastYear)
        .Method("OnClickNextYear", &MedalRoomDialog::OnClickNextYear)
        .Method("OnClickClose", &MedalRoomDialog::OnClickClose);
}
