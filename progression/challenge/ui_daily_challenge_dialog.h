#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "progression/challenge/challenge_records.h"
#include "progression/challenge/daily_challenge_grid.h"
#include "shell/ui/base_dialog.h"

// The calendar: one month's days, its medal bar with the bronze and silver marks, the selected
// day with Play or Replay, the medals won in all and the entry to the medal room. Play starts
// the selected day's challenge on a new game page.
class UIDailyChallengeDialog : public BaseDialog {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonMedalRoom;
    engine::Ref<engine::Button> m_buttonPlays;
    engine::Ref<engine::Button> m_buttonReplays;
    // Shown under the native test switch "challenge": books the win without playing.
    engine::Ref<engine::Button> m_buttonTest;
    engine::Ref<engine::Slider> m_sliderJd;
    engine::Ref<engine::Text> m_textHzNum;
    engine::Ref<engine::Text> m_textMaxmedal;
    // The bronze and silver marks on the medal bar.
    std::vector<engine::Ref<engine::RectTransform>> m_rtLine;
    engine::Ref<engine::Text> m_textAllMedal;
    // [0] the word for today, [1] the date.
    std::vector<engine::Ref<engine::Text>> m_textDate;
    // [0] not won, [1] won.
    std::vector<engine::Ref<engine::GameObject>> m_goRili;
    engine::Ref<engine::GameObject> m_goNewTag;
    engine::Ref<engine::GameObject> m_goTodayTrophy;
    engine::Ref<DailyChallengeGrid> m_dailyChallengeGrid;

    // Opens the calendar (the open one is refilled) with the sound.
    static UIDailyChallengeDialog* Show(int lastChallengeType, Action callBack);

    // The month the grid shows.
    std::shared_ptr<ChallengeRecords::MonthlyRecord> monthlyRecord() const;
    void RefreshUI();
    void CloseDialog();
    void OnBackPressed() override { CloseDialog(); }
    void OnClickMedalRoom();
    void OnClickPlay();
    void OnClickReplay();
    void OnClickTest() { m_isSkipGame = !m_isSkipGame; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;
    // The medal bar's fill shows only once a medal was won.
    virtual bool ShowsEmptyMedalFill() const { return false; }

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    // After 0.1 s: the chosen day becomes the challenge in play and its round starts.
    void StartChallenge(bool replay);
    void RunStart(bool replay);

    int m_lastChallengeType = -1;
    Action m_callBack;
    bool m_isSkipGame = false;
    int m_startTimer = 0;
};

// The calendar's second form for the same dialog: its medal bar's fill always shows. Nothing
// opens it; a template may carry it instead of the calendar.
class DailyChallengeDialog final : public UIDailyChallengeDialog {
protected:
    bool ShowsEmptyMedalFill() const override { return true; }
};
