#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/core/component.h"

namespace engine {

// A skeletal graphic: a skeleton posed by its animation state on game time, once a frame in
// LateUpdate (or earlier, when a bone follower asks first). Bone places are in the object's
// local space, y up.
class SkeletonGraphic final : public Component {
public:
    // Serialised: the skeleton asset, an animation to start with (on track 0) and whether it
    // loops, and the playback speed.
    Ref<SkeletonData> skeletonData;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    // Installs skeleton data and keeps it alive (data made in code).
    void SetSkeletonData(std::shared_ptr<SkeletonData> data);

    // Null without skeleton data. Both are made again when the data changes.
    AnimationState* animationState();
    Skeleton* skeleton();

    // A bone's place and turn in world space; nothing for an unknown bone or without data.
    std::optional<Vector3> BoneWorldPosition(std::string_view bone);
    std::optional<float> BoneWorldRotation(std::string_view bone);

    // Moves the animation on by this frame's time and poses the skeleton; once a frame, and
    // only while enabled and active.
    void UpdateFrame();

    static void Describe(TypeBuilder& type);

protected:
    void LateUpdate() override { UpdateFrame(); }

private:
    // Takes up the data when it changed: a new pose, a new state, the starting animation.
    void Bind();

    std::shared_ptr<SkeletonData> owned_;
    const SkeletonData* bound_ = nullptr;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // States replaced while their notices were being sent, freed after the frame's step.
    std::vector<std::unique_ptr<AnimationState>> retired_;
    std::vector<std::unique_ptr<Skeleton>> retiredSkeletons_;
    long long updatedFrame_ = -1;
    bool stepping_ = false;
};

// Puts its object at a bone of a skeletal graphic every frame (keeping its own z), and turns
// it with the bone when asked.
class BoneFollower final : public Component {
public:
    Ref<SkeletonGraphic> skeletonGraphic;
    std::string boneName;
    bool followBoneRotation = false;

    static void Describe(TypeBuilder& type);

protected:
    void LateUpdate() override;

private:
    bool warned_ = false;
};

}  // namespace engine
