#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/serialize/asset_resolver.h"
#include "engine/serialize/object_builder.h"

// A template places another template where an object description would stand:
//
//     {"template": {"bundle": "prefabs", "asset": "CommonButton"},  // required
//      "name": "OK",                  // optional: the placed root's name (default: the template's)
//      "active": false,               // optional: the placed root's active flag
//      "overrides": {                 // optional: by path inside the template, "." for its root
//        ".": {"RectTransform": {"anchoredPosition": [0, 110], "sizeDelta": [480, 130]}},
//        "Label": {"Text": {"text": "OK"}},
//        "Label/Icon": {"active": false, "name": "Badge"}},
//      "components": [ ... ],         // optional: added to the placed root
//      "children": [ ... ]}           // optional: added under the placed root, after its own
//
// An override entry sets an object's "name" or "active", or fields of its first component of a
// type. Placed templates may place others, to any depth; a template that places itself, directly
// or not, is refused. References inside a template ({"ref": "CommonButton/Label"}) follow it to
// where it is placed and renamed; references written in the placing file use its final paths.
// Unknown keys, override paths, component types and fields fail with the file and the key named;
// a fault inside a placed object also names the template it was placed from.
namespace engine::serialize {

// The key with which placed objects name the template file they come from, for load errors.
inline constexpr const char* kPlacedFrom = "$placedFrom";

class TemplatePlacer {
public:
    TemplatePlacer(std::string fileName, const AssetResolver* assets);

    // The description with every placement in it replaced by the placed objects. Throws
    // LoadError.
    Json Expand(const Json& description) { return Expand(description, "", fileName_); }

private:
    struct Override {
        std::string path;
        Json* node;
        const Json* entry;
    };

    Json Expand(const Json& description, const std::string& parentPath, const std::string& file);
    Json Place(const Json& placement, const std::string& parentPath, const std::string& file);
    const Json& TemplateDocument(const AssetAddress& address, const std::string& fail);
    void ApplyRenames(Json& placed, const std::string& placedPath, std::vector<Override>& list,
                      const std::string& file);
    void ApplyFields(const Override& override, const std::string& file);

    std::string fileName_;
    const AssetResolver* assets_;
    std::map<std::string, Json> documents_;  // templates read so far, by "bundle/asset"
    std::vector<std::string> placing_;       // templates being expanded, outermost first
};

}  // namespace engine::serialize
