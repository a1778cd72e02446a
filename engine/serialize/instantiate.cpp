/*
 * Copies a game object and its children by describing the tree as JSON and building new objects
 * from the description. TreeCopier numbers the objects first; Describe then walks the tree, and a
 * CopyWriter turns each component field into a JSON value. References inside the tree are written
 * as numbers, so that they can lead to the copies, while other targets are listed in externals and
 * written as an index into it. Instantiate hands both to an ObjectBuilder.
 */
#include "engine/serialize/instantiate.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/serialize/object_builder.h"

namespace engine {
namespace {

using serialize::Json;

// Writes field values in the form ObjectBuilder reads, references as numbers.
class CopyWriter final : public FieldVisitor {
public:
    using RefEncoder = std::function<Json(Object*)>;

    // The encoder is kept by reference, so it must outlive the writer.
    explicit CopyWriter(const RefEncoder& encode) : encode_(encode) {}

    Json result;

    void Int(int& value) override { result = value; }
    void Int64(long long& value) override { result = value; }
    void Float(float& value) override { result = value; }
    void Double(double& value) override { result = value; }
    void Bool(bool& value) override { result = value; }
    void String(std::string& value) override { result = value; }
    void Vec2(Vector2& value) override { result = Json::array({value.x, value.y}); }
    void Vec3(Vector3& value) override { result = Json::array({value.x, value.y, value.z}); }
    void Quat(Quaternion& value) override {
        result = Json::array({value.x, value.y, value.z, value.w});
    }
    void Colour(Color& value) override {
        result = Json::array({value.r, value.g, value.b, value.a});
    }
    void RectValue(Rect& value) override {
        result = Json::array({value.x, value.y, value.width, value.height});
    }
    void Enum(int& value) override { result = value; }
    void ObjectRef(RefAccess& ref) override { result = encode_(ref.get()); }
    void List(ListAccess& list) override {
        // Set first so that an empty list is written as an empty array, not as null.
        result = Json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            // A writer holds one result, so each element gets its own; nested lists recurse in the
            // same way.
            CopyWriter element(encode_);
            list.VisitElement(i, element);
            result.push_back(std::move(element.result));
        }
    }

private:
    const RefEncoder& encode_;
};

class TreeCopier {
public:
    // All objects are numbered before any field is written, since a field may refer to an object
    // that comes later in the tree.
    explicit TreeCopier(const GameObject& original) { Number(original); }

    Json Describe(const GameObject& object) {
        Json description = Json::object();
        description["name"] = object.name();
        description["active"] = object.activeSelf();
        Json components = Json::array();
        for (const auto& component : object.components()) {
            Json fields = Json::object();
            for (const FieldInfo& field : component->typeInfo().fields) {
                CopyWriter writer(encode_);
                field.visit(*component, writer);
                fields[field.name] = std::move(writer.result);
            }
            components.push_back({{"type", component->typeInfo().name}, {"fields", fields}});
        }
        description["components"] = std::move(components);
        Json children = Json::array();
        for (const auto& child : object.children()) {
            children.push_back(Describe(*child));
        }
        description["children"] = std::move(children);
        return description;
    }

    // Filled while Describe runs, so read it only afterwards. A target referred to twice is listed
    // twice.
    std::vector<Object*> externals;

private:
    void Number(const GameObject& object) {
        // The right side is evaluated before the entry is added, so the root gets 0, and parents
        // come before their children. Describe visits children in the same order.
        ids_[&object] = ids_.size();
        for (const auto& child : object.children()) {
            Number(*child);
        }
    }

    Json Encode(Object* target) {
        if (target == nullptr) {
            return nullptr;
        }
        if (const auto* object = dynamic_cast<const GameObject*>(target)) {
            if (const auto found = ids_.find(object); found != ids_.end()) {
                return {{"id", found->second}};
            }
        }
        if (const auto* component = dynamic_cast<const Component*>(target)) {
            // A component is found through its owner: the third component of object 2 becomes id
            // 2, component 2.
            if (const auto found = ids_.find(component->gameObject()); found != ids_.end()) {
                const auto& list = component->gameObject()->components();
                size_t index = 0;
                // Relies on the component being in its owner's list, as the loop has no other end.
                while (list[index].get() != component) {
                    ++index;
                }
                return {{"id", found->second}, {"component", index}};
            }
        }
        externals.push_back(target);
        return {{"external", externals.size() - 1}};
    }

    std::unordered_map<const GameObject*, size_t> ids_;
    // The lambda holds this, so a copied or moved TreeCopier would still encode through the old
    // one.
    CopyWriter::RefEncoder encode_ = [this](Object* target) { return Encode(target); };
};

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    TreeCopier copier(original);
    const Json description = copier.Describe(original);
    serialize::ObjectBuilder builder("copy of '" + original.path() + "'", nullptr);
    builder.AllowIds();
    builder.SetExternals(copier.externals);
    try {
        // One description goes in, so the first object built is the root of the copy.
        GameObject* copy = builder.Build({&description}, parent).front();
        copy->SetName(original.name() + "(Clone)");
        return copy;
    } catch (const serialize::LoadError& e) {
        // A failed build is logged and gives null, so callers must check the result.
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace engine
