#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/object.h"
#include "engine/json/json.h"
#include "engine/serialize/asset_resolver.h"

namespace engine {

class GameObject;

// What a curve of a clip drives on its target object. The transform properties are built in;
// any other is a field of a component found by its registered type name ("Image.color.a",
// "CanvasGroup.alpha"), written through the type's field table.
struct AnimatedProperty {
    enum class Kind { Position, AnchoredPosition, Scale, Rotation, Active, Field };
    Kind kind = Kind::Position;
    // For Kind::Field: the component's type name and the field's name.
    std::string type;
    std::string field;
    // x, y, z (w) or r, g, b, a; -1 for a whole value (a float, int or bool field, "active").
    int channel = -1;

    // "position.x", "anchoredPosition.y", "scale.z", "rotation.z" (Euler degrees), "active",
    // "Type.field" or "Type.field.channel"; nothing when the name has none of these forms.
    static std::optional<AnimatedProperty> Parse(const std::string& name);
};

// A float curve on one property of the object at `path` (relative to the animated object;
// empty for the object itself).
struct CurveBinding {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
};

// Object keys (sprites): from each key's time on, the field refers to its object, given
// directly or as an asset address resolved when the key is applied.
struct ObjectKey {
    float time = 0;
    Ref<Object> value;
    std::optional<AssetAddress> asset;
};

struct ObjectBinding {
    std::string path;
    // Type and field of a reference field ("Image.sprite").
    std::string type;
    std::string field;
    std::vector<ObjectKey> keys;
};

// A method called by name (SendMessage on the animated object) when playback crosses `time`.
struct AnimationEvent {
    using Argument = std::variant<std::monostate, int, float, std::string>;
    float time = 0;
    std::string functionName;
    Argument argument;
};

// Key-framed values over time: curves, object keys and events. A clip is data; the
// animation components play it and SampleAnimation applies it at one time.
class AnimationClip final : public Object {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) { SetName(std::move(name)); }

    // The set length, or else the time of the last key or event.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    void AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void AddObjectKeys(ObjectBinding binding);
    // Events are kept in time order (events at the same time in the order added).
    void AddEvent(AnimationEvent event);

    const std::vector<CurveBinding>& curves() const { return curves_; }
    const std::vector<ObjectBinding>& objectBindings() const { return objectBindings_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Writes the clip's values at `time` (clamped to the clip) into `root` and the objects
    // under it. Missing objects, components and fields are skipped.
    void SampleAnimation(GameObject& root, float time) const;

    // {"name": "Pop", "length": 0.5, "loop": false,
    //  "curves": [{"path": "Icon", "property": "scale.x", "curve": <curve>}],
    //  "objects": [{"path": "", "property": "Image.sprite",
    //               "keys": [{"time": 0, "asset": {"bundle": "ui", "asset": "star"}}]}],
    //  "events": [{"time": 0.25, "function": "OnHit", "int"|"float"|"string": value}]}
    // Only "name" is required. Asset keys are resolved through `assets` (none without it).
    // Null, with an error naming `fileName` logged, when the text has the wrong form.
    static std::shared_ptr<AnimationClip> FromJson(const Json& node, const std::string& fileName,
                                                   const AssetResolver* assets = nullptr);

private:
    const AssetResolver* assets_ = nullptr;
    float length_ = -1;
    bool loop_ = false;
    std::vector<CurveBinding> curves_;
    std::vector<ObjectBinding> objectBindings_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
