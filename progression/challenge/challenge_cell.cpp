/*
 * Draws one day of the challenge calendar from a daily record and reports taps on it. CellIndex
 * stores the record and redraws; the owner receives the index through selectCell. For a fresh win,
 * ShowDoneAnimation puts back the look from before the win and PlayDoneAnimation then swaps the
 * number for the mark, so they follow a redraw in that order.
 */
#include "progression/challenge/challenge_cell.h"

#include <string>

#include "data/sound/sfx_mgr.h"
#include "engine/core/type_info.h"
#include "framework/widgets/ui_parts.h"

namespace {

using DayType = ChallengeRecords::DailyRecord::DayType;

constexpr engine::Color kOpenDayColor{59 / 255.0F, 59 / 255.0F, 59 / 255.0F, 1};
constexpr engine::Color kLockedDayColor{59 / 255.0F, 59 / 255.0F, 59 / 255.0F, 180 / 255.0F};

using Vorn::SetShown;

}  // namespace

void ChallengeCell::Awake() {
    if (engine::Button* button = m_buttonMain.get()) {
        button->onClick().AddListener(this, &ChallengeCell::OnClickCell);
    }
}

// The record is kept as a pointer, so it must outlive its use by this cell. Null makes the cell
// blank and untappable.
void ChallengeCell::CellIndex(int index, const ChallengeRecords::DailyRecord* record) {
    m_selectIndex = index;
    m_record = record;
    Redraw();
}

// Everything is switched off first, so each day type below turns on just what it needs and nothing
// remains from an earlier record.
void ChallengeCell::Redraw() {
    SetShown(m_goOpened, false);
    SetShown(m_goSelected, false);
    SetShown(m_goLocked, false);
    SetShown(m_imageHzW, false);
    SetShown(m_imageHzB, false);
    engine::Text* day = m_textDay.get();
    if (day != nullptr) {
        day->gameObject()->SetActive(false);
    }
    engine::Button* button = m_buttonMain.get();
    if (button != nullptr) {
        button->SetInteractable(false);
    }
    if (m_record == nullptr) {
        return;
    }
    const ChallengeRecords::Challenge* challenge = m_record->challenges.get();
    const bool won = m_record->isDone();
    const bool wonOnItsDay = challenge != nullptr && challenge->isNowDone;
    auto showDay = [&](engine::Color color) {
        if (day != nullptr) {
            // The day prints without a leading zero, such as 7 rather than 07.
            day->SetText(std::to_string(static_cast<unsigned>(m_record->day.day())));
            day->SetColor(color);
            day->gameObject()->SetActive(true);
        }
    };
    switch (m_record->dayType) {
        case DayType::None:
            break;
        case DayType::Opened:
        case DayType::Selected: {
            const bool selected = m_record->dayType == DayType::Selected;
            SetShown(m_goOpened, true);
            SetShown(m_goSelected, selected);
            // A won day shows a mark in place of its number: m_imageHzW if isNowDone is set,
            // otherwise m_imageHzB. An opened day won later thus shows m_imageHzB and can still be
            // tapped.
            SetShown(m_imageHzW, wonOnItsDay);
            SetShown(m_imageHzB, won && !wonOnItsDay);
            if (!won) {
                showDay(selected ? engine::Color::white() : kOpenDayColor);
            }
            if (button != nullptr) {
                // The selected day takes no taps, so it cannot be chosen again.
                button->SetInteractable(!selected);
            }
            break;
        }
        case DayType::Locked:
            SetShown(m_goLocked, true);
            showDay(kLockedDayColor);
            break;
    }
}

// Leaves the text colour alone, so the number appears in the last colour it was given.
void ChallengeCell::ShowDoneAnimation() {
    if (m_record == nullptr) {
        return;
    }
    if (engine::Text* day = m_textDay.get()) {
        day->SetText(std::to_string(static_cast<unsigned>(m_record->day.day())));
        day->gameObject()->SetActive(true);
    }
    SetShown(m_imageHzW, false);
    SetShown(m_imageHzB, false);
}

void ChallengeCell::PlayDoneAnimation() {
    if (m_record == nullptr) {
        return;
    }
    if (engine::Text* day = m_textDay.get()) {
        day->gameObject()->SetActive(false);
    }
    const bool wonOnItsDay = m_record->challenges && m_record->challenges->isNowDone;
    SetShown(m_imageHzW, wonOnItsDay);
    SetShown(m_imageHzB, m_record->isDone() && !wonOnItsDay);
}

void ChallengeCell::OnClickCell() {
    engine::Button* button = m_buttonMain.get();
    // Checked here as well because the method is registered by name and can be reached without the
    // button. A missing button does not block the tap.
    if (m_record == nullptr || (button != nullptr && !button->interactable())) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    if (selectCell) {
        selectCell(m_selectIndex);
    }
}

void ChallengeCell::Describe(engine::TypeBuilder& type) {
    type.Field("m_textDay", &ChallengeCell::m_textDay)
        .Field("m_goOpened", &ChallengeCell::m_goOpened)
        .Field("m_goSelected", &ChallengeCell::m_goSelected)
        .Field("m_goLocked", &ChallengeCell::m_goLocked)
        .Field("m_imageHzW", &ChallengeCell::m_imageHzW)
        .Field("m_imageHzB", &ChallengeCell::m_imageHzB)
        .Field("m_buttonMain", &ChallengeCell::m_buttonMain)
        .Method("OnClickCell", &ChallengeCell::OnClickCell);
}
