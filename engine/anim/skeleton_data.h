#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/json/json.h"

namespace engine {

// The setup pose of a bone: its place, turn (degrees, anticlockwise) and scale in its
// parent's space. Parents come before their children.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};

// Keys of one bone channel pair (x and y; for rotation, x is the angle). Values between keys
// are interpolated linearly, or held with `stepped`.
struct BoneKey {
    float time = 0;
    float x = 0;
    float y = 0;
    bool stepped = false;
};

// Key frames of one bone: translation is added to the setup place, rotation to the setup turn,
// and scale multiplies the setup scale.
struct BoneTimeline {
    int bone = -1;
    std::vector<BoneKey> translate;
    std::vector<BoneKey> rotate;
    std::vector<BoneKey> scale;
};

// A custom event of an animation, sent when playback crosses its time.
struct SkeletonEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> timelines;
    // In time order.
    std::vector<SkeletonEvent> events;
};

// Bones and named animations of a skeletal graphic.
class SkeletonData final : public Object {
public:
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SkeletonAnimation>& animations() const { return animations_; }
    int FindBone(std::string_view name) const;
    const SkeletonAnimation* FindAnimation(std::string_view name) const;

    // {"bones": [{"name": "root"}, {"name": "token", "parent": "root", "x": 0, "y": 10,
    //             "rotation": 0, "scaleX": 1, "scaleY": 1}],
    //  "animations": {"animation": {"duration": 1.2,
    //      "bones": {"token": {"translate": [{"time": 0, "x": 0, "y": 0}, ...],
    //                          "rotate": [{"time": 0, "angle": 90, "curve": "stepped"}],
    //                          "scale": [{"time": 0, "x": 1, "y": 1}]}},
    //      "events": [{"time": 0.5, "name": "number_change", "int": 1, "float": 0.5,
    //                  "string": "x"}]}}}
    // The duration defaults to the last key or event. Null, with an error naming `fileName`
    // logged, on a wrong form (an unknown or later parent, an unknown bone, a bad key).
    static std::shared_ptr<SkeletonData> FromJson(const Json& node, const std::string& fileName);

private:
    std::vector<BoneData> bones_;
    std::vector<SkeletonAnimation> animations_;
};

}  // namespace engine
