/*
 * Adds frame time to each registered timer and calls its delegate once the interval is reached; a
 * one-shot timer then removes itself through the current manager.
 */
#include "services/appservice/ry_timer.h"

#include <algorithm>

#include "engine/core/time.h"

void RyTimer::Update(float dt) {
    duration += dt;
    if (duration < interval) {
        return;
    }
    if (timeoutDelegate) {
        timeoutDelegate(*this);
    }
    if (!repeated) {
        Invalid();
    } else {
        // Keeps the surplus: an interval of 1.0 reached at 1.25 leaves 0.25 towards the next
        // firing.
        duration -= interval;
    }
}

void RyTimer::Invalid() {
    timeoutDelegate = nullptr;
    if (RyTimerMgr* manager = RyTimerMgr::Current()) {
        manager->RemoveTimer(*this);
    }
}

void RyTimerMgr::AddTimer(RyTimer& timer) {
    timers_.push_back(&timer);
}

void RyTimerMgr::RemoveTimer(RyTimer& timer) {
    const auto found = std::find(timers_.begin(), timers_.end(), &timer);
    if (found != timers_.end()) {
        timers_.erase(found);
    }
}

void RyTimerMgr::Awake() {
    current = this;
}

void RyTimerMgr::Update() {
    const float dt = engine::Time::deltaTime();
    // Runs backwards so that a timer removing itself shifts only entries already visited. The
    // index is checked again because a callback may remove several timers.
    for (std::size_t i = timers_.size(); i-- > 0;) {
        if (i < timers_.size()) {
            timers_[i]->Update(dt);
        }
    }
}

void RyTimerMgr::OnDestroy() {
    if (current.get() == this) {
        current = nullptr;
    }
}
