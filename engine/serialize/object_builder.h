#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/serialize/asset_resolver.h"

// The JSON form of objects, shared by scene files, prefab files and copies:
//
//     {
//       "name": "Dialog",                 // required
//       "active": true,                   // optional, default true
//       "components": [                   // optional; a Transform or RectTransform entry sets
//         {"type": "RectTransform",       //   up the object's own transform
//          "fields": {"anchorMin": [0, 0], "sizeDelta": [300, 200]}},
//         {"type": "CardGame::Spider::Card",
//          "fields": {"target": {"ref": "Dialog/Ok"},              // object of the same file
//                     "face": {"bundle": "cards", "asset": "ace"},  // asset
//                     "owner": null}}
//       ],
//       "children": [ { ... } ]           // optional, in sibling order
//     }
//
// Where an object description may stand, a template can be placed (see template_placement.h).
//
// Field values: int and enum fields take whole numbers; float and double numbers; bool
// true/false; string text; Vector2 [x, y]; Vector3 [x, y, z]; Quaternion [x, y, z, w] or
// {"euler": [x, y, z]}; Color [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA";
// Rect [x, y, width, height]; lists are arrays of their element's form; references are null,
// {"ref": "Root/Child"} (a path of names from one of the file's root objects; a component field
// takes that object's component of its type) or {"bundle": B, "asset": N}.
// Loading is strict: an unknown key, type, field, path or asset, or a value of the wrong form,
// fails the whole file with a message that names the file and the field.
namespace engine::serialize {

using Json = nlohmann::ordered_json;

// A load failure; what() names the file and where in it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Calls `fail` with "unknown key '<key>'" for the first key of `object` not in `allowed`.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::function<void(const std::string&)>& fail);

// Parses text as JSON with comments; throws LoadError naming the file.
Json ParseJson(std::string_view text, const std::string& fileName);
// Reads and parses a file; throws LoadError.
Json ReadJsonFile(const std::string& path);

// Builds object trees from their JSON descriptions. Objects are made inactive, their fields set
// once every object of the file exists, and only then activated (so Awake sees the fields).
class ObjectBuilder {
public:
    ObjectBuilder(std::string fileName, const AssetResolver* assets);

    // Builds one root per description, under `parent` or at the root of the active scene.
    // Throws LoadError; objects made before the failure are destroyed again.
    std::vector<GameObject*> Build(const std::vector<const Json*>& roots, Transform* parent);

    // Objects that copies refer to by number (see Instantiate): {"external": n}.
    void SetExternals(std::vector<Object*> externals) { externals_ = std::move(externals); }
    // Lets {"id": n, "component": k} name the n-th object made (depth first) and its k-th
    // component, as copies do.
    void AllowIds() { allowIds_ = true; }

private:
    // A component made, with the fields still to set.
    struct PendingFields {
        Component* component;
        const Json* fields;
        std::string where;
    };

    // `parentPath` is null for a root object.
    GameObject* MakeObject(const Json& description, Transform* parent,
                           const std::string* parentPath);
    void AddComponents(GameObject& object, const Json& components, const std::string& where);
    void ApplyFields(const PendingFields& pending);
    Object* ResolveRef(const Json& value, RefAccess& ref, const std::string& where) const;
    GameObject* FindPath(std::string_view path) const;
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const;

    friend class FieldReader;

    std::string fileName_;
    const AssetResolver* assets_;
    std::deque<Json> expanded_;         // the roots with their templates placed, read by pending_
    std::vector<GameObject*> objects_;  // depth first, as made
    std::vector<PendingFields> pending_;
    std::vector<GameObject*> roots_;
    std::vector<Object*> externals_;
    bool allowIds_ = false;
};

}  // namespace engine::serialize
