/*
 * Plays the celebration as a chain of timed steps. Start paints the theme and launches Completion,
 * which lays out the calendar as it stood before the win, lights the fireworks and hands over to
 * StampSequence. That one moves the crown and the medal count forward, then calls TrophyAnimation,
 * which presents a trophy if there is one and ends in CloseDialog. The steps read the month from
 * TaskDailyChallenge and share m_selectedCell, which LayOutGrid must set before the stamp. Delayed
 * callbacks check m_isDestroy, because the dialog can be closed between two steps.
 */
#include "progression/challenge/in_game_daily_challenge_dialog.h"

#include <cstdio>
#include <string>
#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/widgets/ui_parts.h"
#include "progression/challenge/task_daily_challenge.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kGridSpacingX = 22;

using Vorn::SetShown;
using Vorn::SetText;

std::string MedalsText(int medals, int days) {
    return std::to_string(medals) + "/" + std::to_string(days);
}

}  // namespace

// The lambda captures the parameter by reference and moves it into the dialog, so it has to run
// before Show returns.
void InGameDailyChallengeDialog::Show(Action callCall) {
    UIMgr::S().OpenUIDialog(
        UIDialogName::InGameDailyChallengeDialog, [&](engine::GameObject* instance) {
            if (auto* dialog = instance->GetComponent<InGameDailyChallengeDialog>()) {
                dialog->m_callCall = std::move(callCall);
            }
        });
}

void InGameDailyChallengeDialog::Start() {
    InitTheme();
    StartCoroutine(Completion());
}

// CloseDialog sets the same flag. Once it is true, pending callbacks do nothing and CloseDialog
// returns early, without running the stored callback.
void InGameDailyChallengeDialog::OnDestroy() {
    m_isDestroy = true;
}

void InGameDailyChallengeDialog::InitTheme() {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto& record = task != nullptr ? task->currentMonthlyRecord() : nullptr;
    // Without a loaded month there is no year or month to pick a theme by, so the images keep the
    // look they have.
    if (!record) {
        return;
    }
    if (UIDailyChallengeThemeChanger* theme = m_theme.get()) {
        theme->RefreshChallengeTheme(record->month());
    }
    for (const auto& trophy : uIDailyChallengeTrophyImages) {
        if (UIDailyChallengeTrophyImage* image = trophy.get()) {
            image->RefreshChallengeTheme(record->year(), record->month());
        }
    }
}

// Counted from the opening sound, the fireworks appear at about 0.33, 0.55 and 0.77 seconds, the
// frame at 1.92 and the stamp at 2.23. The first frame is waited out before the grid is laid out,
// and the dialog may already have been closed by then.
engine::Routine InGameDailyChallengeDialog::Completion() {
    co_await engine::NextFrame{};
    if (Gone()) {
        co_return;
    }
    LayOutGrid();
    SFXMgr::S().Effect(EffectSound::OpenDailyGoalsChest);
    co_await engine::WaitForSeconds{0.333f};
    SetShown(m_firework_2, true);
    co_await engine::WaitForSeconds{0.217f};
    SetShown(m_firework_3, true);
    co_await engine::WaitForSeconds{0.217f};
    SetShown(m_firework_1, true);
    co_await engine::WaitForSeconds{1.15f};
    SetShown(m_frame, true);
    co_await engine::WaitForSeconds{0.317f};
    StampSequence();
    // This wait is as long as the crown's flight in StampSequence, so the position read below is
    // that of the cell the crown has flown to. The crown is scaled to zero by then, but its
    // position still counts.
    co_await engine::WaitForSeconds{0.25f};
    engine::GameObject* firework = m_firework.get();
    engine::GameObject* crown = m_goCrow.get();
    if (firework != nullptr && crown != nullptr) {
        firework->transform()->SetPosition(crown->transform()->position());
        firework->SetActive(true);
    }
}

void InGameDailyChallengeDialog::LayOutGrid() {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto& record = task != nullptr ? task->currentMonthlyRecord() : nullptr;
    const auto& challenge = task != nullptr ? task->playingChallenge() : nullptr;
    engine::GridLayoutGroup* grid = m_trGrid.get();
    if (!record || !challenge || grid == nullptr) {
        return;
    }
    // A row is a week of 7 cells: 42 records make 6 rows, 35 make 5. The height the cells leave
    // free is shared among the gaps between rows, so 6 rows of 80 in an area of 600 leave 120, or
    // 24 for each of the 5 gaps. A single row has no gap, and the check keeps the divisor above
    // zero.
    const int rows = static_cast<int>(record->alldailyRecords.size() / 7);
    const auto* area = grid->gameObject()->GetComponent<engine::RectTransform>();
    if (area != nullptr && rows > 1) {
        const float free = area->rect().height - grid->cellSize().y * static_cast<float>(rows);
        grid->SetSpacing({kGridSpacingX, free / static_cast<float>(rows - 1)});
    }
    engine::Transform* parent = grid->transform();
    // The loop ends only because DestroyImmediate lowers the child count at once; a deferred
    // destroy would leave it spinning. The template is read after this, so it must not be a child
    // of the grid itself.
    while (parent->childCount() > 0) {
        engine::Object::DestroyImmediate(parent->GetChild(0)->gameObject());
    }
    const ChallengeRecords::Date day = challenge->day();
    if (engine::GameObject* prototype = m_goCell.get()) {
        for (std::size_t i = 0; i < record->alldailyRecords.size(); ++i) {
            engine::GameObject* copy = engine::Instantiate(*prototype, parent);
            copy->SetActive(true);
            copy->SetName("Cell" + std::to_string(i));
            auto* cell = copy->GetComponent<ChallengeCell>();
            if (cell == nullptr) {
                continue;
            }
            const ChallengeRecords::DailyRecord* cellRecord = record->alldailyRecords[i].get();
            cell->CellIndex(static_cast<int>(i), cellRecord);
            // The date alone is not enough: a cell without challenges is passed over even if its
            // day matches. The match is remembered as the place where StampSequence sends the
            // crown.
            if (cellRecord->challenges && cellRecord->day == day) {
                m_selectedCell = engine::Ref<ChallengeCell>(cell);
                cell->ShowDoneAnimation();
            }
        }
    }

    const ChallengeRecords::MonthlyMedal medal =
        record->monthlyMedal ? *record->monthlyMedal : ChallengeRecords::MonthlyMedal{};
    // At least 1, since it is both the slider's maximum and a divisor for the marks below. The
    // texts use the unclamped medal.days.
    const int days = medal.days > 0 ? medal.days : 1;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    SetText(m_monthly, date);
    if (engine::Slider* slider = m_sliderJd.get()) {
        slider->SetMaxValue(static_cast<float>(days));
        // The record already counts the win, so the bar starts one medal lower and StampSequence
        // raises it. With 12 medals of 31, the text reads 11/31 first and 12/31 after the stamp.
        slider->SetValue(static_cast<float>(medal.medals - 1));
    }
    SetText(m_textHzNum, MedalsText(medal.medals - 1, medal.days));
    SetText(m_textMaxmedal, std::to_string(medal.days));
    SetShown(m_goTodayCrow, challenge->isNowDone);

    const auto* bar = m_sliderJd.get() != nullptr
                          ? m_sliderJd->gameObject()->GetComponent<engine::RectTransform>()
                          : nullptr;
    const float width = bar != nullptr ? bar->rect().width : 0;
    // The number of marks to light, from the count that includes the win: 9 of 31 lights none, 10
    // to 19 light one, 20 to 30 light two and 31 lights three. The full month is tested first,
    // because its count would otherwise fall into the range above 19.
    int lit = 1;
    if (medal.medals == medal.days) {
        lit = 3;
    } else if (medal.medals < 10) {
        lit = 0;
    } else if (medal.medals > 19) {
        lit = 2;
    }
    for (std::size_t i = 0; i < m_rtLine.size(); ++i) {
        engine::RectTransform* mark = m_rtLine[i].get();
        if (mark == nullptr) {
            continue;
        }
        // The first two marks sit at 10 and 20 medals along the bar: a width of 620 over 31 days
        // is 20 per medal, which puts them at 200 and 400. A further mark keeps its place and is
        // only coloured.
        if (i < 2) {
            mark->SetAnchoredPosition(
                {width / static_cast<float>(days) * 10 * static_cast<float>(i + 1), 0});
        }
        if (auto* image = mark->gameObject()->GetComponent<engine::Image>()) {
            image->SetColor(static_cast<int>(i) < lit ? engine::Color::white()
                                                      : engine::Color{0.5F, 0.5F, 0.5F, 1});
        }
    }
}

// The crown flies and shrinks for 0.25 seconds, then the cell is stamped. After a pause of 0.6 the
// slider takes 0.3 to reach the new count, the text follows, and 0.5 later the trophy step begins,
// about 1.65 seconds in all. Without a slider its 0.3 seconds drop out. If anything the stamp
// needs is missing, the trophy step runs at once, so the dialog still gets to its end.
void InGameDailyChallengeDialog::StampSequence() {
    engine::GameObject* crown = m_goCrow.get();
    ChallengeCell* cell = m_selectedCell.get();
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto& record = task != nullptr ? task->currentMonthlyRecord() : nullptr;
    if (crown == nullptr || cell == nullptr || !record || !record->monthlyMedal) {
        TrophyAnimation();
        return;
    }
    // A copy, because the text callback below uses the counts long after this method has returned.
    const ChallengeRecords::MonthlyMedal medal = *record->monthlyMedal;
    if (auto* grid = m_trGrid.get() != nullptr
                         ? m_trGrid->gameObject()->GetComponent<engine::RectTransform>()
                         : nullptr) {
        // The cells' places, before the crown flies to one.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    }
    const engine::Ref<InGameDailyChallengeDialog> self(this);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::TweenMove(crown->transform(), cell->transform()->position(), 0.25f)
                        .SetEase(engine::Ease::InQuart));
    sequence.Join(
        engine::TweenScale(crown->transform(), 0.0f, 0.25f).SetEase(engine::Ease::InQuart));
    sequence.AppendCallback([self] {
        InGameDailyChallengeDialog* dialog = self.get();
        if (dialog == nullptr || dialog->Gone()) {
            return;
        }
        if (ChallengeCell* stamped = dialog->m_selectedCell.get()) {
            stamped->PlayDoneAnimation();
        }
        SFXMgr::S().Effect(EffectSound::KnockSeal);
    });
    sequence.AppendInterval(0.6f);
    if (engine::Slider* slider = m_sliderJd.get()) {
        sequence.Append(engine::TweenValue(slider, static_cast<float>(medal.medals), 0.3f));
    }
    sequence.AppendCallback([self, medal] {
        if (InGameDailyChallengeDialog* dialog = self.get(); dialog != nullptr && !dialog->Gone()) {
            SetText(dialog->m_textHzNum, MedalsText(medal.medals, medal.days));
        }
    });
    sequence.AppendInterval(0.5f);
    sequence.AppendCallback([self] {
        if (InGameDailyChallengeDialog* dialog = self.get(); dialog != nullptr && !dialog->Gone()) {
            dialog->TrophyAnimation();
        }
    });
    sequence.SetAliveCheck([self] { return self.get() != nullptr; });
}

// Each way out of here leads to CloseDialog: at once when no trophy is due or an object is
// missing, otherwise after the show. That takes about 4.1 seconds: 0.5 for the punch, 0.3 for the
// move, 3 of holding and 0.3 for the shrink.
void InGameDailyChallengeDialog::TrophyAnimation() {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    int index = -1;
    if (task == nullptr || !task->GetTrophyIndex(index)) {
        CloseDialog();
        return;
    }
    // The cast turns a negative index into a huge one, so this single comparison rejects both ends
    // of the range.
    engine::Transform* trophy = static_cast<std::size_t>(index) < m_trTrophy.size()
                                    ? m_trTrophy[static_cast<std::size_t>(index)].get()
                                    : nullptr;
    engine::GameObject* light = m_goLight.get();
    if (trophy == nullptr || light == nullptr) {
        CloseDialog();
        return;
    }
    const engine::Ref<InGameDailyChallengeDialog> self(this);
    const engine::Ref<engine::Transform> presented(trophy);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::TweenPunchScale(trophy, {0.32f, 0.32f, 0.32f}, 0.5f, 2, 0));
    sequence.Append(engine::TweenMove(trophy, light->transform()->position(), 0.3f));
    sequence.Join(engine::TweenScale(trophy, 1.0f, 0.3f));
    sequence.AppendCallback([self, presented] {
        InGameDailyChallengeDialog* dialog = self.get();
        if (dialog == nullptr || dialog->Gone()) {
            return;
        }
        SFXMgr::S().Effect(EffectSound::LevelUp);
        SetShown(dialog->m_goContent, false);
        SetShown(dialog->m_goLight, true);
        engine::GameObject* glow = dialog->m_goLight.get();
        // The trophy becomes a sibling of the light. The tween that later shrinks the light's
        // parent then takes both down together.
        if (engine::Transform* shown = presented.get(); shown != nullptr && glow != nullptr) {
            shown->SetParent(glow->transform()->parent(), true);
        }
    });
    sequence.AppendInterval(3);
    sequence.Append(engine::TweenScale(light->transform()->parent(), 0.0f, 0.3f));
    sequence.AppendCallback([self] {
        if (InGameDailyChallengeDialog* dialog = self.get(); dialog != nullptr && !dialog->Gone()) {
            dialog->CloseDialog();
        }
    });
    sequence.SetAliveCheck([self] { return self.get() != nullptr; });
}

// Only the first call gets through; later ones stop at the flag. The callback runs before the
// selected day is reset, so it can still see that day.
void InGameDailyChallengeDialog::CloseDialog() {
    if (m_isDestroy) {
        return;
    }
    if (Action callCall = std::move(m_callCall)) {
        // A moved-from std::function has no specified content, so it is emptied by hand. This also
        // keeps a nested CloseDialog from running the callback a second time.
        m_callCall = nullptr;
        callCall();
    }
    if (TaskDailyChallenge* task = TaskDailyChallenge::S()) {
        task->ResetSelectedDay();
    }
    m_isDestroy = true;
    UIMgr::S().CloseUIDialog(UIDialogName::InGameDailyChallengeDialog);
}

// Lists the references that are set from outside. The closing flag, the selected cell and the
// callback are run-time state and stay out.
void InGameDailyChallengeDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_goCell", &InGameDailyChallengeDialog::m_goCell)
        .Field("m_trGrid", &InGameDailyChallengeDialog::m_trGrid)
        .Field("m_monthly", &InGameDailyChallengeDialog::m_monthly)
        .Field("m_goLight", &InGameDailyChallengeDialog::m_goLight)
        .Field("m_goCrow", &InGameDailyChallengeDialog::m_goCrow)
        .Field("m_goTodayCrow", &InGameDailyChallengeDialog::m_goTodayCrow)
        .Field("m_rtLine", &InGameDailyChallengeDialog::m_rtLine)
        .Field("m_trTrophy", &InGameDailyChallengeDialog::m_trTrophy)
        .Field("m_goContent", &InGameDailyChallengeDialog::m_goContent)
        .Field("m_sliderJd", &InGameDailyChallengeDialog::m_sliderJd)
        .Field("m_textHzNum", &InGameDailyChallengeDialog::m_textHzNum)
        .Field("m_textMaxmedal", &InGameDailyChallengeDialog::m_textMaxmedal)
        .Field("m_firework_1", &InGameDailyChallengeDialog::m_firework_1)
        .Field("m_firework_2", &InGameDailyChallengeDialog::m_firework_2)
        .Field("m_firework_3", &InGameDailyChallengeDialog::m_firework_3)
        .Field("m_firework", &InGameDailyChallengeDialog::m_firework)
        .Field("m_frame", &InGameDailyChallengeDialog::m_frame)
        .Field("m_theme", &InGameDailyChallengeDialog::m_theme)
        .Field("uIDailyChallengeTrophyImages",
               &InGameDailyChallengeDialog::uIDailyChallengeTrophyImages);
}
