/*
 * Holds the pose of a skeleton and works out where its bones are in the world. The constructor
 * links each bone to its entry in SkeletonData, takes over the setup pose and computes the first
 * world transforms. Later changes to a bone's local values show only after UpdateWorldTransform.
 * Bones point into the SkeletonData, so it must outlive the skeleton.
 */
#include "engine/anim/skeleton.h"

#include <cmath>

namespace engine {

// The angle of the bone's x axis (a, c) in the world: a = 0 and c = 1 give 90 degrees.
float Bone::worldRotation() const {
    return std::atan2(c, a) * kRad2Deg;
}

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    bones_.resize(data.bones().size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data.bones()[i];
        bones_[i].parent = data.bones()[i].parent;
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

// Resets local values only; the world ones stay old until UpdateWorldTransform runs.
void Skeleton::SetToSetupPose() {
    for (Bone& bone : bones_) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

// One pass suffices only if parents stand before their children in the list, as a child reads its
// parent's finished matrix. A negative parent marks a root.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones_) {
        float radians = bone.rotation * kDeg2Rad;
        float cosine = std::cos(radians);
        float sine = std::sin(radians);
        float la = cosine * bone.scaleX;
        float lb = -sine * bone.scaleY;
        float lc = sine * bone.scaleX;
        float ld = cosine * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& parent = bones_[static_cast<size_t>(bone.parent)];
        bone.a = parent.a * la + parent.b * lc;
        bone.b = parent.a * lb + parent.b * ld;
        bone.c = parent.c * la + parent.d * lc;
        bone.d = parent.c * lb + parent.d * ld;
        // A child at (5, 0) under an unscaled parent at (10, 0) turned by 90 degrees lands at (10,
        // 5).
        bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
        bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    int index = data_->FindBone(name);
    // The index fits both lists because the constructor keeps the data's order; an unknown name
    // gives null.
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    int index = data_->FindBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

}  // namespace engine
