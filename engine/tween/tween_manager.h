#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "engine/tween/tween_id.h"

namespace engine {

class Engine;

namespace tween_detail {
class TweenCore;
}

// Runs every tween that is not inside a sequence. The host calls Update once a frame, after
// the late update, with the frame's scaled and unscaled delta.
class TweenManager {
public:
    static void Update(float deltaTime, float unscaledDeltaTime);
    // Makes the engine call Update every frame after LateUpdate with Time's scaled and
    // unscaled deltas; answers the stage handle. Tweens left from an earlier engine are
    // dropped (Clear): a new engine starts with none.
    static int InstallFrameStage(Engine& engine);
    // Drops every tween without running any callback; their handles read as dead.
    static void Clear();

    // Each returns how many tweens it touched. `complete` jumps a tween to its end value and
    // fires its completion before it is killed.
    static int Kill(const TweenId& id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const TweenId& id);
    static int CompleteTarget(const void* target);
    static int Pause(const TweenId& id);
    static int Play(const TweenId& id);

    // Whether a live tween has this id (or target) and is playing.
    static bool IsTweening(const TweenId& id);
    static bool IsTweeningTarget(const void* target);
    // Live tweens run by the manager (sequences count once).
    static int ActiveCount();

    // Seeds the random source of shakes.
    static void SetRandomSeed(std::uint32_t seed);
    static std::mt19937& Random();

    // Takes ownership of a new tween; it runs from the next Update.
    static std::shared_ptr<tween_detail::TweenCore> Add(
        std::shared_ptr<tween_detail::TweenCore> tween);
    // Kills one tween (a tween inside a sequence dies with its sequence only).
    static void KillTween(tween_detail::TweenCore& tween, bool complete);
};

}  // namespace engine
