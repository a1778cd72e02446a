/*
 * Moves tweens and sequences along their own timelines and applies the values that result. Goto
 * drives it all: it takes an absolute time that includes the delay, runs Start once the delay is
 * over, then Render, firing callbacks on the way. A component tween turns that time into a loop
 * and an eased progress and passes Evaluate's result to the setter, while a sequence turns it into
 * Goto calls on its children, so nesting recurses through the same path. Sequence entries must be
 * in place before Start, which sorts them and fixes the duration. Setters and callbacks can kill
 * the tween mid-step, so `killed` is checked again between steps.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/core/log.h"

namespace engine::tween_detail {
namespace {

// Calls a callback through a copy, so that it may replace itself while it runs.
void Fire(const std::function<void()>& callback) {
    // Calling an empty std::function throws, so callbacks that were not set are skipped.
    if (callback) {
        auto copy = callback;
        copy();
    }
}

TweenComponents Slerp(const TweenComponents& a, TweenComponents b, float t) {
    float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // A quaternion and its negation are the same rotation; flipping b when the dot product is
    // negative takes the shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        for (float& c : b) {
            c = -c;
        }
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations the sine goes towards zero and the division loses precision, so
    // the plain linear weights stay. The normalization below brings that result back to unit
    // length.
    if (dot < 0.9995f) {
        const float angle = std::acos(std::min(dot, 1.0f));
        const float sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    TweenComponents out{};
    float length = 0.0f;
    for (int i = 0; i < 4; ++i) {
        out[i] = wa * a[i] + wb * b[i];
        length += out[i] * out[i];
    }
    length = std::sqrt(length);
    if (length > 0.0f) {
        for (float& c : out) {
            c /= length;
        }
    }
    return out;
}

float Distance(const TweenComponents& a, const TweenComponents& b, int size) {
    float sum = 0.0f;
    for (int i = 0; i < size; ++i) {
        sum += (b[i] - a[i]) * (b[i] - a[i]);
    }
    return std::sqrt(sum);
}

}  // namespace

TweenExtras& TweenCore::Extras() {
    if (!extras_) {
        extras_ = std::make_unique<TweenExtras>();
    }
    return *extras_;
}

namespace {

// A loop count of 0 is treated as 1. A tween without length runs once even when set to loop for
// ever, which keeps its footprint finite and lets CompleteNow divide by the loop duration.
int LoopsFor(double duration, int loops) {
    return duration <= kTimeEpsilon || loops == 0 ? 1 : loops;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
double FootprintFor(double duration, int loops, float delay) {
    const int count = LoopsFor(duration, loops);
    return count < 0 ? std::numeric_limits<double>::infinity() : delay + duration * count;
}

}  // namespace

int TweenCore::EffectiveLoops() const {
    return LoopsFor(LoopDuration(), loops);
}

double TweenCore::Footprint() const {
    return FootprintFor(LoopDuration(), loops, delay);
}

// A time on an inner loop boundary belongs to the start of the next loop, but the very end stays
// in the last one. With duration 2 and 3 loops, 2 gives loop 1 at 0, and 6 gives loop 2 at 2
// rather than loop 3 at 0.
void TweenCore::SplitLoops(double active, int& loop, double& inLoop) const {
    const double duration = LoopDuration();
    const int count = EffectiveLoops();
    if (duration <= kTimeEpsilon) {
        loop = 0;
        inLoop = duration;
        return;
    }
    loop = static_cast<int>(std::floor(active / duration));
    inLoop = active - loop * duration;
    if (count > 0 && loop >= count) {
        loop = count - 1;
        inLoop = duration;
    }
}

void TweenCore::Goto(double time) {
    const double duration = LoopDuration();
    const double end = FootprintFor(duration, loops, delay);
    time = std::max(time, 0.0);
    // Snapping to the exact end lets the equality tests here and at `atEnd` work despite rounding.
    // Endless loops have an infinite end, which a finite time never reaches.
    if (time >= end - kTimeEpsilon) {
        time = end;
    }
    // Repeated calls with the same time cost nothing and fire nothing; a sequence relies on this
    // when it revisits children that have already ended. The initial position of -1 lets a first
    // Goto(0) through.
    if (time == position_) {
        return;
    }
    const double previous = position_;
    position_ = time;
    double active = time - delay;
    // Only a tween that has not started waits out its delay. One that is moved back into the delay
    // goes on with `active` clamped to 0, so its start value is applied again.
    if (active < -kTimeEpsilon && !started_) {
        return;
    }
    active = std::max(active, 0.0);
    // A negative previous time tells Render that nothing has been shown yet.
    double previousActive = -1.0;
    if (!started_) {
        started_ = true;
        Start();
        if (extras_) {
            Fire(extras_->onStart);
        }
        if (killed) {
            return;
        }
    } else {
        previousActive = std::max(previous - delay, 0.0);
    }
    Render(previousActive, active);
    if (killed) {
        return;
    }
    if (extras_) {
        Fire(extras_->onUpdate);
        if (killed) {
            return;
        }
    }
    const bool atEnd = time == end && LoopsFor(duration, loops) > 0;
    if (atEnd && !completed_) {
        completed_ = true;
        if (extras_) {
            Fire(extras_->onComplete);
        }
    } else if (!atEnd) {
        // Moving away from the end rearms completion, so a child tween replayed by a looping
        // sequence fires onComplete again.
        completed_ = false;
    }
}

void TweenCore::CompleteNow() {
    // Endless loops become a finite count that ends with the current loop: at 5 s without delay
    // and duration 2, floor(2.5) + 1 gives 3 loops, ending at 6.
    if (EffectiveLoops() < 0) {
        const double active = std::max(position_ - delay, 0.0);
        loops = static_cast<int>(std::floor(active / LoopDuration())) + 1;
    }
    Goto(Footprint());
}

ComponentTween::ComponentTween(Getter getter, Setter setter, int size, float duration)
    : setter_(std::move(setter)),
      duration_(std::max(duration, 0.0f)),
      size_(size),
      getter_(std::move(getter)) {}

void ComponentTween::Start() {
    start_ = getter_();
}

void ComponentTween::Render(double /*previous*/, double active) {
    const int count = LoopsFor(duration_, loops);
    int loop = 0;
    float progress = 1.0f;
    if (duration_ > kTimeEpsilon) {
        const double loopsDone = active / duration_;
        loop = static_cast<int>(loopsDone);  // active is never negative
        progress = static_cast<float>(loopsDone - loop);
        if (count > 0 && loop >= count) {
            loop = count - 1;
            progress = 1.0f;
        }
    }
    // Odd Yoyo loops run backwards, so a tween with two Yoyo loops finishes on its start value.
    if (loopType == LoopType::Yoyo && loop % 2 != 0) {
        progress = 1.0f - progress;
    }
    // The ends are exact whatever the curve's rounding.
    const float eased = progress <= 0.0f   ? 0.0f
                        : progress >= 1.0f ? 1.0f
                                           : EaseValue(ease, progress);
    setter_(Evaluate(loop, eased));
}

LerpTween::LerpTween(Getter getter, Setter setter, int size, float duration, TweenComponents end,
                     bool rotation)
    : ComponentTween(std::move(getter), std::move(setter), size, duration),
      end_(end),
      rotation_(rotation) {}

TweenComponents LerpTween::Evaluate(int loop, float eased) const {
    const TweenComponents& from = startValue();
    if (rotation_) {
        return Slerp(from, end_, eased);
    }
    // Incremental shifts each loop by the full change: from 0 to 10, loop 2 at eased 0.5 gives 0 +
    // 20 + 5 = 25.
    const float steps = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    TweenComponents out{};
    for (int i = 0; i < size(); ++i) {
        const float change = end_[i] - from[i];
        // Starting from end_ when the loop is over avoids the rounding of from + change.
        out[i] =
            eased >= 1.0f ? end_[i] + steps * change : from[i] + steps * change + change * eased;
    }
    return out;
}

PunchTween::PunchTween(Getter getter, Setter setter, int size, float duration,
                       TweenComponents punch, int vibrato, float elasticity)
    : ComponentTween(std::move(getter), std::move(setter), size, duration),
      punch_(punch),
      vibrato_(std::max(vibrato, 1)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

// The sine makes `vibrato` full swings while (1 - eased) fades them out. With vibrato 1 and
// elasticity 0.5, eased 0.25 gives 0.75 of the punch and eased 0.75 gives -0.125.
TweenComponents PunchTween::Evaluate(int /*loop*/, float eased) const {
    float swing = std::sin(2.0f * std::numbers::pi_v<float> * vibrato_ * eased);
    if (swing < 0.0f) {
        swing *= elasticity_;
    }
    const float amount = eased >= 1.0f ? 0.0f : (1.0f - eased) * swing;
    TweenComponents out = startValue();
    for (int i = 0; i < size(); ++i) {
        out[i] += punch_[i] * amount;
    }
    return out;
}

ShakeTween::ShakeTween(Getter getter, Setter setter, int size, float duration,
                       std::vector<TweenComponents> offsets)
    : ComponentTween(std::move(getter), std::move(setter), size, duration) {
    // The two extra keys are the zero offsets at both ends, which make the shake leave from and
    // land on the start value. They also guarantee one segment when `offsets` is empty.
    offsets_.reserve(offsets.size() + 2);
    offsets_.push_back({});
    offsets_.insert(offsets_.end(), offsets.begin(), offsets.end());
    offsets_.push_back({});
}

TweenComponents ShakeTween::Evaluate(int /*loop*/, float eased) const {
    const float segments = static_cast<float>(offsets_.size() - 1);
    const float position = std::clamp(eased, 0.0f, 1.0f) * segments;
    // Progress 1 would index the last key, which has no successor, so it is read as the end of the
    // last segment. With 5 keys, eased 0.6 gives position 2.4: segment 2 at 0.4.
    const size_t index = std::min(static_cast<size_t>(position), offsets_.size() - 2);
    const float t = position - static_cast<float>(index);
    TweenComponents out = startValue();
    for (int i = 0; i < size(); ++i) {
        out[i] += offsets_[index][i] + (offsets_[index + 1][i] - offsets_[index][i]) * t;
    }
    return out;
}

PathTween::PathTween(Getter getter, Setter setter, int size, float duration,
                     std::vector<TweenComponents> points)
    : ComponentTween(std::move(getter), std::move(setter), size, duration),
      points_(std::move(points)) {}

void PathTween::Start() {
    ComponentTween::Start();
    // The start value is known only now, so it is put in front of the given points here;
    // distances_ then has one running total per point.
    points_.insert(points_.begin(), startValue());
    distances_.assign(1, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        distances_.push_back(distances_.back() + Distance(points_[i - 1], points_[i], size()));
    }
}

TweenComponents PathTween::Evaluate(int /*loop*/, float eased) const {
    const float total = distances_.back();
    // A path without length, such as one with no points, has nothing to interpolate.
    if (eased >= 1.0f || total <= 0.0f) {
        return eased <= 0.0f ? points_.front() : points_.back();
    }
    const float along = std::max(eased, 0.0f) * total;
    size_t segment = 1;
    // Finds the first segment that ends at or after `along`. With distances 0, 3 and 7, eased 0.5
    // gives 3.5, which is segment 2 at t = 0.5 / 4 = 0.125.
    while (segment + 1 < points_.size() && distances_[segment] < along) {
        ++segment;
    }
    const float length = distances_[segment] - distances_[segment - 1];
    const float t = length > 0.0f ? (along - distances_[segment - 1]) / length : 1.0f;
    TweenComponents out{};
    for (int i = 0; i < size(); ++i) {
        out[i] = points_[segment - 1][i] + (points_[segment][i] - points_[segment - 1][i]) * t;
    }
    return out;
}

SequenceCore::SequenceCore() {
    ease = Ease::Linear;
}

// Start has sorted the entries and stored the duration, so a later addition would break both, and
// could also reallocate entries_ while RunTimeline walks it.
bool SequenceCore::CheckOpen() const {
    if (started() || killed) {
        Log::Error("Tween sequence: entries can only be added before it starts");
        return false;
    }
    return true;
}

bool SequenceCore::AddTween(double at, const std::shared_ptr<TweenCore>& child) {
    if (!CheckOpen()) {
        return false;
    }
    if (!child || child.get() == this || child->killed || child->parent != nullptr ||
        child->started()) {
        Log::Error("Tween sequence: a tween that is dead, started or nested cannot be added");
        return false;
    }
    // An endless child would make the duration of the whole sequence infinite.
    if (child->EffectiveLoops() < 0) {
        Log::Warning("Tween sequence: an endless tween inside a sequence runs once");
        child->loops = 1;
    }
    child->parent = this;
    entries_.push_back({std::max(at, 0.0), child, nullptr, 0.0});
    lastStart_ = std::max(at, 0.0);
    return true;
}

bool SequenceCore::AddCallback(double at, std::function<void()> callback) {
    if (!CheckOpen()) {
        return false;
    }
    entries_.push_back({std::max(at, 0.0), nullptr, std::move(callback), 0.0});
    lastStart_ = std::max(at, 0.0);
    return true;
}

bool SequenceCore::AddInterval(double at, double length) {
    if (!CheckOpen()) {
        return false;
    }
    // An interval has neither tween nor callback: Visit passes over it and only ComputeDuration
    // counts its length.
    entries_.push_back({std::max(at, 0.0), nullptr, nullptr, std::max(length, 0.0)});
    lastStart_ = std::max(at, 0.0);
    return true;
}

bool SequenceCore::Prepend(double by) {
    if (!CheckOpen()) {
        return false;
    }
    by = std::max(by, 0.0);
    for (Entry& entry : entries_) {
        entry.start += by;
    }
    // Moves along with the entries, so that a later entry placed at lastStart() still lines up
    // with the last one added.
    lastStart_ += by;
    entries_.push_back({0.0, nullptr, nullptr, by});
    return true;
}

double SequenceCore::LoopDuration() const {
    // Until the start the duration is computed afresh, since entries and child settings may still
    // change; afterwards it is fixed.
    return started() ? duration_ : ComputeDuration();
}

double SequenceCore::ComputeDuration() const {
    double end = 0.0;
    for (const Entry& entry : entries_) {
        const double length = entry.tween ? entry.tween->Footprint() : entry.length;
        end = std::max(end, entry.start + length);
    }
    return end;
}

// Children are marked too, so their own handles read as dead along with the sequence.
void SequenceCore::MarkKilled() {
    TweenCore::MarkKilled();
    for (Entry& entry : entries_) {
        if (entry.tween) {
            entry.tween->MarkKilled();
        }
    }
}

void SequenceCore::Start() {
    // started() is already true here, so LoopDuration would return the duration_ that is still to
    // be set.
    duration_ = ComputeDuration();
    // The stable sort keeps entries with the same start in the order they were added.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

double SequenceCore::Timeline(int loop, double inLoop) const {
    // With duration 2, an odd Yoyo loop at 0.5 is at 1.5 on the timeline.
    return loopType == LoopType::Yoyo && loop % 2 != 0 ? duration_ - inLoop : inLoop;
}

bool SequenceCore::Visit(Entry& entry, double from, double to, bool forward, bool fireCallbacks) {
    if (entry.tween) {
        const double local = to - entry.start;
        // A tween the timeline has not reached is left untouched, so it doesn't read its start
        // value early. Once moved, it is also driven back to 0 when the timeline goes before its
        // entry.
        if (local < -kTimeEpsilon && entry.tween->position() < 0.0) {
            return true;
        }
        entry.tween->Goto(std::max(local, 0.0));
    } else if (entry.callback && fireCallbacks) {
        // `from` is excluded and `to` included, so a callback at 0.5 fires once when steps of 0 to
        // 0.5 and 0.5 to 1 meet on it.
        const bool crossed =
            forward ? entry.start > from + kTimeEpsilon && entry.start <= to + kTimeEpsilon
                    : entry.start < from - kTimeEpsilon && entry.start >= to - kTimeEpsilon;
        if (crossed) {
            Fire(entry.callback);
        }
    }
    return !killed;
}

void SequenceCore::RunTimeline(double from, double to, bool fireCallbacks) {
    const bool forward = to >= from;
    if (forward) {
        for (Entry& entry : entries_) {
            if (!Visit(entry, from, to, true, fireCallbacks)) {
                return;
            }
        }
    } else {
        // Going back, later entries are undone first. When two tweens drive the same value one
        // after the other, the earlier one then writes last and its start value remains.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!Visit(*it, from, to, false, fireCallbacks)) {
                return;
            }
        }
    }
}

void SequenceCore::Render(double previous, double active) {
    // Without length there is no time to cross, so all entries run once, on the first call only.
    if (duration_ <= kTimeEpsilon) {
        if (previous < 0.0) {
            RunTimeline(-1.0, 0.0, true);
        }
        return;
    }
    int loop = 0;
    double inLoop = 0.0;
    // Starting below zero lets callbacks at time 0 count as crossed.
    double from = -1.0;
    if (previous >= 0.0) {
        SplitLoops(previous, loop, inLoop);
        from = Timeline(loop, inLoop);
    }
    int target = 0;
    double targetIn = 0.0;
    SplitLoops(active, target, targetIn);
    const bool restart = loopType != LoopType::Yoyo;
    // Each loop boundary in the step is played out, so a long frame skips no callback. For Restart
    // with duration 1, going from 0.8 to 2.3 runs 0.8 to 1, then a whole loop, then up to 0.3.
    while (loop < target && !killed) {
        const double loopEnd = Timeline(loop, duration_);
        RunTimeline(from, loopEnd, true);
        ++loop;
        from = loopEnd;
        if (restart && !killed) {
            // Rewinds the children for the next loop without firing the sequence's callback
            // entries; the tweens' own callbacks can still fire. Yoyo needs no rewind, as its next
            // loop begins where this one ended.
            RunTimeline(loopEnd, 0.0, false);
            from = -1.0;
        }
    }
    // The mirror case for moving backwards: finish the loop down to its start, then put the
    // children at the end of the loop before it.
    while (loop > target && !killed) {
        const double loopStart = Timeline(loop, 0.0);
        RunTimeline(from, loopStart, true);
        --loop;
        from = loopStart;
        if (restart && !killed) {
            RunTimeline(loopStart, duration_, false);
            from = duration_;
        }
    }
    if (!killed) {
        RunTimeline(from, Timeline(target, targetIn), true);
    }
}

}  // namespace engine::tween_detail
