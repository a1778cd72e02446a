/*
 * Holds keyed animation data and writes its values at a given time onto an object tree. Property
 * names are parsed into a kind, an optional channel and, for component fields, a type and field
 * name. Sampling finds each target by its path from the root, then sets the transform or active
 * state directly, or reaches a component field through its type description and a visitor. Curves
 * are applied before object references. Loading from JSON uses the same Add methods as code does,
 * and these keep keys and events in time order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/data_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"

namespace engine {

namespace {

// Writes one float into a field, or into one channel of a vector or colour field.
class ChannelWriter final : public FieldVisitor {
public:
    // Channel -1 addresses a whole scalar field, and 0 to 3 address one component of a vector,
    // quaternion, colour or rectangle. A mismatch writes nothing: channel 0 leaves a float alone,
    // and -1 leaves a vector alone.
    ChannelWriter(float value, int channel) : value_(value), channel_(channel) {}

    void Int(int& value) override { WholeTo(value); }
    void Int64(long long& value) override { WholeTo(value); }
    void Float(float& value) override {
        if (channel_ < 0) {
            value = value_;
        }
    }
    void Double(double& value) override {
        if (channel_ < 0) {
            value = value_;
        }
    }
    // A curve yields floats, so a flag switches at the halfway point: 0.49 gives false and 0.5
    // gives true.
    void Bool(bool& value) override {
        if (channel_ < 0) {
            value = value_ >= 0.5f;
        }
    }
    void String(std::string&) override {}
    void Vec2(Vector2& value) override { Channel({&value.x, &value.y}); }
    void Vec3(Vector3& value) override { Channel({&value.x, &value.y, &value.z}); }
    void Quat(Quaternion& value) override { Channel({&value.x, &value.y, &value.z, &value.w}); }
    void Colour(Color& value) override { Channel({&value.r, &value.g, &value.b, &value.a}); }
    void RectValue(Rect& value) override {
        Channel({&value.x, &value.y, &value.width, &value.height});
    }
    void Enum(int& value) override { WholeTo(value); }
    void ObjectRef(RefAccess&) override {}
    void List(ListAccess&) override {}

private:
    // Rounds to the nearest whole number, with halves going away from zero: 2.5 becomes 3 and -2.5
    // becomes -3. A plain cast would cut 2.9 down to 2.
    template <class T>
    void WholeTo(T& value) {
        if (channel_ < 0) {
            value = static_cast<T>(std::lround(value_));
        }
    }
    // The list length is the field's channel count, so channel 2 is ignored for a Vector2 but sets
    // the width of a rectangle.
    void Channel(std::initializer_list<float*> channels) {
        if (channel_ >= 0 && static_cast<size_t>(channel_) < channels.size()) {
            *channels.begin()[channel_] = value_;
        }
    }

    float value_;
    int channel_;
};

// Points a reference field at an object (or at an asset resolved for the field's type).
class RefWriter final : public FieldVisitor {
public:
    // Keeps a reference to the key, not a copy, so the key must outlive the writer.
    RefWriter(const ObjectKey& key, const AssetResolver* assets) : key_(key), assets_(assets) {}

    void Int(int&) override {}
    void Int64(long long&) override {}
    void Float(float&) override {}
    void Double(double&) override {}
    void Bool(bool&) override {}
    void String(std::string&) override {}
    void Vec2(Vector2&) override {}
    void Vec3(Vector3&) override {}
    void Quat(Quaternion&) override {}
    void Colour(Color&) override {}
    void RectValue(Rect&) override {}
    void Enum(int&) override {}
    void ObjectRef(RefAccess& ref) override {
        // An object set directly in the key takes precedence over its asset address. With neither,
        // or with an address but no resolver, null is written, so such a key clears the field.
        Object* value = key_.value.get();
        if (!value && key_.asset && assets_) {
            value = assets_->Resolve(*key_.asset, ref.targetType());
        }
        ref.set(value);
    }
    void List(ListAccess&) override {}

private:
    const ObjectKey& key_;
    const AssetResolver* assets_;
};

// An empty path means the root itself. A path that matches no child gives null, and the caller
// then skips that binding.
GameObject* FindTarget(GameObject& root, const std::string& path) {
    if (path.empty()) {
        return &root;
    }
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// Visits the first component whose type name matches exactly and then stops, so a second component
// of the same type is never animated. An unknown type or field is passed over silently.
void VisitField(GameObject& target, const std::string& type, const std::string& field,
                FieldVisitor& visitor) {
    for (const auto& component : target.components()) {
        const TypeInfo& info = component->typeInfo();
        if (info.name != type) {
            continue;
        }
        if (const FieldInfo* fieldInfo = info.FindField(field)) {
            fieldInfo->visit(*component, visitor);
        }
        return;
    }
}

void SetChannel(Vector3& vector, int channel, float value) {
    if (channel == 0) {
        vector.x = value;
    } else if (channel == 1) {
        vector.y = value;
    } else if (channel == 2) {
        vector.z = value;
    }
}

// Vector properties are read, changed in one channel and written back, so separate curves can
// drive x and y. For example, value 5 on channel 1 turns position (10, 20, 0) into (10, 5, 0).
void Apply(GameObject& target, const AnimatedProperty& property, float value) {
    Transform* transform = target.transform();
    switch (property.kind) {
        case AnimatedProperty::Kind::Position: {
            Vector3 position = transform->localPosition();
            SetChannel(position, property.channel, value);
            transform->SetLocalPosition(position);
            break;
        }
        case AnimatedProperty::Kind::AnchoredPosition:
            // Only a RectTransform has an anchored position; on a plain transform the curve has no
            // effect.
            if (auto* rect = dynamic_cast<RectTransform*>(transform)) {
                Vector3 position = rect->anchoredPosition();
                SetChannel(position, property.channel, value);
                rect->SetAnchoredPosition(position.xy());
            }
            break;
        case AnimatedProperty::Kind::Scale: {
            Vector3 scale = transform->localScale();
            SetChannel(scale, property.channel, value);
            transform->SetLocalScale(scale);
            break;
        }
        case AnimatedProperty::Kind::Rotation: {
            Vector3 angles = transform->localEulerAngles();
            SetChannel(angles, property.channel, value);
            transform->SetLocalEulerAngles(angles);
            break;
        }
        case AnimatedProperty::Kind::Active:
            // Uses the same halfway threshold as flag fields.
            target.SetActive(value >= 0.5f);
            break;
        case AnimatedProperty::Kind::Field: {
            ChannelWriter writer(value, property.channel);
            VisitField(target, property.type, property.field, writer);
            break;
        }
    }
}

// Both letter sets share the numbers 0 to 3 through the modulo: "g" is entry 5, and 5 % 4 gives 1,
// the same as "y". Width and height take 2 and 3 to match the order in which the writer lists a
// rectangle's members. Other names give -1.
int ChannelOf(const std::string& name) {
    static const std::string kNames[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
    for (int i = 0; i < 8; ++i) {
        if (name == kNames[i]) {
            return i % 4;
        }
    }
    if (name == "width") {
        return 2;
    }
    if (name == "height") {
        return 3;
    }
    return -1;
}

std::vector<std::string> SplitDots(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        // For the last part, dot is npos and the count becomes huge; substr cuts it at the end of
        // the string. Empty parts are kept, so "a..b" gives "a", "" and "b", which lets Parse
        // reject the name.
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

AnimationEvent EventFromJson(const Json& node, const std::string& where) {
    using namespace anim_data;
    RequireObject(node, {"time", "function", "int", "float", "string"}, where);
    AnimationEvent event;
    event.time = RequireFloat(node, "time", where);
    event.functionName = RequireString(node, "function", where);
    // An event carries a single argument. If several are given, int wins over float and float over
    // string; with none, the argument keeps its default.
    if (node.contains("int")) {
        event.argument = OptionalInt(node, "int", 0, where);
    } else if (node.contains("float")) {
        event.argument = OptionalFloat(node, "float", 0, where);
    } else if (node.contains("string")) {
        event.argument = OptionalString(node, "string", "", where);
    }
    return event;
}

}  // namespace

// Accepts "active", a transform property with a channel such as "position.y", or a component field
// as type.field with an optional channel. "ThemeColor.m_ignoreAlpha" becomes a field without a
// channel, while a third part "a" would set channel 3. Only the form is checked here; whether the
// type and field exist shows up when sampling.
std::optional<AnimatedProperty> AnimatedProperty::Parse(const std::string& name) {
    std::vector<std::string> parts = SplitDots(name);
    for (const std::string& part : parts) {
        if (part.empty()) {
            return std::nullopt;
        }
    }
    static const std::pair<const char*, Kind> kBuiltIn[] = {
        {"position", Kind::Position},
        {"anchoredPosition", Kind::AnchoredPosition},
        {"scale", Kind::Scale},
        {"rotation", Kind::Rotation},
    };
    AnimatedProperty property;
    if (parts.size() == 1) {
        if (parts[0] != "active") {
            return std::nullopt;
        }
        property.kind = Kind::Active;
        return property;
    }
    // The built-in names are matched before component fields, so "scale" without a channel, or
    // with an unknown one, is refused instead of being read as a component type.
    for (const auto& [builtIn, kind] : kBuiltIn) {
        if (parts[0] == builtIn) {
            int channel = parts.size() == 2 ? ChannelOf(parts[1]) : -1;
            // These properties have channels 0 to 2, and the anchored position only 0 and 1, so
            // "rotation.w" and "anchoredPosition.z" are refused.
            if (channel < 0 || channel > 2 || (kind == Kind::AnchoredPosition && channel > 1)) {
                return std::nullopt;
            }
            property.kind = kind;
            property.channel = channel;
            return property;
        }
    }
    // A single part has already returned above, so two or three parts remain here and reading the
    // second is valid.
    if (parts.size() > 3) {
        return std::nullopt;
    }
    property.kind = Kind::Field;
    property.type = parts[0];
    property.field = parts[1];
    if (parts.size() == 3) {
        property.channel = ChannelOf(parts[2]);
        if (property.channel < 0) {
            return std::nullopt;
        }
    }
    return property;
}

// An explicit length of zero or more wins, even when keys lie beyond it. Otherwise the latest time
// among curves, object keys and events counts: a curve of 1 second and an event at 1.5 give 1.5. A
// clip with no content has length 0.
float AnimationClip::length() const {
    if (length_ >= 0) {
        return length_;
    }
    float last = 0;
    for (const CurveBinding& binding : curves_) {
        last = std::max(last, binding.curve.duration());
    }
    for (const ObjectBinding& binding : objectBindings_) {
        for (const ObjectKey& key : binding.keys) {
            last = std::max(last, key.time);
        }
    }
    for (const AnimationEvent& event : events_) {
        last = std::max(last, event.time);
    }
    return last;
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    curves_.push_back({std::move(path), std::move(property), std::move(curve)});
}

// Sampling searches the keys by bisection, which needs ascending times. The stable sort keeps keys
// of equal time in their given order, so the last of them is the one that takes effect.
void AnimationClip::AddObjectKeys(ObjectBinding binding) {
    std::stable_sort(binding.keys.begin(), binding.keys.end(),
                     [](const ObjectKey& a, const ObjectKey& b) { return a.time < b.time; });
    objectBindings_.push_back(std::move(binding));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The upper bound places a new event after those with the same time, so simultaneous events
    // stay in the order they were added.
    auto at = std::upper_bound(
        events_.begin(), events_.end(), event,
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_.insert(at, std::move(event));
}

// Sets the state for one moment and runs no events. Times outside the clip are clamped, so in a
// clip of 2 seconds, time 3 samples the end and -1 the start.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    time = std::clamp(time, 0.0f, length());
    // Applying a value can change the active state or component fields and may lead to the root
    // being destroyed. The root is held as a plain reference, so this one is tested before each
    // further binding uses it.
    Ref<GameObject> alive(&root);
    for (const CurveBinding& binding : curves_) {
        if (!alive) {
            return;
        }
        if (GameObject* target = FindTarget(root, binding.path)) {
            Apply(*target, binding.property, binding.curve.Evaluate(time));
        }
    }
    for (const ObjectBinding& binding : objectBindings_) {
        if (!alive) {
            return;
        }
        GameObject* target = FindTarget(root, binding.path);
        // A binding without keys must be skipped, because the lookup below would otherwise
        // dereference the end of an empty list.
        if (!target || binding.keys.empty()) {
            continue;
        }
        // The last key at or before the time; before the first key, the first.
        auto after = std::upper_bound(binding.keys.begin(), binding.keys.end(), time,
                                      [](float at, const ObjectKey& key) { return at < key.time; });
        // References are stepped, not blended. With keys at 0.5 and 1, times 0.2 and 0.7 both use
        // the first key, and time 1 uses the second.
        const ObjectKey& key = after == binding.keys.begin() ? *after : *(after - 1);
        RefWriter writer(key, assets_);
        VisitField(*target, binding.type, binding.field, writer);
    }
}

// Loading is all or nothing: the first data error is logged and null returned, and the partly
// built clip is dropped. The resolver is only stored here; asset addresses are resolved during
// sampling, when the target field's type is known.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& node,
                                                       const std::string& fileName,
                                                       const AssetResolver* assets) {
    using namespace anim_data;
    try {
        RequireObject(node, {"name", "length", "loop", "curves", "objects", "events"}, fileName);
        auto clip = std::make_shared<AnimationClip>(RequireString(node, "name", fileName));
        clip->assets_ = assets;
        // The default of -1 marks the length as not given, which makes length() derive it from the
        // content.
        clip->length_ = OptionalFloat(node, "length", -1, fileName);
        clip->loop_ = OptionalBool(node, "loop", false, fileName);
        const Json& curves = OptionalArray(node, "curves", fileName);
        for (size_t i = 0; i < curves.size(); ++i) {
            std::string where = fileName + ".curves[" + std::to_string(i) + "]";
            RequireObject(curves[i], {"path", "property", "curve"}, where);
            std::string name = RequireString(curves[i], "property", where);
            auto property = AnimatedProperty::Parse(name);
            if (!property) {
                throw DataError(where + ": unknown property \"" + name + "\"");
            }
            std::string error;
            auto curve = AnimationCurve::FromJson(RequireMember(curves[i], "curve", where), &error);
            if (!curve) {
                throw DataError(where + ".curve: " + error);
            }
            clip->AddCurve(OptionalString(curves[i], "path", "", where), std::move(*property),
                           std::move(*curve));
        }
        const Json& objects = OptionalArray(node, "objects", fileName);
        for (size_t i = 0; i < objects.size(); ++i) {
            std::string where = fileName + ".objects[" + std::to_string(i) + "]";
            RequireObject(objects[i], {"path", "property", "keys"}, where);
            std::string name = RequireString(objects[i], "property", where);
            auto property = AnimatedProperty::Parse(name);
            // An object reference has no channels, so only the two-part type.field form passes.
            // Names such as "active" or "position.x", and fields with a channel, are rejected.
            if (!property || property->kind != AnimatedProperty::Kind::Field ||
                property->channel >= 0) {
                throw DataError(where + ": \"" + name + "\" is not a reference field");
            }
            ObjectBinding binding{
                OptionalString(objects[i], "path", "", where), property->type, property->field, {}};
            const Json& keys = RequireArray(objects[i], "keys", where);
            for (size_t k = 0; k < keys.size(); ++k) {
                std::string keyWhere = where + ".keys[" + std::to_string(k) + "]";
                RequireObject(keys[k], {"time", "asset"}, keyWhere);
                const Json& asset = RequireMember(keys[k], "asset", keyWhere);
                ObjectKey key;
                key.time = RequireFloat(keys[k], "time", keyWhere);
                // The asset member must be present but may be null. Such a key has no address and
                // clears the field from its time on.
                if (!asset.is_null()) {
                    RequireObject(asset, {"bundle", "asset"}, keyWhere + ".asset");
                    key.asset = AssetAddress{RequireString(asset, "bundle", keyWhere),
                                             RequireString(asset, "asset", keyWhere)};
                }
                binding.keys.push_back(std::move(key));
            }
            // Keys may stand in the file in any order, since adding the binding sorts them.
            clip->AddObjectKeys(std::move(binding));
        }
        const Json& events = OptionalArray(node, "events", fileName);
        for (size_t i = 0; i < events.size(); ++i) {
            clip->AddEvent(
                EventFromJson(events[i], fileName + ".events[" + std::to_string(i) + "]"));
        }
        return clip;
    } catch (const DataError& error) {
        // Only data errors are caught here; other exceptions pass on to the caller.
        Log::Error(std::string("Animation clip: ") + error.what());
        return nullptr;
    }
}

}  // namespace engine
