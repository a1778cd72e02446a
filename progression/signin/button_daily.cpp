/*
 * Keeps a progress ring in step with the daily goals and opens the goals dialog on a tap. Start
 * registers for the task-refresh message and draws once; from then on each such message goes
 * through OnEvent to UpdateUI, which reads the count from TaskDailyGoals and tweens the ring.
 * Animation pulses the check mark, then refreshes the ring before it runs the caller's callback.
 */
#include "progression/signin/button_daily.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/messages.h"
#include "progression/goals/daily_goal_dialog.h"
#include "progression/goals/task_daily_goals.h"

namespace {

constexpr float kFillSeconds = 0.2f;
constexpr float kPulseSeconds = 0.15f;
constexpr int kGoals = 3;

}  // namespace

void ButtonDaily::Awake() {
    m_instance = engine::Ref<ButtonDaily>(this);
}

void ButtonDaily::Start() {
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener(this, &ButtonDaily::OnClick);
    }
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTaskProcess,
                                    Vorn::OnEvent(this, &ButtonDaily::OnEvent));
    UpdateUI();
}

void ButtonDaily::OnDestroy() {
    // Takes back the registration made in Start, with the same key, object and method.
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshTaskProcess,
                                      Vorn::OnEvent(this, &ButtonDaily::OnEvent));
}

void ButtonDaily::OnEvent(int /*key*/, const Vorn::EventParams& /*param*/) {
    UpdateUI();
}

// Falls back to the button's own transform, so a caller gets a target even without a check mark.
engine::Transform* ButtonDaily::targetTrans() {
    engine::Transform* check = m_trCheck.get();
    return check != nullptr ? check : transform();
}

void ButtonDaily::UpdateUI() {
    const TaskDailyGoals* goals = TaskDailyGoals::S();
    engine::Image* bar = m_imageProgressBar.get();
    if (goals == nullptr || bar == nullptr) {
        return;
    }
    const float fill =
        static_cast<float>(goals->finishedAndClaimedCount()) / static_cast<float>(kGoals);
    // One goal of three gives a fill of about 0.333. The tolerance absorbs float rounding, so a
    // refresh with an unchanged count starts no new tween once the ring has settled.
    if (std::abs(fill - bar->fillAmount()) > 1e-4F) {
        engine::TweenFillAmount(bar, fill, kFillSeconds);
    }
}

void ButtonDaily::OnClick() {
    if (!bDisable) {
        DailyGoalDialog::Show(false, 0, nullptr);
    }
}

void ButtonDaily::Animation(float endScale, std::function<void()> callBack) {
    engine::Transform* check = m_trCheck.get();
    if (check == nullptr) {
        return;
    }
    const engine::Ref<ButtonDaily> self(this);
    // Two yoyo loops run to endScale and back: 2 × 0.15 = 0.3 s, ending at the starting scale.
    engine::TweenScale(check, endScale, kPulseSeconds)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetAliveCheck([self] { return self.get() != nullptr; })
        .OnComplete([self, callBack = std::move(callBack)] {
            if (ButtonDaily* button = self.get()) {
                button->UpdateUI();
            }
            if (callBack) {
                callBack();
            }
        });
}

void ButtonDaily::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageProgressBar", &ButtonDaily::m_imageProgressBar)
        .Field("m_button", &ButtonDaily::m_button)
        .Field("m_trCheck", &ButtonDaily::m_trCheck);
}
