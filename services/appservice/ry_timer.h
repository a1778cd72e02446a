#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"

class RyTimer;
using OnTimeOut = std::function<void(RyTimer& timer)>;

// A timer of the per-frame timer service: fires at most once a frame, every `interval` seconds
// when repeated, else once.
class RyTimer {
public:
    float interval = 0;
    bool repeated = false;
    OnTimeOut timeoutDelegate;
    float duration = 0;

    void Update(float dt);
    // Drops the callback and leaves the timer service.
    void Invalid();
};

// Runs its timers every frame with the frame's delta, from the last one to the first.
class RyTimerMgr : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

    static RyTimerMgr* Current() { return current.get(); }

    // The timers are the caller's; they must stay alive while added.
    void AddTimer(RyTimer& timer);
    void RemoveTimer(RyTimer& timer);
    const std::vector<RyTimer*>& timers() const { return timers_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<RyTimerMgr> current;
    std::vector<RyTimer*> timers_;
};
