/*
 * Runs one clip's time on an object. Start sets the time, and each Advance moves it, samples the
 * clip and then passes the stretch of time covered to SendEvents. The generation counter goes up
 * with every Start and Stop, so a step in progress can tell that a handler has changed the
 * playback and give up.
 */
#include "engine/anim/clip_playback.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Loops run at most this many whole cycles of events in one step (a very short clip and a
// long frame).
constexpr int kMaxCyclesPerStep = 64;

// Wraps whichever value the variant holds; monostate, meaning no argument, becomes an empty any.
std::any ArgumentOf(const AnimationEvent::Argument& argument) {
    return std::visit(
        [](const auto& value) -> std::any {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {};
            } else {
                return value;
            }
        },
        argument);
}

}  // namespace

void ClipPlayback::Start(const AnimationClip* clip, double time) {
    clip_ = clip;
    time_ = std::max(0.0, time);
    fresh_ = true;
    playing_ = true;
    ++generation_;
}

void ClipPlayback::Stop() {
    playing_ = false;
    ++generation_;
}

double ClipPlayback::normalizedTime() const {
    double length = clip_ ? clip_->length() : 0;
    return length > 0 ? time_ / length : 0;
}

bool ClipPlayback::finished() const {
    return clip_ && !clip_->loop() && time_ >= clip_->length();
}

void ClipPlayback::Advance(GameObject& root, double delta) {
    if (!playing_) {
        return;
    }
    double from = time_;
    bool includeFrom = fresh_;
    fresh_ = false;
    // The first step after a start shows the starting time itself.
    if (!includeFrom) {
        time_ += std::max(0.0, delta);
    }
    if (!clip_) {
        return;
    }
    double length = clip_->length();
    bool looping = clip_->loop() && length > 0;
    // With a looping clip of length 2, time 5 samples at 1. Time 4 gives a remainder of 0 and is
    // moved to 2 below.
    double sampleAt = looping ? std::fmod(time_, length) : std::min(time_, length);
    // The end of a loop shows the last frame, not the first.
    if (looping && sampleAt == 0 && time_ > 0) {
        sampleAt = length;
    }
    unsigned generation = generation_;
    clip_->SampleAnimation(root, static_cast<float>(sampleAt));
    if (generation == generation_) {
        SendEvents(root, from, time_, includeFrom);
    }
}

void ClipPlayback::SendEvents(GameObject& root, double from, double to, bool includeFrom) {
    const AnimationClip* clip = clip_;
    if (clip->events().empty()) {
        return;
    }
    double length = clip->length();
    bool looping = clip->loop() && length > 0;
    if (!looping) {
        // Once the clip has ended, both times clamp to the length, so the range is empty and an
        // event at the very end is not repeated.
        from = std::min(from, length);
        to = std::min(to, length);
    }
    long long firstCycle = looping ? static_cast<long long>(std::floor(from / length)) : 0;
    long long lastCycle = looping ? static_cast<long long>(std::floor(to / length)) : 0;
    lastCycle = std::min(lastCycle, firstCycle + kMaxCyclesPerStep);
    unsigned generation = generation_;
    Ref<GameObject> alive(&root);
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        double offset = looping ? static_cast<double>(cycle) * length : 0;
        const std::vector<AnimationEvent>& events = clip->events();
        for (size_t i = 0; i < events.size(); ++i) {
            double at = offset + events[i].time;
            bool crossed = (at > from || (includeFrom && at == from)) && at <= to;
            if (!crossed) {
                continue;
            }
            root.SendMessage(events[i].functionName, ArgumentOf(events[i].argument));
            // A handler may restart or stop the playback or destroy the object, so both are
            // checked after each message.
            if (generation != generation_ || !alive) {
                return;
            }
        }
    }
}

}  // namespace engine
