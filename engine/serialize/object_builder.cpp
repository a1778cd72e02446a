/*
 * Turns JSON object descriptions into live GameObject trees in two passes. Build places the
 * templates in each description, MakeObject and AddComponents create the objects and queue the
 * component fields, and only when all roots exist does ApplyFields set them, so a reference may
 * point forward or into another root. ApplyFields gives each field a FieldReader, which checks and
 * converts the JSON value and goes back to the builder's ResolveRef for references. Wrong input is
 * thrown as LoadError and unwinds to Build, which destroys the roots made so far.
 */
#include "engine/serialize/object_builder.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "engine/serialize/template_placement.h"

namespace engine::serialize {
namespace {

// Takes #RRGGBB or #RRGGBBAA in either letter case and writes `colour` only on success. Without
// the alpha pair the last channel keeps its 255, so "#FF8000" gives 255, 128, 0, 255.
bool ParseHexColour(const std::string& text, Color& colour) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    int channels[4] = {0, 0, 0, 255};
    // i is the index just before a digit pair, so the digits are at i + 1 and i + 2 and the
    // channel is i / 2. With 7 characters i takes 0, 2 and 4; with 9 it also takes 6.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int value = 0;
        for (size_t j = 1; j <= 2; ++j) {
            const char c = text[i + j];
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return false;
            }
            value = value * 16 + digit;
        }
        channels[i / 2] = value;
    }
    colour = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::function<void(const std::string&)>& fail) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || key == name;
        }
        // The loop has no stop of its own; it ends at the first unknown key because the callbacks
        // passed to it throw.
        if (!known) {
            fail("unknown key '" + key + "'");
        }
    }
}

// Sets one field from its JSON value.
class FieldReader final : public FieldVisitor {
public:
    FieldReader(const ObjectBuilder& builder, const Json& value, std::string where)
        : builder_(builder), value_(value), where_(std::move(where)) {}

    void Int(int& value) override {
        // Read at full width first, so 3000000000 is refused as out of range instead of being cut
        // down by the cast.
        const long long wide = Whole();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            Fail("the number is out of range");
        }
        value = static_cast<int>(wide);
    }
    void Int64(long long& value) override { value = Whole(); }
    void Float(float& value) override { value = static_cast<float>(Number(value_)); }
    void Double(double& value) override { value = Number(value_); }
    void Bool(bool& value) override {
        if (!value_.is_boolean()) {
            Fail("expected true or false");
        }
        value = value_.get<bool>();
    }
    void String(std::string& value) override {
        if (!value_.is_string()) {
            Fail("expected text");
        }
        value = value_.get<std::string>();
    }
    void Vec2(Vector2& value) override {
        const auto n = Numbers(2, 2, "[x, y]");
        value = {n[0], n[1]};
    }
    void Vec3(Vector3& value) override {
        const auto n = Numbers(3, 3, "[x, y, z]");
        value = {n[0], n[1], n[2]};
    }
    void Quat(Quaternion& value) override {
        if (value_.is_object()) {
            CheckKeys(value_, {"euler"}, [this](const std::string& m) { Fail(m); });
            if (!value_.contains("euler")) {
                Fail("expected [x, y, z, w] or {\"euler\": [x, y, z]}");
            }
            // Numbers reads the reader's own value_, so the inner array needs a second reader. It
            // gets the same where_, and errors still name this field.
            const FieldReader euler(builder_, value_["euler"], where_);
            const auto n = euler.Numbers(3, 3, "[x, y, z]");
            value = Quaternion::Euler(n[0], n[1], n[2]);
            return;
        }
        const auto n = Numbers(4, 4, "[x, y, z, w] or {\"euler\": [x, y, z]}");
        value = {n[0], n[1], n[2], n[3]};
    }
    void Colour(Color& value) override {
        if (value_.is_string()) {
            if (!ParseHexColour(value_.get<std::string>(), value)) {
                Fail("expected a colour as #RRGGBB or #RRGGBBAA");
            }
            return;
        }
        const auto n = Numbers(3, 4, "[r, g, b] or [r, g, b, a]");
        value = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    }
    void RectValue(Rect& value) override {
        const auto n = Numbers(4, 4, "[x, y, width, height]");
        value = {n[0], n[1], n[2], n[3]};
    }
    void Enum(int& value) override { Int(value); }
    void ObjectRef(RefAccess& ref) override {
        Object* target = builder_.ResolveRef(value_, ref, where_);
        if (!ref.set(target)) {
            Fail("the referenced object has no " + DefaultTypeNameOf(ref.targetType()));
        }
    }
    void List(ListAccess& list) override {
        if (!value_.is_array()) {
            Fail("expected a list");
        }
        // The list takes the array's length before any element is read. Each element has its own
        // reader with its index in the error text, so a bad third entry of "points" is reported at
        // field 'points'[2]. Nested lists work the same way, one reader per level.
        list.resize(value_.size());
        for (size_t i = 0; i < value_.size(); ++i) {
            FieldReader element(builder_, value_[i], where_ + "[" + std::to_string(i) + "]");
            list.VisitElement(i, element);
        }
    }

private:
    static std::string DefaultTypeNameOf(const std::type_info& type) {
        return detail::DefaultTypeName(type);
    }

    [[noreturn]] void Fail(const std::string& message) const { builder_.Fail(where_, message); }

    long long Whole() const {
        // A number written with a fraction or exponent, such as 1.0, is a float to the JSON
        // library and is refused even when its value is whole.
        if (!value_.is_number_integer()) {
            Fail("expected a whole number");
        }
        return value_.get<long long>();
    }

    double Number(const Json& value) const {
        if (!value.is_number()) {
            Fail("expected a number");
        }
        const double number = value.get<double>();
        // Refuses NaN and infinity, which a JSON value built in code can hold although JSON text
        // has no way to write them.
        if (!std::isfinite(number)) {
            Fail("expected a finite number");
        }
        return number;
    }

    std::vector<float> Numbers(size_t min, size_t max, const char* form) const {
        if (!value_.is_array() || value_.size() < min || value_.size() > max) {
            Fail(std::string("expected ") + form);
        }
        std::vector<float> numbers;
        for (const Json& item : value_) {
            if (!item.is_number()) {
                Fail(std::string("expected ") + form);
            }
            numbers.push_back(static_cast<float>(Number(item)));
        }
        return numbers;
    }

    const ObjectBuilder& builder_;
    const Json& value_;
    std::string where_;
};

Json ParseJson(std::string_view text, const std::string& fileName) {
    try {
        // The two flags ask for exceptions on bad input and for comments to be skipped. Library
        // exceptions become LoadError, the type that Build and the loading functions catch.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {
        throw LoadError(fileName + ": not valid JSON: " + e.what());
    }
}

Json ReadJsonFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw LoadError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseJson(text.str(), path);
}

ObjectBuilder::ObjectBuilder(std::string fileName, const AssetResolver* assets)
    : fileName_(std::move(fileName)), assets_(assets) {
    // The engine's own types are always known by name.
    RegisterType<Transform>();
    RegisterType<RectTransform>();
}

void ObjectBuilder::Fail(const std::string& where, const std::string& message) const {
    // This never returns, so the code after each check may rely on the condition that was checked.
    throw LoadError(fileName_ + ": " + where + ": " + message);
}

// Call it once per builder: roots_, objects_ and pending_ are not cleared on success, and the last
// loop pairs roots_ with `active` by index. The JSON behind `roots` must stay alive until it
// returns, because pending_ may point into it.
std::vector<GameObject*> ObjectBuilder::Build(const std::vector<const Json*>& roots,
                                              Transform* parent) {
    std::vector<bool> active;
    try {
        TemplatePlacer placer(fileName_, assets_);
        // expanded_ is a deque because pending_ keeps pointers into these copies, and emplace_back
        // on a deque leaves earlier elements where they are. A vector could move them.
        for (const Json* given : roots) {
            // Copies (which number their objects) are already whole.
            const Json* description =
                allowIds_ ? given : &expanded_.emplace_back(placer.Expand(*given));
            const bool wasActive = !description->is_object() || !description->contains("active") ||
                                   (*description)["active"] == true;
            MakeObject(*description, parent, nullptr);
            active.push_back(wasActive);
        }
        for (const PendingFields& pending : pending_) {
            ApplyFields(pending);
        }
    } catch (const LoadError&) {
        // A root enters roots_ before its components and children are made, so destroying the
        // roots also removes the tree that was half built when the error came. The error then goes
        // on to the caller.
        for (GameObject* root : roots_) {
            Object::DestroyImmediate(root);
        }
        roots_.clear();
        throw;
    }
    // Roots are activated in file order, when the fields of all of them are set. A root described
    // as inactive stays inactive.
    for (size_t i = 0; i < roots_.size(); ++i) {
        roots_[i]->SetActive(active[i]);
    }
    return roots_;
}

// Makes one object, then its components, then its children. The position in objects_ is the number
// that {"id": n} uses: for A with children B and D, where B has a child C, the numbers are A 0, B
// 1, C 2, D 3.
GameObject* ObjectBuilder::MakeObject(const Json& description, Transform* parent,
                                      const std::string* parentPath) {
    // A root may be named "", so being a root is told by the missing parent path.
    const bool isRoot = parentPath == nullptr;
    const std::string here = isRoot ? "a root object" : "a child of '" + *parentPath + "'";
    if (!description.is_object()) {
        Fail(here, "expected an object description");
    }
    if (!description.contains("name") || !description["name"].is_string()) {
        Fail(here, "expected \"name\" with text");
    }
    const std::string name = description["name"].get<std::string>();
    const std::string path = isRoot ? name : *parentPath + "/" + name;
    std::string where = "object '" + path + "'";
    if (description.contains(kPlacedFrom) && description[kPlacedFrom].is_string()) {
        where += " (placed from " + description[kPlacedFrom].get<std::string>() + ")";
    }
    CheckKeys(description, {"name", "active", "components", "children", kPlacedFrom},
              [&](const std::string& m) { Fail(where, m); });
    bool active = true;
    if (description.contains("active")) {
        if (!description["active"].is_boolean()) {
            Fail(where, "\"active\" must be true or false");
        }
        active = description["active"].get<bool>();
    }

    GameObject* object = GameObject::Create(name, parent);
    if (isRoot) {
        object->SetActive(false);  // until every field is set
        roots_.push_back(object);
    } else {
        // A child can take its own flag at once, because the root above it is held inactive until
        // Build has set all fields.
        object->SetActive(active);
    }
    objects_.push_back(object);

    if (description.contains("components")) {
        AddComponents(*object, description["components"], where);
    }
    // Children come after the components, because a RectTransform entry sets up the object's own
    // transform, and that is the one the children must hang from.
    if (description.contains("children")) {
        const Json& children = description["children"];
        if (!children.is_array()) {
            Fail(where, "\"children\" must be a list");
        }
        for (const Json& child : children) {
            MakeObject(child, object->transform(), &path);
        }
    }
    return object;
}

void ObjectBuilder::AddComponents(GameObject& object, const Json& components,
                                  const std::string& where) {
    if (!components.is_array()) {
        Fail(where, "\"components\" must be a list");
    }
    for (const Json& entry : components) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Fail(where, "a component needs \"type\" with text");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const std::string componentWhere = where + ", component " + typeName;
        CheckKeys(entry, {"type", "fields"},
                  [&](const std::string& m) { Fail(componentWhere, m); });
        const TypeInfo* type = FindTypeByName(typeName);
        if (type == nullptr) {
            Fail(componentWhere, "unknown component type");
        }
        // The component starts with its defaults. Its fields wait in pending_, as they may refer
        // to objects that are not made yet.
        Component* component = object.AddComponent(*type);
        if (component == nullptr) {
            Fail(componentWhere, "the type cannot be created");
        }
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object()) {
                Fail(componentWhere, "\"fields\" must be an object");
            }
            pending_.push_back({component, &entry["fields"], componentWhere});
        }
    }
}

void ObjectBuilder::ApplyFields(const PendingFields& pending) {
    const TypeInfo& type = pending.component->typeInfo();
    for (const auto& [key, value] : pending.fields->items()) {
        const std::string where = pending.where + ", field '" + key + "'";
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            Fail(where, "unknown field of " + type.name);
        }
        FieldReader reader(*this, value, where);
        field->visit(*pending.component, reader);
    }
}

// Tries null, then "ref", then "bundle" with "asset", then the numbered forms of copies. A path
// gives the GameObject even when the field wants a component; ref.set, called by
// FieldReader::ObjectRef, makes the match with the field's type and answers false when there is
// none.
Object* ObjectBuilder::ResolveRef(const Json& value, RefAccess& ref,
                                  const std::string& where) const {
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_object()) {
        Fail(where, "expected null, {\"ref\": path} or {\"bundle\": ..., \"asset\": ...}");
    }
    auto fail = [&](const std::string& m) { Fail(where, m); };
    if (value.contains("ref")) {
        CheckKeys(value, {"ref"}, fail);
        if (!value["ref"].is_string()) {
            fail("\"ref\" must be a path");
        }
        const std::string path = value["ref"].get<std::string>();
        GameObject* target = FindPath(path);
        if (target == nullptr) {
            fail("no object at path '" + path + "' in this file");
        }
        return target;
    }
    if (value.contains("bundle") || value.contains("asset")) {
        CheckKeys(value, {"bundle", "asset"}, fail);
        if (!value.contains("bundle") || !value["bundle"].is_string() || !value.contains("asset") ||
            !value["asset"].is_string()) {
            fail("an asset needs \"bundle\" and \"asset\" with text");
        }
        const AssetAddress address{value["bundle"].get<std::string>(),
                                   value["asset"].get<std::string>()};
        if (!ref.isAsset()) {
            fail("an object field cannot hold an asset");
        }
        Object* asset = assets_ ? assets_->Resolve(address, ref.targetType()) : nullptr;
        if (asset == nullptr) {
            fail("no asset '" + address.name + "' in bundle '" + address.bundle + "'");
        }
        return asset;
    }
    // The key must be present, since indexing a const JSON object with a missing key is undefined,
    // so each use follows a contains check. Negative and fractional numbers are refused.
    auto number = [&](const char* key) {
        if (!value[key].is_number_unsigned()) {
            fail(std::string("\"") + key + "\" must be a number");
        }
        return value[key].get<size_t>();
    };
    // Numbered references work only after AllowIds; otherwise they fall through to the error at
    // the end. {"id": 2, "component": 1} names the second component of the third object made.
    if (allowIds_ && value.contains("id")) {
        const size_t id = number("id");
        if (id >= objects_.size()) {
            fail("no object number " + std::to_string(id));
        }
        GameObject* target = objects_[id];
        if (value.contains("component")) {
            const size_t index = number("component");
            if (index >= target->components().size()) {
                fail("no component number " + std::to_string(index));
            }
            return target->components()[index].get();
        }
        return target;
    }
    if (allowIds_ && value.contains("external")) {
        const size_t index = number("external");
        if (index >= externals_.size()) {
            fail("no outside object number " + std::to_string(index));
        }
        return externals_[index];
    }
    Fail(where, "expected null, {\"ref\": path} or {\"bundle\": ..., \"asset\": ...}");
}

// The part before the first slash picks a root and the rest is searched below it: "Dialog/Ok" asks
// the root Dialog for "Ok". Roots may share a name, so a failed search goes on to the next one,
// and the first match wins.
GameObject* ObjectBuilder::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (Transform* found = root->transform()->Find(path.substr(slash + 1))) {
            return found->gameObject();
        }
    }
    return nullptr;
}

}  // namespace engine::serialize
