/*
 * Reads a skeleton's bones and animations from JSON and finds them again by name. Bones are read
 * first, since bone parents and animation timelines are turned from names into indices through
 * `FindBone` on the list built so far. The helpers throw a `DataError` that names the place in the
 * file. `FromJson` catches it, logs it and answers null, so a caller never gets half-read data.
 * The latest time seen is passed by reference through the key and event reading, and becomes the
 * default duration.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>

#include "engine/anim/data_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using anim_data::DataError;

// Reads the keys of one channel. `angle` picks the form: a rotation key carries "angle", stored in
// `x`, and the other channels carry "x" and "y". `lastTime` is only ever raised here, so it can be
// shared by all the channels of an animation.
std::vector<BoneKey> KeysFromJson(const Json& node, bool angle, const std::string& where,
                                  float& lastTime) {
    using namespace anim_data;
    if (!node.is_array()) {
        throw DataError(where + ": expected an array of keys");
    }
    std::vector<BoneKey> keys;
    for (size_t i = 0; i < node.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (angle) {
            RequireObject(node[i], {"time", "angle", "curve"}, at);
        } else {
            RequireObject(node[i], {"time", "x", "y", "curve"}, at);
        }
        // A rotation key leaves `y` at its default of 0.
        BoneKey key;
        key.time = OptionalFloat(node[i], "time", 0, at);
        if (angle) {
            key.x = OptionalFloat(node[i], "angle", 0, at);
        } else {
            key.x = OptionalFloat(node[i], "x", 0, at);
            key.y = OptionalFloat(node[i], "y", 0, at);
        }
        std::string curve = OptionalString(node[i], "curve", "linear", at);
        // Any other curve name is refused here, which is why one bool is enough to hold the curve
        // below.
        if (curve != "linear" && curve != "stepped") {
            throw DataError(at + ".curve: unknown curve \"" + curve + "\"");
        }
        key.stepped = curve == "stepped";
        // Keys are not sorted here but must come in order. Equal times pass: 0, 0.5, 0.5 is
        // accepted and kept in file order, while 0, 0.5, 0.4 is refused at the third key.
        if (!keys.empty() && key.time < keys.back().time) {
            throw DataError(at + ": keys out of time order");
        }
        lastTime = std::max(lastTime, key.time);
        keys.push_back(key);
    }
    return keys;
}

// Builds the timeline of one bone, storing the bone's index instead of its name. All bones must be
// in `data` by now, and the index holds only as long as their order stays as it is. A channel that
// is not given leaves its key list empty.
BoneTimeline TimelineFromJson(const std::string& boneName, const Json& channels,
                              const SkeletonData& data, const std::string& at, float& lastTime) {
    BoneTimeline timeline;
    timeline.bone = data.FindBone(boneName);
    if (timeline.bone < 0) {
        throw DataError(at + ": no bone \"" + boneName + "\"");
    }
    anim_data::RequireObject(channels, {"translate", "rotate", "scale"}, at);
    if (const Json* keys = json::Member(channels, "translate")) {
        timeline.translate = KeysFromJson(*keys, false, at + ".translate", lastTime);
    }
    if (const Json* keys = json::Member(channels, "rotate")) {
        timeline.rotate = KeysFromJson(*keys, true, at + ".rotate", lastTime);
    }
    if (const Json* keys = json::Member(channels, "scale")) {
        timeline.scale = KeysFromJson(*keys, false, at + ".scale", lastTime);
    }
    return timeline;
}

// Reads one animation. The order of the steps matters: timelines and events both raise `lastTime`,
// so the duration can be worked out only after both are read.
SkeletonAnimation AnimationFromJson(const std::string& name, const Json& node,
                                    const SkeletonData& data, const std::string& where) {
    using namespace anim_data;
    RequireObject(node, {"duration", "bones", "events"}, where);
    SkeletonAnimation animation;
    animation.name = name;
    float lastTime = 0;
    const Json* bones = json::Member(node, "bones");
    // The member may be left out, but when given it must be an object, as its member names are the
    // bone names.
    if (bones && !bones->is_object()) {
        throw DataError(where + ".bones: expected an object");
    }
    if (bones) {
        for (const auto& [boneName, channels] : bones->items()) {
            animation.timelines.push_back(
                TimelineFromJson(boneName, channels, data, where + ".bones." + boneName, lastTime));
        }
    }
    const Json& events = OptionalArray(node, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string at = where + ".events[" + std::to_string(i) + "]";
        RequireObject(events[i], {"time", "name", "int", "float", "string"}, at);
        SkeletonEvent event;
        event.name = RequireString(events[i], "name", at);
        event.time = OptionalFloat(events[i], "time", 0, at);
        event.intValue = OptionalInt(events[i], "int", 0, at);
        event.floatValue = OptionalFloat(events[i], "float", 0, at);
        event.stringValue = OptionalString(events[i], "string", "", at);
        // An event can lie after the last key, so it counts towards the default duration too.
        lastTime = std::max(lastTime, event.time);
        animation.events.push_back(std::move(event));
    }
    // Unlike keys, events may be written in any order. The sort is stable, so events of the same
    // time keep their file order: a at 0.5, b at 0.2 and c at 0.5 become b, a, c.
    std::stable_sort(
        animation.events.begin(), animation.events.end(),
        [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
    // A given duration wins, even when it is shorter than the last key. Without one, a last key at
    // 1.2 and an event at 1.5 give 1.5, and an animation with neither gives 0.
    animation.duration = OptionalFloat(node, "duration", lastTime, where);
    // `lastTime` starts at 0 and never falls, so only a duration written in the file can fail this
    // test.
    if (animation.duration < 0) {
        throw DataError(where + ".duration: negative");
    }
    return animation;
}

}  // namespace

// Searches from the front and answers the index in `bones_`, or -1 when there is no such bone.
// While the file is being read it sees only the bones added so far, and `FromJson` relies on that.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into `animations_`, so it is good only while this data lives and the list is
// unchanged. Null when no animation has the name.
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const SkeletonAnimation& animation : animations_) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const Json& node,
                                                     const std::string& fileName) {
    using namespace anim_data;
    try {
        RequireObject(node, {"name", "bones", "animations"}, fileName);
        auto data = std::make_shared<SkeletonData>();
        data->SetName(OptionalString(node, "name", "", fileName));
        const Json& bones = RequireArray(node, "bones", fileName);
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string at = fileName + ".bones[" + std::to_string(i) + "]";
            RequireObject(bones[i], {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"},
                          at);
            BoneData bone;
            bone.name = RequireString(bones[i], "name", at);
            // The bone itself is not in the list yet, so a match here is an earlier bone of the
            // same name. Names must be unique because parents and timelines refer to bones by
            // name.
            if (data->FindBone(bone.name) >= 0) {
                throw DataError(at + ": bone \"" + bone.name + "\" given twice");
            }
            std::string parent = OptionalString(bones[i], "parent", "", at);
            if (!parent.empty()) {
                // Searching only the bones read so far is what keeps parents before their
                // children. With "root" at index 0, a following "token" with parent "root" gets 0.
                // A bone that names itself or a later bone finds nothing and is refused.
                bone.parent = data->FindBone(parent);
                if (bone.parent < 0) {
                    throw DataError(at + ".parent: no earlier bone \"" + parent + "\"");
                }
            }
            bone.x = OptionalFloat(bones[i], "x", 0, at);
            bone.y = OptionalFloat(bones[i], "y", 0, at);
            bone.rotation = OptionalFloat(bones[i], "rotation", 0, at);
            // Scales default to 1 and the other values to 0, so a bone given only a name and
            // parent sits at its parent's origin, neither turned nor scaled.
            bone.scaleX = OptionalFloat(bones[i], "scaleX", 1, at);
            bone.scaleY = OptionalFloat(bones[i], "scaleY", 1, at);
            data->bones_.push_back(std::move(bone));
        }
        if (const Json* animations = json::Member(node, "animations")) {
            if (!animations->is_object()) {
                throw DataError(fileName + ".animations: expected an object");
            }
            // Runs after the bone loop because the timelines look their bones up in `*data`.
            for (const auto& [name, animation] : animations->items()) {
                data->animations_.push_back(
                    AnimationFromJson(name, animation, *data, fileName + ".animations." + name));
            }
        }
        // Only data errors are turned into null below; an exception of another type passes on to
        // the caller.
        return data;
    } catch (const DataError& error) {
        Log::Error(std::string("Skeleton data: ") + error.what());
        return nullptr;
    }
}

}  // namespace engine
