/*
 * Runs the daily challenge calendar: it fills the medal bar and the selected day's details, and
 * starts that day's challenge. The month on show belongs to the grid, and the dialog asks the grid
 * for it each time instead of keeping a copy. A refresh message leads to RefreshUI, which redraws
 * from that month and from the daily challenge task. Play and Replay share one path: a short
 * timer, then RunStart, which hands the chosen challenge and month to the task before the dialog
 * closes and the game manager starts the round. The task must hold both by then, since the round
 * itself is told nothing but the replay flag.
 */
#include "progression/challenge/ui_daily_challenge_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "bridge/tor_jni.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/type_info.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "framework/widgets/ui_parts.h"
#include "progression/challenge/button_challenge.h"
#include "progression/challenge/task_daily_challenge.h"
#include "services/analytics/ta_events.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Vorn::SetShown;
using Vorn::SetText;

// The day of a month as each language writes it ("March {0}", "{0} марта", "3月{0}日").
std::string MonthDayKey(int month) {
    char key[32];
    // Two digits with a leading zero: month 3 gives "DateMonthDay03", which fits the buffer with
    // room to spare.
    std::snprintf(key, sizeof key, "DateMonthDay%02d", month);
    return key;
}

}  // namespace

UIDailyChallengeDialog* UIDailyChallengeDialog::Show(int lastChallengeType, Action callBack) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIDailyChallengeDialog* dialog = nullptr;
    // The lambda writes to a local by reference, so this relies on it running before OpenUIDialog
    // returns. If it does not run, or the instance lacks this component, the result is null and
    // the callback is dropped.
    UIMgr::S().OpenUIDialog(UIDialogName::DailyChallenge, [&](engine::GameObject* instance) {
        dialog = instance->GetComponent<UIDailyChallengeDialog>();
    });
    if (dialog != nullptr) {
        dialog->m_lastChallengeType = lastChallengeType;
        dialog->m_callBack = std::move(callBack);
    }
    return dialog;
}

void UIDailyChallengeDialog::Start() {
    TAData::Event::Send(TAData::Event::function("challenge", "in"));
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &UIDailyChallengeDialog::CloseDialog);
    }
    if (engine::Button* medalRoom = m_buttonMedalRoom.get()) {
        medalRoom->onClick().AddListener(this, &UIDailyChallengeDialog::OnClickMedalRoom);
    }
    if (engine::Button* play = m_buttonPlays.get()) {
        play->onClick().AddListener(this, &UIDailyChallengeDialog::OnClickPlay);
    }
    if (engine::Button* replay = m_buttonReplays.get()) {
        replay->onClick().AddListener(this, &UIDailyChallengeDialog::OnClickReplay);
    }
    // Registered before the grid is set up at the end of Start, so a refresh message sent during
    // that setup can already reach RefreshUI.
    Vorn::EventSystem::S().Register(UICommonMessage::RefreshUIDailyChallenge,
                                    Vorn::OnEvent(this, &UIDailyChallengeDialog::OnEvent));
    const bool testSwitch = TorJni::IsTestOn("challenge");
    SetShown(m_buttonTest, testSwitch);
    // With the test switch off, the button is hidden and also gets no listener, so m_isSkipGame
    // stays false.
    if (engine::Button* test = m_buttonTest.get(); test != nullptr && testSwitch) {
        test->onClick().AddListener(this, &UIDailyChallengeDialog::OnClickTest);
    }
    if (DailyChallengeGrid* grid = m_dailyChallengeGrid.get()) {
        grid->SetUp();
    }
}

void UIDailyChallengeDialog::OnDestroy() {
    Vorn::EventSystem::S().UnRegister(UICommonMessage::RefreshUIDailyChallenge,
                                      Vorn::OnEvent(this, &UIDailyChallengeDialog::OnEvent));
    // The pending callback holds a bare pointer to this dialog, so it must be cancelled before the
    // dialog is gone. The timer service itself may already be absent here.
    if (m_startTimer != 0) {
        if (Vorn::Timer* timer = Vorn::Timer::S()) {
            timer->Cancel(m_startTimer);
        }
    }
}

void UIDailyChallengeDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::RefreshUIDailyChallenge)) {
        RefreshUI();
    }
}

// Returns shared ownership, so a caller's record stays valid even if the grid moves to another
// month meanwhile. Null when there is no grid or it has no month yet.
std::shared_ptr<ChallengeRecords::MonthlyRecord> UIDailyChallengeDialog::monthlyRecord() const {
    const DailyChallengeGrid* grid = m_dailyChallengeGrid.get();
    return grid != nullptr ? grid->monthlyRecord : nullptr;
}

void UIDailyChallengeDialog::RefreshUI() {
    TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto record = monthlyRecord();
    // With the task or the month missing, the widgets keep what they last showed.
    if (task == nullptr || !record) {
        return;
    }
    if (engine::GameObject* tag = m_goNewTag.get()) {
        tag->SetActive(task->isNewTrophy());
    }
    const ChallengeRecords::MonthlyMedal medal =
        record->monthlyMedal ? *record->monthlyMedal : ChallengeRecords::MonthlyMedal{};
    // A month without a medal entry may report no days; at least 1 keeps the slider range positive
    // and the division for the marks below defined. The texts further down still print the
    // unclamped number.
    const int days = std::max(medal.days, 1);
    if (engine::Slider* slider = m_sliderJd.get()) {
        slider->SetMaxValue(static_cast<float>(days));
        slider->SetValue(static_cast<float>(medal.medals));
        if (engine::RectTransform* fill = slider->fillRect()) {
            // The fill is hidden at zero medals unless a derived dialog overrides the hook to keep
            // it visible.
            fill->gameObject()->SetActive(medal.medals > 0 || ShowsEmptyMedalFill());
        }
        const auto* rect = slider->gameObject()->GetComponent<engine::RectTransform>();
        const float width = rect != nullptr ? rect->rect().width : 0;
        for (std::size_t i = 0; i < m_rtLine.size() && i < 2; ++i) {
            if (engine::RectTransform* mark = m_rtLine[i].get()) {
                // Marks stand at 10 and 20 medals, measured along the bar's width: a bar 600 wide
                // in a 30-day month has 20 per day, so they land at 200 and 400.
                mark->SetAnchoredPosition(
                    {width / static_cast<float>(days) * 10 * static_cast<float>(i + 1), 0});
            }
        }
    }
    SetText(m_textHzNum, std::to_string(medal.medals) + "/" + std::to_string(medal.days));
    SetText(m_textMaxmedal, std::to_string(medal.days));

    // Without a selected day, the buttons, date and day icons are left as they were; only the
    // total after this block is still updated.
    if (const ChallengeRecords::DailyRecord* selected = record->selectedDailyRecord()) {
        const bool won = selected->isDone();
        // Exactly one of the two buttons is offered: Play until the day is won, Replay afterwards.
        SetShown(m_buttonPlays, !won);
        SetShown(m_buttonReplays, won);
        const bool isToday = selected->day == TaskDailyChallenge::Today();
        if (!m_textDate.empty()) {
            SetShown(m_textDate[0], isToday);
            SetText(m_textDate[0], Loc::Get("Today"));
        }
        if (m_textDate.size() > 1) {
            // The shown month chooses the translated pattern and the selected day fills its
            // placeholder, so "March {0}" with day 5 reads "March 5". Word order is thus left to
            // the translation.
            SetText(
                m_textDate[1],
                Vorn::Log::Format(Loc::Get(MonthDayKey(record->month())),
                                  {std::to_string(static_cast<unsigned>(selected->day.day()))}));
        }
        if (!m_goRili.empty()) {
            SetShown(m_goRili[0].get(), !won);
        }
        if (m_goRili.size() > 1) {
            SetShown(m_goRili[1].get(), won);
        }
        SetShown(m_goTodayTrophy.get(), selected->challenges && selected->challenges->isNowDone);
    }
    SetText(m_textAllMedal, ": " + std::to_string(task->allTimeMedal()));
}

void UIDailyChallengeDialog::CloseDialog() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::daily_challenge_close));
    TAData::Event::Send(TAData::Event::function("challenge", "out"));
    // Also called from RunStart, so the opener is told whether the player closes the calendar or
    // starts a challenge.
    if (m_callBack) {
        m_callBack();
    }
    if (ButtonChallenge* button = ButtonChallenge::S()) {
        button->RefreshNewTag();
    }
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::DailyChallenge); });
}

void UIDailyChallengeDialog::OnClickMedalRoom() {
    SFXMgr::S().Basic(BasicSound::Tap);
    if (TaskDailyChallenge* task = TaskDailyChallenge::S()) {
        // Clears the flag in the task, which RefreshUI reads; the tag is then hidden directly, so
        // it goes away without waiting for a refresh.
        task->isNewTrophy(false);
    }
    SetShown(m_goNewTag.get(), false);
    UIMgr::S().OpenUIDialog(UIDialogName::MedalRoomDailog);
}

void UIDailyChallengeDialog::OnClickPlay() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::daily_challenge_play));
    SFXMgr::S().Basic(BasicSound::Tap);
    StartChallenge(false);
}

void UIDailyChallengeDialog::OnClickReplay() {
    SFXMgr::S().Basic(BasicSound::Tap);
    StartChallenge(true);
}

void UIDailyChallengeDialog::StartChallenge(bool replay) {
    Vorn::Timer* timer = Vorn::Timer::S();
    // A non-zero id means a start is already pending, so a second tap on Play or Replay within the
    // delay is ignored.
    if (timer == nullptr || m_startTimer != 0) {
        return;
    }
    m_startTimer = timer->Post2Scale(
        [this, replay](int) {
            // Cleared first, because the id is spent once the callback runs. RunStart can return
            // with the dialog still open, and a leftover id would then block later taps and make
            // OnDestroy cancel a finished timer.
            m_startTimer = 0;
            RunStart(replay);
        },
        0.1F);
}

void UIDailyChallengeDialog::RunStart(bool replay) {
    if (m_callBack) {
        m_callBack();
    }
    TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto record = monthlyRecord();
    const ChallengeRecords::DailyRecord* selected =
        record ? record->selectedDailyRecord() : nullptr;
    // With no task or no selected day nothing starts and the dialog stays open.
    if (task == nullptr || selected == nullptr) {
        return;
    }
    // Both must be set before the win is booked or the round starts: OnGameWin books the challenge
    // in play, and ResetSelectedDay picks the next day in the current record.
    task->playingChallenge(selected->challenges);
    task->currentMonthlyRecord(record);
    // The switch is asked again here, so the toggle alone does not skip the round.
    if (TorJni::IsTestOn("challenge") && m_isSkipGame) {
        task->OnGameWin();
        task->ResetSelectedDay();
        if (DailyChallengeGrid* grid = m_dailyChallengeGrid.get()) {
            grid->ReloadData(record->year(), record->month());
        }
        // Cleared last, because passing null also drops a loaded older month. Until this point the
        // booking, the new selection and the grid reload can still find it.
        task->playingChallenge(nullptr);
        return;
    }
    // Captures just the replay flag, not the dialog, which the first call inside closes. The
    // challenge is set up in the game manager before the game page replaces the current one.
    OnDialogClose([replay] {
        UIMgr::S().CloseUIDialog(UIDialogName::DailyChallenge);
        UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
        if (GameMgr* manager = GameMgr::S()) {
            manager->StartChallengeGame(replay);
        }
        UIMgr::S().ReplaceUIPage(UIPageName::GamePage, true, {});
    });
}

// Lists the widget references and click handlers by name. The run-time state, such as the
// callback, the skip flag and the timer id, is left out and starts from its defaults.
void UIDailyChallengeDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &UIDailyChallengeDialog::m_buttonClose)
        .Field("m_buttonMedalRoom", &UIDailyChallengeDialog::m_buttonMedalRoom)
        .Field("m_buttonPlays", &UIDailyChallengeDialog::m_buttonPlays)
        .Field("m_buttonReplays", &UIDailyChallengeDialog::m_buttonReplays)
        .Field("m_buttonTest", &UIDailyChallengeDialog::m_buttonTest)
        .Field("m_sliderJd", &UIDailyChallengeDialog::m_sliderJd)
        .Field("m_textHzNum", &UIDailyChallengeDialog::m_textHzNum)
        .Field("m_textMaxmedal", &UIDailyChallengeDialog::m_textMaxmedal)
        .Field("m_rtLine", &UIDailyChallengeDialog::m_rtLine)
        .Field("m_textAllMedal", &UIDailyChallengeDialog::m_textAllMedal)
        .Field("m_textDate", &UIDailyChallengeDialog::m_textDate)
        .Field("m_goRili", &UIDailyChallengeDialog::m_goRili)
        .Field("m_goNewTag", &UIDailyChallengeDialog::m_goNewTag)
        .Field("m_goTodayTrophy", &UIDailyChallengeDialog::m_goTodayTrophy)
        .Field("m_dailyChallengeGrid", &UIDailyChallengeDialog::m_dailyChallengeGrid)
        .Method("CloseDialog", &UIDailyChallengeDialog::CloseDialog)
        .Method("OnClickMedalRoom", &UIDailyChallengeDialog::OnClickMedalRoom)
        .Method("OnClickPlay", &UIDailyChallengeDialog::OnClickPlay)
        .Method("OnClickReplay", &UIDailyChallengeDialog::OnClickReplay)
        .Method("OnClickTest", &UIDailyChallengeDialog::OnClickTest);
}
