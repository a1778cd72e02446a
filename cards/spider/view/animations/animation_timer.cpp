/*
 * Keeps at most one callback pending by cancelling before each post. The posted function shares
 * the id slot only weakly, so it does nothing once the owner is gone.
 */
#include "cards/spider/view/animations/animation_timer.h"

#include <utility>

#include "framework/timer.h"

namespace CardGame {

void AnimationTimer::Post(std::function<void()> callback, float delay) {
    Cancel();
    Vorn::Timer* timer = Vorn::Timer::S();
    if (timer == nullptr) {
        return;
    }
    *m_id = timer->Post2Scale(
        [slot = std::weak_ptr<int>(m_id), callback = std::move(callback)](int) {
            const std::shared_ptr<int> id = slot.lock();
            if (id == nullptr) {
                return;
            }
            *id = -1;
            // The slot already reads -1 here, so a callback that posts again keeps its new id.
            callback();
        },
        delay);
}

void AnimationTimer::Cancel() {
    if (*m_id < 0) {
        return;
    }
    // Through the registry, so that a timer service already gone is not made again.
    if (Vorn::Timer::TimeItem* item = Vorn::Timer::TimeItem::GetTimeItemByID(*m_id)) {
        item->Cancel();
    }
    *m_id = -1;
}

}  // namespace CardGame
