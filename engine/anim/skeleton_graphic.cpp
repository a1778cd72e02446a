/*
 * Plays a skeletal animation on a game object and lets other objects follow its bones. The
 * accessors and `UpdateFrame` go through `Bind`, which rebuilds the skeleton and its animation
 * state when the data has changed. `UpdateFrame` steps and poses at most once a frame, whether the
 * graphic's own `LateUpdate` or a follower's comes first. Stepping can run outside code that swaps
 * the data or destroys objects, so both classes check themselves again afterwards.
 */
#include "engine/anim/skeleton_graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

void SkeletonGraphic::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("skeletonData", &SkeletonGraphic::skeletonData)
        .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
        .Field("startingLoop", &SkeletonGraphic::startingLoop)
        .Field("timeScale", &SkeletonGraphic::timeScale);
}

// The raw pointer must be taken before the move empties `data`.
void SkeletonGraphic::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
    skeletonData = data.get();
    owned_ = std::move(data);
    Bind();
}

// Compares the data by address, so a call without a change returns at once and leaves playback
// alone. For the same reason, a new `startingAnimation` takes effect only when the data next
// changes.
void SkeletonGraphic::Bind() {
    const SkeletonData* current = skeletonData.get();
    if (current == bound_) {
        return;
    }
    if (stepping_) {
        // The old state may be sending its notices right now.
        retired_.push_back(std::move(state_));
        retiredSkeletons_.push_back(std::move(skeleton_));
    }
    // Both are already empty if they were just retired; otherwise the old pair is freed here.
    state_.reset();
    skeleton_.reset();
    // Null is remembered as well, so later calls without data return early.
    bound_ = current;
    if (!current) {
        return;
    }
    skeleton_ = std::make_unique<Skeleton>(*current);
    state_ = std::make_unique<AnimationState>(*current);
    if (!startingAnimation.empty()) {
        state_->SetAnimation(0, startingAnimation, startingLoop);
    }
}

AnimationState* SkeletonGraphic::animationState() {
    Bind();
    return state_.get();
}

Skeleton* SkeletonGraphic::skeleton() {
    Bind();
    return skeleton_.get();
}

// The bone's origin is in the object's local space, so the object's transform carries it into the
// world, with a local z of 0.
std::optional<Vector3> SkeletonGraphic::BoneWorldPosition(std::string_view bone) {
    Skeleton* posed = skeleton();
    const Bone* found = posed ? posed->FindBone(bone) : nullptr;
    if (!found) {
        return std::nullopt;
    }
    return transform()->TransformPoint(Vector3(found->worldX, found->worldY, 0));
}

std::optional<float> SkeletonGraphic::BoneWorldRotation(std::string_view bone) {
    Skeleton* posed = skeleton();
    const Bone* found = posed ? posed->FindBone(bone) : nullptr;
    if (!found) {
        return std::nullopt;
    }
    // Only turns about z are added: an object at 30 degrees with a bone at 90 gives 120.
    return transform()->eulerAngles().z + found->worldRotation();
}

void SkeletonGraphic::UpdateFrame() {
    if (!isActiveAndEnabled() || updatedFrame_ == Time::frameCount()) {
        return;
    }
    // Marked before the step, so a call made from a notice during `Update` returns at once instead
    // of stepping twice.
    updatedFrame_ = Time::frameCount();
    Bind();
    if (!state_) {
        return;
    }
    Ref<SkeletonGraphic> self(this);
    // Taken once for the whole step. If a notice changes the data, `Bind` moves this pair to the
    // retired lists and the step still ends on the pair it began with.
    AnimationState* state = state_.get();
    Skeleton* posed = skeleton_.get();
    stepping_ = true;
    state->Update(Time::deltaTime() * timeScale);
    state->Apply(*posed);
    // A notice may have destroyed this component, and then its members must not be touched.
    if (self) {
        stepping_ = false;
        retired_.clear();
        retiredSkeletons_.clear();
    }
}

void BoneFollower::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("skeletonGraphic", &BoneFollower::skeletonGraphic)
        .Field("boneName", &BoneFollower::boneName)
        .Field("followBoneRotation", &BoneFollower::followBoneRotation);
}

void BoneFollower::LateUpdate() {
    SkeletonGraphic* graphic = skeletonGraphic.get();
    if (!graphic) {
        return;
    }
    // The graphic poses itself first if it has not yet this frame.
    Ref<BoneFollower> self(this);
    graphic->UpdateFrame();
    // The step may have destroyed this follower or the graphic, so both are checked before use.
    if (!self || !skeletonGraphic) {
        return;
    }
    std::optional<Vector3> place = graphic->BoneWorldPosition(boneName);
    if (!place) {
        // Missing data gives no warning, as it may still arrive. An unknown bone is reported once
        // per follower, not every frame.
        if (!warned_ && graphic->skeleton()) {
            Log::Warning("Bone follower on '" + gameObject()->path() + "': no bone \"" + boneName +
                         "\"");
            warned_ = true;
        }
        return;
    }
    Transform* own = transform();
    own->SetPosition({place->x, place->y, own->position().z});
    if (followBoneRotation) {
        // The bone was found just above, so the rotation has a value. The object's x and y turns
        // are set to 0.
        own->SetEulerAngles({0, 0, *graphic->BoneWorldRotation(boneName)});
    }
}

}  // namespace engine
