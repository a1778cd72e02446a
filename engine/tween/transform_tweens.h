#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine {

// How a rotation to Euler angles turns.
enum class RotateMode {
    Shortest,    // each angle the short way round (at most 180 degrees)
    WholeTurns,  // from the current angles to the given ones, whole turns included
};

// Tweens of transforms. Each one's target is the transform (TweenManager::KillTarget), it is
// killed when the transform's object is destroyed, and it never writes through a dead
// transform. A null transform gives a dead handle.

// World position.
Tween TweenMove(Transform* transform, Vector3 end, float duration);
Tween TweenMoveX(Transform* transform, float end, float duration);
Tween TweenMoveY(Transform* transform, float end, float duration);
Tween TweenMoveZ(Transform* transform, float end, float duration);
// Local position.
Tween TweenLocalMove(Transform* transform, Vector3 end, float duration);
Tween TweenLocalMoveX(Transform* transform, float end, float duration);
Tween TweenLocalMoveY(Transform* transform, float end, float duration);
Tween TweenLocalMoveZ(Transform* transform, float end, float duration);
// Anchored position.
Tween TweenAnchorPos(RectTransform* transform, Vector2 end, float duration);
Tween TweenAnchorPosX(RectTransform* transform, float end, float duration);
Tween TweenAnchorPosY(RectTransform* transform, float end, float duration);
// Through `points` from the current position, along straight segments at even speed.
Tween TweenPath(Transform* transform, std::vector<Vector3> points, float duration);
Tween TweenLocalPath(Transform* transform, std::vector<Vector3> points, float duration);

// Rotation to Euler angles in degrees.
Tween TweenRotate(Transform* transform, Vector3 end, float duration,
                  RotateMode mode = RotateMode::Shortest);
Tween TweenLocalRotate(Transform* transform, Vector3 end, float duration,
                       RotateMode mode = RotateMode::Shortest);
// Rotation to a quaternion along the shortest arc.
Tween TweenRotateQuaternion(Transform* transform, Quaternion end, float duration);
Tween TweenLocalRotateQuaternion(Transform* transform, Quaternion end, float duration);

// Local scale.
Tween TweenScale(Transform* transform, Vector3 end, float duration);
Tween TweenScale(Transform* transform, float end, float duration);
Tween TweenScaleX(Transform* transform, float end, float duration);
Tween TweenScaleY(Transform* transform, float end, float duration);
Tween TweenScaleZ(Transform* transform, float end, float duration);

Tween TweenSizeDelta(RectTransform* transform, Vector2 end, float duration);

// Punches of the local position, scale and Euler angles (see Tween::Punch).
Tween TweenPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
Tween TweenPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween TweenPunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);

// Shakes of the local position, scale and Euler angles (see Tween::Shake).
Tween TweenShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
