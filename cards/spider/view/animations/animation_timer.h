#pragma once

#include <functional>
#include <memory>

namespace CardGame {

// One pending game-time callback of an animation. Posting again replaces the pending one;
// cancelling, or destroying the owner, drops it without a call.
class AnimationTimer {
public:
    AnimationTimer() = default;
    ~AnimationTimer() { Cancel(); }
    AnimationTimer(const AnimationTimer&) = delete;
    AnimationTimer& operator=(const AnimationTimer&) = delete;

    void Post(std::function<void()> callback, float delay);
    void Cancel();
    // The id of the pending timer, -1 when none.
    int id() const { return *m_id; }

private:
    std::shared_ptr<int> m_id = std::make_shared<int>(-1);
};

}  // namespace CardGame
