/*
 * Builds tweens of Transform and RectTransform properties out of getter and setter pairs. Whole
 * vectors and quaternions go straight to TweenProperty, single axes through AxisTween, Euler
 * angles through EulerTween, and paths, punches and shakes through a helper each. All these routes
 * wrap the accessors in ObjectGetter and ObjectSetter, which check that the object still lives,
 * and tie the tween to it with LinkTween. A null transform gives an empty Tween.
 */
#include "engine/tween/transform_tweens.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/tween/object_tween.h"

namespace engine {
namespace {

// A float tween of one axis of a vector property, the other axes left as they are.
template <class C, class V, class Get, class Set>
Tween AxisTween(C* object, float V::*axis, Get get, Set set, float end, float duration) {
    // The null check is left to TweenProperty, which makes it before either lambda can run.
    return TweenProperty<float>(
        object, [get, axis](C& o) { return get(o).*axis; },
        [get, set, axis](C& o, float value) {
            // The vector is read afresh on each write, so tweens of different axes can run
            // together on one object. With a position of (1, 2, 3), an x tween writing 5 sets (5,
            // 2, 3), and whatever a y tween has written meanwhile is kept.
            V v = get(o);
            v.*axis = value;
            set(o, v);
        },
        end, duration);
}

// Accessors without captures, shared by the functions below. Each takes a reference because
// ObjectGetter and ObjectSetter call it with an object they have just found alive.
constexpr auto kPosition = [](Transform& t) { return t.position(); };
constexpr auto kSetPosition = [](Transform& t, Vector3 v) { t.SetPosition(v); };
constexpr auto kLocalPosition = [](Transform& t) { return t.localPosition(); };
constexpr auto kSetLocalPosition = [](Transform& t, Vector3 v) { t.SetLocalPosition(v); };
// This pair takes a RectTransform, so the object type deduced in the tween templates is
// RectTransform as well.
constexpr auto kAnchored = [](RectTransform& t) { return t.anchoredPosition(); };
constexpr auto kSetAnchored = [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); };
constexpr auto kScale = [](Transform& t) { return t.localScale(); };
constexpr auto kSetScale = [](Transform& t, Vector3 v) { t.SetLocalScale(v); };
constexpr auto kLocalEuler = [](Transform& t) { return t.localEulerAngles(); };
constexpr auto kSetLocalEuler = [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); };

// The signed turn from `from` to `to` degrees, in (-180, 180].
float ShortTurn(float from, float to) {
    // fmod keeps the sign of the difference and stays within one turn, so a single correction is
    // enough. From 350 to 10 the difference is -340, which becomes 20; from 180 to 0 it is -180,
    // which becomes 180, so a half turn goes the positive way.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn <= -180.0f) {
        turn += 360.0f;
    }
    return turn;
}

// Turns the Euler angles read by `get` to `end`. The start is read when the tween starts.
template <class Get, class Set>
Tween EulerTween(Transform* transform, Get get, Set set, Vector3 end, float duration,
                 RotateMode mode) {
    if (transform == nullptr) {
        return Tween();
    }
    // Both ends of the turn in degrees, unset until the getter has run.
    struct Turn {
        Vector3 from;
        Vector3 to;
    };
    // The getter fills this record and the setter reads it. They are separate closures, so they
    // hold it through a shared pointer; with a copy each, the setter would never see the ends. The
    // record lives as long as either closure.
    auto turn = std::make_shared<Turn>();
    // The tween itself runs a plain float from 0 to 1, and the setter turns that progress into
    // angles. LerpUnclamped lets Back and Elastic eases carry the angles past either end.
    Tween tween = Tween::To(
        // Read once, at the start: it fixes both ends and the progress starts at 0.
        ObjectGetter<float>(transform,
                            [turn, get, end, mode](Transform& t) {
                                // The start must be stored before the shortest end is worked out,
                                // as that end is measured from it.
                                turn->from = get(t);
                                turn->to = end;
                                // WholeTurns keeps the end as given, so 0 to 720 spins twice.
                                // Shortest moves the end to the nearest equal angle: from 350 to
                                // 10 the turn is 20 and the end becomes 370, so halfway is 360 and
                                // not 180.
                                if (mode == RotateMode::Shortest) {
                                    turn->to = turn->from + Vector3(ShortTurn(turn->from.x, end.x),
                                                                    ShortTurn(turn->from.y, end.y),
                                                                    ShortTurn(turn->from.z, end.z));
                                }
                                // Progress 0 stands for the stored start, so the first value set
                                // is the angle just read.
                                return 0.0f;
                            }),
        ObjectSetter<float>(transform,
                            [turn, set](Transform& t, float progress) {
                                set(t, Vector3::LerpUnclamped(turn->from, turn->to, progress));
                            }),
        1.0f, duration);
    // LinkTween returns a reference to the local handle, which is copied into the result.
    return LinkTween(tween, transform);
}

// TweenProperty builds only Tween::To, so a path repeats its steps here: null check, guarded
// accessors, link. A change to how property tweens are tied to their object has to be made here
// and in the punch and shake helpers too.
template <class Get, class Set>
Tween PathTween(Transform* transform, Get get, Set set, const std::vector<Vector3>& points,
                float duration) {
    if (transform == nullptr) {
        return Tween();
    }
    Tween tween = Tween::Path(ObjectGetter<Vector3>(transform, get),
                              ObjectSetter<Vector3>(transform, set), points, duration);
    return LinkTween(tween, transform);
}

// The same steps as PathTween around Tween::Punch; vibrato and elasticity are passed on unchanged.
template <class Get, class Set>
Tween PunchTween(Transform* transform, Get get, Set set, Vector3 punch, float duration, int vibrato,
                 float elasticity) {
    if (transform == nullptr) {
        return Tween();
    }
    Tween tween =
        Tween::Punch(ObjectGetter<Vector3>(transform, get), ObjectSetter<Vector3>(transform, set),
                     punch, duration, vibrato, elasticity);
    return LinkTween(tween, transform);
}

// The same steps around Tween::Shake. Here the duration comes before the vector, while PunchTween
// takes its vector first.
template <class Get, class Set>
Tween ShakeTween(Transform* transform, Get get, Set set, float duration, Vector3 strength,
                 int vibrato, float randomness, bool fadeOut) {
    if (transform == nullptr) {
        return Tween();
    }
    Tween tween =
        Tween::Shake(ObjectGetter<Vector3>(transform, get), ObjectSetter<Vector3>(transform, set),
                     duration, strength, vibrato, randomness, fadeOut);
    return LinkTween(tween, transform);
}

}  // namespace

// Writes all three axes at each step, so it overrides an axis tween of the same position running
// beside it, or is overridden, depending on which writes last. To move axes independently, combine
// the single-axis tweens.
Tween TweenMove(Transform* transform, Vector3 end, float duration) {
    return TweenProperty<Vector3>(transform, kPosition, kSetPosition, end, duration);
}
// The member pointer picks the axis and also tells AxisTween the vector type.
Tween TweenMoveX(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::x, kPosition, kSetPosition, end, duration);
}
Tween TweenMoveY(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::y, kPosition, kSetPosition, end, duration);
}
Tween TweenMoveZ(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::z, kPosition, kSetPosition, end, duration);
}

Tween TweenLocalMove(Transform* transform, Vector3 end, float duration) {
    return TweenProperty<Vector3>(transform, kLocalPosition, kSetLocalPosition, end, duration);
}
Tween TweenLocalMoveX(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::x, kLocalPosition, kSetLocalPosition, end, duration);
}
Tween TweenLocalMoveY(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::y, kLocalPosition, kSetLocalPosition, end, duration);
}
Tween TweenLocalMoveZ(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::z, kLocalPosition, kSetLocalPosition, end, duration);
}

Tween TweenAnchorPos(RectTransform* transform, Vector2 end, float duration) {
    return TweenProperty<Vector2>(transform, kAnchored, kSetAnchored, end, duration);
}
// With a member of Vector2 here, AxisTween reads and writes a Vector2, so x changes and y is kept.
Tween TweenAnchorPosX(RectTransform* transform, float end, float duration) {
    return AxisTween(transform, &Vector2::x, kAnchored, kSetAnchored, end, duration);
}
Tween TweenAnchorPosY(RectTransform* transform, float end, float duration) {
    return AxisTween(transform, &Vector2::y, kAnchored, kSetAnchored, end, duration);
}

// The list is not checked here: an empty one reaches Tween::Path as it is.
Tween TweenPath(Transform* transform, std::vector<Vector3> points, float duration) {
    return PathTween(transform, kPosition, kSetPosition, points, duration);
}
Tween TweenLocalPath(Transform* transform, std::vector<Vector3> points, float duration) {
    return PathTween(transform, kLocalPosition, kSetLocalPosition, points, duration);
}

// With Shortest, going from 0 to 360 gives no turn at all, because ShortTurn takes off whole
// turns; a full spin needs WholeTurns.
Tween TweenRotate(Transform* transform, Vector3 end, float duration, RotateMode mode) {
    return EulerTween(
        transform, [](Transform& t) { return t.eulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetEulerAngles(v); }, end, duration, mode);
}
Tween TweenLocalRotate(Transform* transform, Vector3 end, float duration, RotateMode mode) {
    return EulerTween(transform, kLocalEuler, kSetLocalEuler, end, duration, mode);
}

// A quaternion is tweened as one value, so there are no angles to wrap and no stored turn. It
// describes an orientation, not a count of turns, so a full spin has to go through TweenRotate.
Tween TweenRotateQuaternion(Transform* transform, Quaternion end, float duration) {
    return TweenProperty<Quaternion>(
        transform, [](Transform& t) { return t.rotation(); },
        [](Transform& t, Quaternion q) { t.SetRotation(q); }, end, duration);
}
Tween TweenLocalRotateQuaternion(Transform* transform, Quaternion end, float duration) {
    return TweenProperty<Quaternion>(
        transform, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, end, duration);
}

Tween TweenScale(Transform* transform, Vector3 end, float duration) {
    return TweenProperty<Vector3>(transform, kScale, kSetScale, end, duration);
}
// One value for all three axes. A scale that starts uneven ends even: (1, 2, 1) with an end of 3
// passes (2, 2.5, 2) at half the eased progress and stops at (3, 3, 3).
Tween TweenScale(Transform* transform, float end, float duration) {
    return TweenScale(transform, Vector3(end, end, end), duration);
}
Tween TweenScaleX(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::x, kScale, kSetScale, end, duration);
}
Tween TweenScaleY(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::y, kScale, kSetScale, end, duration);
}
Tween TweenScaleZ(Transform* transform, float end, float duration) {
    return AxisTween(transform, &Vector3::z, kScale, kSetScale, end, duration);
}

Tween TweenSizeDelta(RectTransform* transform, Vector2 end, float duration) {
    return TweenProperty<Vector2>(
        transform, [](RectTransform& t) { return t.sizeDelta(); },
        [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); }, end, duration);
}

Tween TweenPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    return PunchTween(transform, kLocalPosition, kSetLocalPosition, punch, duration, vibrato,
                      elasticity);
}
Tween TweenPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato,
                      float elasticity) {
    return PunchTween(transform, kScale, kSetScale, punch, duration, vibrato, elasticity);
}
// The punch is in degrees and is applied to the Euler angles as a plain vector; ShortTurn plays no
// part.
Tween TweenPunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    return PunchTween(transform, kLocalEuler, kSetLocalEuler, punch, duration, vibrato, elasticity);
}

Tween TweenShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return ShakeTween(transform, kLocalPosition, kSetLocalPosition, duration, strength, vibrato,
                      randomness, fadeOut);
}
Tween TweenShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato,
                      float randomness, bool fadeOut) {
    return ShakeTween(transform, kScale, kSetScale, duration, strength, vibrato, randomness,
                      fadeOut);
}
// As with the rotation punch, strength is in degrees for each Euler angle, without the wrapping
// that EulerTween does.
Tween TweenShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return ShakeTween(transform, kLocalEuler, kSetLocalEuler, duration, strength, vibrato,
                      randomness, fadeOut);
}

}  // namespace engine
