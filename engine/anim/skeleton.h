#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/math.h"

namespace engine {

// A bone of a posed skeleton: its local values, and its place in the skeleton's space (y up)
// once the world transform is updated.
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;

    // The 2x2 matrix [a b; c d] and the origin in skeleton space.
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float worldX = 0;
    float worldY = 0;

    Vector2 worldPosition() const { return {worldX, worldY}; }
    // Degrees, anticlockwise.
    float worldRotation() const;
    const std::string& name() const { return data->name; }
};

// The pose of a skeleton. The data must outlive it.
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& data() const { return *data_; }
    void SetToSetupPose();
    // Computes every bone's skeleton-space transform from the local values, parents first.
    void UpdateWorldTransform();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;

private:
    const SkeletonData* data_;
    std::vector<Bone> bones_;
};

}  // namespace engine
