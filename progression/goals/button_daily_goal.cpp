/*
 * Shows the state of the daily goals on a button that opens their dialog. Start hides the button
 * when the goals are not available, otherwise it wires the click and calls RefreshDailyIcon, which
 * reads the task afresh and can be called again after a goal changes. PlayAnimation shakes the
 * icon with the control block shown.
 */
#include "progression/goals/button_daily_goal.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "progression/goals/daily_goal_dialog.h"
#include "progression/goals/task_daily_goals.h"
#include "shell/ui/control_block.h"

engine::Ref<ButtonDailyGoal> ButtonDailyGoal::s_instance;

void ButtonDailyGoal::Awake() {
    s_instance = this;
}

void ButtonDailyGoal::Start() {
    const TaskDailyGoals* task = TaskDailyGoals::S();
    if (task == nullptr || !task->isAvailable()) {
        // Returns before the click listener is added, so a hidden button stays unwired.
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Button* button = m_buttonGoal.get()) {
        button->onClick().AddListener(this, &ButtonDailyGoal::OnClick);
    }
    RefreshDailyIcon();
}

void ButtonDailyGoal::OnDestroy() {
    // Clears the shared reference just when it still points here, so a newer button that has taken
    // it over in Awake is kept.
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
    if (engine::Button* button = m_buttonGoal.get()) {
        button->onClick().RemoveAllListeners();
    }
}

void ButtonDailyGoal::RefreshDailyIcon() {
    const TaskDailyGoals* task = TaskDailyGoals::S();
    if (task == nullptr) {
        return;
    }
    const int done = task->finishedAndClaimedCount();
    if (engine::GameObject* tag = m_imageNewtag.get()) {
        // The tag goes away once all three goals are finished and claimed.
        tag->SetActive(done < 3);
    }
    for (std::size_t i = 0; i < m_goChecklist.size(); ++i) {
        // Entry 0 stands for goal type 1, entry 1 for type 2 and so on, so the order of the
        // checklist matters. A type without a goal today shows no check.
        const TaskDailyGoals::Goal* goal = task->GetDailyGoalByType(
            static_cast<TaskDailyGoals::DailyGoalType>(static_cast<int>(i) + 1));
        if (engine::GameObject* check = m_goChecklist[i].get()) {
            check->SetActive(goal != nullptr && goal->isFinishedAndClaimed());
        }
    }
    if (engine::Text* count = m_textCout.get()) {
        count->SetText("<color=#F5FF78>" + std::to_string(done) + "</color> / 3");
    }
}

void ButtonDailyGoal::OnClick() {
    DailyGoalDialog::Show(false, 0, nullptr);
}

void ButtonDailyGoal::PlayAnimation(std::function<void()> callback) {
    ControlBlock::Show();
    // Falls back to the whole button when no icon is set.
    engine::Transform* icon = m_imageIcon.get() != nullptr ? m_imageIcon->transform() : transform();
    // The control block stays up for the 0.2 s delay plus the 1.2 s shake, 1.4 s in all. It is
    // hidden before the callback runs, so a block the callback shows is not taken down here.
    engine::TweenPunchRotation(icon, {0, 0, 20}, 1.2F, 6, 1)
        .SetDelay(0.2F)
        .OnComplete([finished = std::move(callback)] {
            ControlBlock::Hide();
            if (finished) {
                finished();
            }
        });
}

void ButtonDailyGoal::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_buttonGoal", &ButtonDailyGoal::m_buttonGoal)
        .Field("m_imageIcon", &ButtonDailyGoal::m_imageIcon)
        .Field("m_imageNewtag", &ButtonDailyGoal::m_imageNewtag)
        .Field("m_goChecklist", &ButtonDailyGoal::m_goChecklist)
        .Field("m_textCout", &ButtonDailyGoal::m_textCout)
        .Method("OnClick", &ButtonDailyGoal::OnClick);
}
