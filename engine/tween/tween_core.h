#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"
#include "engine/tween/tween_value.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop runs from the start again
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop continues from where the last one ended
};

namespace tween_detail {

// Times closer than this count as equal, so that float frame deltas summed to a tween's
// duration land on its end.
inline constexpr double kTimeEpsilon = 1e-5;

// One tween or sequence: its settings, callbacks and position on its own timeline.
// What most tweens never set, kept apart so that the state read every frame stays small.
struct TweenExtras {
    TweenId id;
    const void* target = nullptr;
    std::function<bool()> targetAlive;  // when set and false, the tween dies silently
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
};

// One tween or sequence: its settings, callbacks and position on its own timeline.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    double elapsed = 0.0;               // time fed by the manager, delay included
    const TweenCore* parent = nullptr;  // the sequence that owns it
    float delay = 0.0f;
    int loops = 1;  // -1 for ever
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool independentUpdate = false;
    bool playing = true;
    bool killed = false;

private:
    bool started_ = false;
    bool completed_ = false;
    double position_ = -1.0;
    std::unique_ptr<TweenExtras> extras_;

public:
    // Made on first use.
    TweenExtras& Extras();
    const TweenExtras* extras() const { return extras_.get(); }

    virtual double LoopDuration() const = 0;
    // Loops as they run: a tween of no length runs once.
    int EffectiveLoops() const;
    // Delay plus all loops; infinite for endless loops.
    double Footprint() const;

    // Moves to a time measured from the start of the delay, applying the value and firing
    // start, update and completion as they are reached.
    void Goto(double time);
    // Jumps to the end; endless loops end with their current loop.
    void CompleteNow();
    virtual void MarkKilled() { killed = true; }

    bool started() const { return started_; }
    bool completed() const { return completed_; }
    double position() const { return position_; }

protected:
    // Called once, when the delay is over: captures start values.
    virtual void Start() = 0;
    // Applies the state at `active` (time after the delay, loops included); `previous` is the
    // last such time, or negative at the start.
    virtual void Render(double previous, double active) = 0;

    // Splits a time after the delay into a loop index and the time inside that loop.
    void SplitLoops(double active, int& loop, double& inLoop) const;
};

// A tween of a value seen as float components, read and written through a getter and setter.
class ComponentTween : public TweenCore {
public:
    using Getter = std::function<TweenComponents()>;
    using Setter = std::function<void(const TweenComponents&)>;

    ComponentTween(Getter getter, Setter setter, int size, float duration);
    double LoopDuration() const override { return duration_; }

protected:
    void Start() override;
    void Render(double previous, double active) override;
    // The value at eased progress `eased` of loop `loop`.
    virtual TweenComponents Evaluate(int loop, float eased) const = 0;

    int size() const { return size_; }
    const TweenComponents& startValue() const { return start_; }

private:
    Setter setter_;
    float duration_;
    int size_;
    TweenComponents start_{};
    Getter getter_;
};

// From the start value to an end value; rotations along the shortest arc.
class LerpTween : public ComponentTween {
public:
    LerpTween(Getter getter, Setter setter, int size, float duration, TweenComponents end,
              bool rotation);

protected:
    TweenComponents Evaluate(int loop, float eased) const override;

private:
    TweenComponents end_;
    bool rotation_;
};

// Vibrates around the start value along `punch`, fading out and landing on the start.
class PunchTween : public ComponentTween {
public:
    PunchTween(Getter getter, Setter setter, int size, float duration, TweenComponents punch,
               int vibrato, float elasticity);

protected:
    TweenComponents Evaluate(int loop, float eased) const override;

private:
    TweenComponents punch_;
    int vibrato_;
    float elasticity_;
};

// Jumps between random offsets around the start value, landing on the start.
class ShakeTween : public ComponentTween {
public:
    // `offsets` holds the key offsets between the start and the end (which are zero).
    ShakeTween(Getter getter, Setter setter, int size, float duration,
               std::vector<TweenComponents> offsets);

protected:
    TweenComponents Evaluate(int loop, float eased) const override;

private:
    std::vector<TweenComponents> offsets_;
};

// Through a list of points from the start value, along straight segments at even speed.
class PathTween : public ComponentTween {
public:
    PathTween(Getter getter, Setter setter, int size, float duration,
              std::vector<TweenComponents> points);

protected:
    void Start() override;
    TweenComponents Evaluate(int loop, float eased) const override;

private:
    std::vector<TweenComponents> points_;  // the start value first, once started
    std::vector<float> distances_;         // distance along the path to each point
};

// A timeline of tweens, callbacks and intervals.
class SequenceCore : public TweenCore {
public:
    SequenceCore();

    // Fails (logged) when the sequence has started or the child is in use elsewhere.
    bool AddTween(double at, const std::shared_ptr<TweenCore>& child);
    bool AddCallback(double at, std::function<void()> callback);
    bool AddInterval(double at, double length);
    // Moves every entry later by `by` and fills the gap.
    bool Prepend(double by);
    // Where the last entry added begins.
    double lastStart() const { return lastStart_; }

    double LoopDuration() const override;
    void MarkKilled() override;

protected:
    void Start() override;
    void Render(double previous, double active) override;

private:
    struct Entry {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double length = 0.0;  // of an interval
    };

    bool CheckOpen() const;
    double ComputeDuration() const;
    // Moves the timeline inside one loop from `from` (negative: before anything) to `to`.
    void RunTimeline(double from, double to, bool fireCallbacks);
    bool Visit(Entry& entry, double from, double to, bool forward, bool fireCallbacks);
    double Timeline(int loop, double inLoop) const;

    std::vector<Entry> entries_;
    double lastStart_ = 0.0;
    double duration_ = 0.0;
};

}  // namespace tween_detail
}  // namespace engine
