#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "framework/event_system.h"

// The new day's goals toast: slides in over the table, holds, shrinks to its round badge and
// flies the badge to the game screen's daily button. Any dialog opening ends it at once. Its
// callback runs exactly once.
class DailyGoalNotification final : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.3F;
    static constexpr float kHoldSeconds = 3.F;
    static constexpr float kShrinkSeconds = 0.3F;
    static constexpr float kPauseSeconds = 0.4F;
    static constexpr float kFlySeconds = 0.4F;
    static constexpr float kButtonPulseScale = 1.3F;

    engine::Ref<engine::RectTransform> m_rtT;
    engine::Ref<engine::RectTransform> m_rtBg;
    engine::Ref<engine::RectTransform> m_rtRound;
    float m_moveY = 600;
    float m_delay = 0;
    std::function<void()> m_closeCallback;

    static void Show(std::function<void()> closeCallback, float delay);

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void Setup(std::function<void()> closeCallback, float delay);
    engine::Routine Play();
    void OnEvent(int key, const Vorn::EventParams& param);
    // Hands the callback on and closes.
    void Finish();

    bool m_listening = false;
};
