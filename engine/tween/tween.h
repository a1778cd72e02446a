#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_id.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_value.h"

// The value-animation library.
//
//   float alpha = 1;
//   Tween fade = Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3f)
//                    .SetEase(Ease::InQuad).SetDelay(0.1f).SetId("fade")
//                    .OnComplete([] { ... });
//   Sequence deal = Sequence::Create();
//   deal.Append(TweenMove(card, target, 0.3f)).Join(TweenScale(card, 1.0f, 0.3f))
//       .InsertCallback(0.2f, [] { ... }).AppendInterval(0.1f).SetLoops(2, LoopType::Yoyo);
//   TweenManager::Kill("fade", true);       // complete, then kill
//   TweenManager::KillTarget(card);          // every tween of that transform
//
// Tweens run from the next TweenManager::Update (TweenManager::InstallFrameStage makes the
// engine call it after LateUpdate); a tween of 0.3 s ends in the frame that crosses 0.3 s, on
// its end value. Start values are read when a tween starts, after its delay. Shortcuts for
// transforms are in transform_tweens.h; object_tween.h makes tweens of any property of a scene
// object (TweenProperty).

namespace engine {

// Settings and control shared by tween and sequence handles. A handle never owns its tween:
// once the tween is killed or has finished, the handle reads as dead and every call on it
// does nothing.
template <class Self>
class TweenControl {
public:
    bool IsAlive() const { return Live() != nullptr; }
    bool IsPlaying() const {
        const auto core = Live();
        return core && core->playing && !core->completed();
    }
    // Delay plus all loops; 0 for a dead handle, infinite for endless loops.
    float Duration() const {
        const auto core = Live();
        return core ? static_cast<float>(core->Footprint()) : 0.0f;
    }

    Self& SetEase(Ease ease) {
        return Change([ease](auto& core) { core.ease = ease; });
    }
    Self& SetDelay(float seconds) {
        return Change([seconds](auto& core) { core.delay = seconds; });
    }
    // `count` -1 loops for ever.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Change([count, type](auto& core) {
            core.loops = count;
            core.loopType = type;
        });
    }
    Self& SetId(TweenId id) {
        return Change([&id](auto& core) { core.Extras().id = std::move(id); });
    }
    // The object the tween belongs to, for TweenManager::KillTarget.
    Self& SetTarget(const void* target) {
        return Change([target](auto& core) { core.Extras().target = target; });
    }
    // Kills the tween once `alive` answers false, without completing it and without any
    // callback (they may belong to the object that is gone).
    Self& SetAliveCheck(std::function<bool()> alive) {
        return Change([&alive](auto& core) { core.Extras().targetAlive = std::move(alive); });
    }
    // true: runs on unscaled time, independent of the time scale.
    Self& SetUpdate(bool independentUpdate) {
        return Change(
            [independentUpdate](auto& core) { core.independentUpdate = independentUpdate; });
    }
    Self& OnStart(std::function<void()> callback) {
        return Change([&callback](auto& core) { core.Extras().onStart = std::move(callback); });
    }
    Self& OnUpdate(std::function<void()> callback) {
        return Change([&callback](auto& core) { core.Extras().onUpdate = std::move(callback); });
    }
    Self& OnComplete(std::function<void()> callback) {
        return Change([&callback](auto& core) { core.Extras().onComplete = std::move(callback); });
    }
    Self& OnKill(std::function<void()> callback) {
        return Change([&callback](auto& core) { core.Extras().onKill = std::move(callback); });
    }

    void Pause() {
        Change([](auto& core) { core.playing = false; });
    }
    void Play() {
        Change([](auto& core) { core.playing = true; });
    }
    // `complete` jumps to the end value and fires the completion first.
    void Kill(bool complete = false) {
        if (const auto core = Live()) {
            TweenManager::KillTween(*core, complete);
        }
    }
    void Complete() { Kill(true); }

    const std::shared_ptr<tween_detail::TweenCore> Live() const {
        auto core = core_.lock();
        return core && !core->killed ? core : nullptr;
    }

protected:
    TweenControl() = default;
    explicit TweenControl(std::weak_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}

private:
    template <class F>
    Self& Change(F change) {
        if (const auto core = Live()) {
            change(*core);
        }
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<tween_detail::TweenCore> core_;
};

// A handle to one tween. Factories start tweens at once (from the next manager update).
class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<tween_detail::TweenCore> core) : TweenControl(std::move(core)) {}

    // From the getter's value, read when the delay is over, to `end`.
    template <class T, class Get, class Set>
    static Tween To(Get getter, Set setter, const T& end, float duration) {
        using Traits = TweenTraits<T>;
        return Make(std::make_shared<tween_detail::LerpTween>(
            Reader<T>(std::move(getter)), Writer<T>(std::move(setter)), Traits::kSize, duration,
            Traits::Get(end), Traits::kRotation));
    }

    // Vibrates `vibrato` times around the start along `punch`; `elasticity` 0 keeps it on the
    // punch side, 1 swings as far back. Lands on the start value.
    template <class T, class Get, class Set>
    static Tween Punch(Get getter, Set setter, const T& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f) {
        using Traits = TweenTraits<T>;
        static_assert(!Traits::kRotation, "punch a rotation through its Euler angles");
        return Make(std::make_shared<tween_detail::PunchTween>(
                        Reader<T>(std::move(getter)), Writer<T>(std::move(setter)), Traits::kSize,
                        duration, Traits::Get(punch), vibrato, elasticity))
            .SetEase(Ease::Linear);
    }

    // Jumps `vibrato` times to random offsets of up to `strength` per component, each turned
    // up to `randomness` degrees from the reverse of the last; `fadeOut` shrinks them to
    // nothing. Lands on the start value. Random numbers come from TweenManager::Random.
    template <class T, class Get, class Set>
    static Tween Shake(Get getter, Set setter, float duration, const T& strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true) {
        using Traits = TweenTraits<T>;
        static_assert(!Traits::kRotation, "shake a rotation through its Euler angles");
        return Make(std::make_shared<tween_detail::ShakeTween>(
                        Reader<T>(std::move(getter)), Writer<T>(std::move(setter)), Traits::kSize,
                        duration,
                        ShakeOffsets(Traits::kSize, Traits::Get(strength), vibrato, randomness,
                                     fadeOut)))
            .SetEase(Ease::Linear);
    }

    // From the start value through `points` along straight segments, at even speed.
    template <class T, class Get, class Set>
    static Tween Path(Get getter, Set setter, const std::vector<T>& points, float duration) {
        using Traits = TweenTraits<T>;
        std::vector<TweenComponents> components;
        components.reserve(points.size());
        for (const T& point : points) {
            components.push_back(Traits::Get(point));
        }
        return Make(std::make_shared<tween_detail::PathTween>(
            Reader<T>(std::move(getter)), Writer<T>(std::move(setter)), Traits::kSize, duration,
            std::move(components)));
    }

private:
    template <class T, class Get>
    static tween_detail::ComponentTween::Getter Reader(Get getter) {
        return [getter = std::move(getter)] { return TweenTraits<T>::Get(getter()); };
    }
    template <class T, class Set>
    static tween_detail::ComponentTween::Setter Writer(Set setter) {
        return [setter = std::move(setter)](const TweenComponents& value) {
            setter(TweenTraits<T>::Make(value));
        };
    }
    static Tween Make(std::shared_ptr<tween_detail::TweenCore> core);
    static std::vector<TweenComponents> ShakeOffsets(int size, const TweenComponents& strength,
                                                     int vibrato, float randomness, bool fadeOut);
};

// A handle to a timeline of tweens, callbacks and intervals. Entries are added before the
// sequence first runs; a tween added to a sequence is run by it, not by the manager.
class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;

    static Sequence Create();

    Sequence& Append(const Tween& tween);
    // At the start of the last entry added.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    Sequence& Join(const Sequence& sequence);
    Sequence& Insert(float at, const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    // A tween handle to the same sequence, e.g. to nest it.
    Tween AsTween() const { return Tween(Live()); }

private:
    explicit Sequence(std::weak_ptr<tween_detail::TweenCore> core)
        : TweenControl(std::move(core)) {}
    std::shared_ptr<tween_detail::SequenceCore> Core() const;
    Sequence& AddAt(double at, const std::shared_ptr<tween_detail::TweenCore>& child);
};

}  // namespace engine
