/*
 * Replaces each template placement in an object description with a full copy of the template, so
 * that the builder sees only plain objects. Expand walks the description and calls Place for a
 * placement; Place expands the template's own document first, which handles templates within
 * templates, then moves its references to the new path, applies the overrides and appends the
 * added components and children. The work is done on copies, and the source documents stay
 * unchanged. The order of steps in Place matters, because references are paths of names and
 * renaming changes them.
 */
#include "engine/serialize/template_placement.h"

#include <algorithm>

#include "engine/core/type_info.h"

namespace engine::serialize {
namespace {

std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

[[noreturn]] void Fail(const std::string& file, const std::string& where,
                       const std::string& message) {
    throw LoadError(file + ": " + where + ": " + message);
}

// Re-roots every {"ref": path} in `value` that starts at `from` to start at `to`; with `strict`,
// a reference elsewhere fails.
void RewriteRefs(Json& value, const std::string& from, const std::string& to, bool strict,
                 const std::string& file) {
    if (value.is_object() && value.size() == 1 && value.contains("ref") &&
        value["ref"].is_string()) {
        const std::string path = value["ref"].get<std::string>();
        // The slash keeps whole names apart: "Button2/Label" does not start at "Button". With
        // `from` "Button" and `to` "Dialog/Ok", "Button/Label" becomes "Dialog/Ok" plus "/Label",
        // and "Button" alone becomes "Dialog/Ok".
        if (path == from || path.starts_with(from + "/")) {
            value["ref"] = to + path.substr(from.size());
        } else if (strict) {
            Fail(file, "reference '" + path + "'", "leads outside the template '" + from + "'");
        }
        return;
    }
    if (value.is_structured()) {
        for (auto& [key, item] : value.items()) {
            RewriteRefs(item, from, to, strict, file);
        }
    }
}

// The description at `path` (names separated by '/') under `root`, or null.
Json* FindChild(Json& root, const std::string& path) {
    Json* node = &root;
    size_t start = 0;
    // The <= lets a last, empty name be looked up too. For "A/B" start is 0, then 2, then 4, which
    // is past the size of 3 and ends the walk. Among children of the same name the first is taken,
    // with no return to try another.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        if (!node->contains("children") || !(*node)["children"].is_array()) {
            return nullptr;
        }
        Json* next = nullptr;
        for (Json& child : (*node)["children"]) {
            if (child.is_object() && child.contains("name") && child["name"] == name) {
                next = &child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        start = slash + 1;
    }
    return node;
}

// Marks the objects of `description` not yet marked as coming from `file`.
void MarkPlacedFrom(Json& description, const std::string& file) {
    if (!description.is_object()) {
        return;
    }
    // The first mark stays. Objects of an inner template were marked when that was placed, so they
    // keep naming the inner file when the outer template is marked.
    if (!description.contains(kPlacedFrom)) {
        description[kPlacedFrom] = file;
    }
    if (description.contains("children") && description["children"].is_array()) {
        for (Json& child : description["children"]) {
            MarkPlacedFrom(child, file);
        }
    }
}

}  // namespace

TemplatePlacer::TemplatePlacer(std::string fileName, const AssetResolver* assets)
    : fileName_(std::move(fileName)), assets_(assets) {}

Json TemplatePlacer::Expand(const Json& description, const std::string& parentPath,
                            const std::string& file) {
    if (!description.is_object()) {
        return description;  // the builder names the fault
    }
    if (description.contains("template")) {
        return Place(description, parentPath, file);
    }
    Json copy = description;
    // Without a valid name or child list there is nothing to descend into; the copy goes back as
    // it is, and MakeObject reports what is wrong with it.
    if (!copy.contains("name") || !copy["name"].is_string() || !copy.contains("children") ||
        !copy["children"].is_array()) {
        return copy;
    }
    const std::string path = Join(parentPath, copy["name"].get<std::string>());
    for (Json& child : copy["children"]) {
        child = Expand(child, path, file);
    }
    return copy;
}

Json TemplatePlacer::Place(const Json& placement, const std::string& parentPath,
                           const std::string& file) {
    const std::string where =
        "a template placed " + (parentPath.empty() ? "at the root" : "in '" + parentPath + "'");
    auto fail = [&](const std::string& message) { Fail(file, where, message); };
    CheckKeys(placement, {"template", "name", "active", "overrides", "components", "children"},
              fail);
    const Json& address = placement["template"];
    if (!address.is_object() || address.size() != 2 || !address.contains("bundle") ||
        !address["bundle"].is_string() || !address.contains("asset") ||
        !address["asset"].is_string()) {
        fail("\"template\" needs {\"bundle\": ..., \"asset\": ...}");
    }
    const AssetAddress templateAddress{address["bundle"].get<std::string>(),
                                       address["asset"].get<std::string>()};
    const std::string key = templateAddress.bundle + "/" + templateAddress.name;
    const std::string templateFile = key + ".json";
    // placing_ holds the templates being expanded right now, outermost first. Meeting one again
    // would never end, so it fails with the chain, such as a/X -> a/Y -> a/X. Placing one template
    // twice side by side is fine, as its key is removed in between.
    if (std::find(placing_.begin(), placing_.end(), key) != placing_.end()) {
        std::string chain;
        for (const std::string& outer : placing_) {
            chain += outer + " -> ";
        }
        fail("template '" + key + "' places itself (" + chain + key + ")");
    }

    // This reference is used while Expand may add further templates to documents_, so that
    // container must keep its elements in place when it grows.
    const Json& document = TemplateDocument(templateAddress, where);
    placing_.push_back(key);
    // The empty parent path makes paths inside the template start at its own root.
    Json placed = Expand(document, "", templateFile);
    placing_.pop_back();
    if (!placed.is_object() || !placed.contains("name") || !placed["name"].is_string()) {
        Fail(templateFile, "the root object", "expected \"name\" with text");
    }

    MarkPlacedFrom(placed, templateFile);
    const std::string templateRoot = placed["name"].get<std::string>();
    std::string name = templateRoot;
    if (placement.contains("name")) {
        if (!placement["name"].is_string()) {
            fail("\"name\" must be text");
        }
        name = placement["name"].get<std::string>();
    }
    const std::string path = Join(parentPath, name);
    // Done before overrides and additions go in: those are written in the placing file, with paths
    // of that file, and the strict check would refuse them. The template's own references must
    // stay inside it, as its surroundings differ with each placement.
    RewriteRefs(placed, templateRoot, path, true, templateFile);
    placed["name"] = name;

    if (placement.contains("active")) {
        if (!placement["active"].is_boolean()) {
            fail("\"active\" must be true or false");
        }
        placed["active"] = placement["active"];
    }
    if (placement.contains("overrides")) {
        const Json& overrides = placement["overrides"];
        if (!overrides.is_object()) {
            fail("\"overrides\" must be an object of paths");
        }
        // Every path names the template's objects by their own names, so all are found first.
        std::vector<Override> list;
        for (const auto& [overridePath, entry] : overrides.items()) {
            const std::string overrideWhere = "override '" + overridePath + "' of " + key;
            Json* node = overridePath == "." ? &placed : FindChild(placed, overridePath);
            if (node == nullptr) {
                Fail(file, overrideWhere, "no such object in the template");
            }
            if (!entry.is_object()) {
                Fail(file, overrideWhere, "expected an object of fields");
            }
            // ApplyRenames builds its paths from the override's path, and "." is not a name in any
            // reference, so the root cannot be renamed there.
            if (overridePath == "." && entry.contains("name")) {
                Fail(file, overrideWhere, "the placed root takes its name from \"name\"");
            }
            // `node` points at `placed` or into a "children" array. Overrides do not resize those
            // arrays, so the pointers hold until the additions below, which come after the last
            // use.
            list.push_back({overridePath, node, &entry});
        }
        ApplyRenames(placed, path, list, file);
        // Runs after the placement's own "active" is stored, so an "active" in the "." override
        // wins.
        for (const Override& override : list) {
            ApplyFields(override, file);
        }
    }
    for (const char* addition : {"components", "children"}) {
        if (!placement.contains(addition)) {
            continue;
        }
        if (!placement[addition].is_array()) {
            fail(std::string("\"") + addition + "\" must be a list");
        }
        if (!placed.contains(addition)) {
            placed[addition] = Json::array();
        }
        for (const Json& item : placement[addition]) {
            // The cast to std::string compares the text, not the pointers. Added children may be
            // placements themselves and are expanded under the new path; components are copied as
            // they are. Both go after the template's own entries.
            placed[addition].push_back(
                addition == std::string("children") ? Expand(item, path, file) : item);
        }
    }
    return placed;
}

const Json& TemplatePlacer::TemplateDocument(const AssetAddress& address,
                                             const std::string& where) {
    const std::string key = address.bundle + "/" + address.name;
    // Each template is parsed once per placer, however often it is placed.
    if (const auto known = documents_.find(key); known != documents_.end()) {
        return known->second;
    }
    const auto text = assets_ ? assets_->TemplateText(address) : std::nullopt;
    if (!text) {
        Fail(fileName_, where,
             "no template '" + address.name + "' in bundle '" + address.bundle + "'");
    }
    return documents_.emplace(key, ParseJson(*text, key + ".json")).first->second;
}

void TemplatePlacer::ApplyRenames(Json& placed, const std::string& placedPath,
                                  std::vector<Override>& list, const std::string& file) {
    // Deepest first, so the paths of the objects still to rename keep their template names.
    std::vector<const Override*> renames;
    for (const Override& override : list) {
        if (override.entry->contains("name")) {
            renames.push_back(&override);
        }
    }
    std::sort(renames.begin(), renames.end(), [](const Override* a, const Override* b) {
        return std::count(a->path.begin(), a->path.end(), '/') >
               std::count(b->path.begin(), b->path.end(), '/');
    });
    // Take "Panel" renamed to "Box" and "Panel/Title" to "Head". Title goes first, so
    // "Panel/Title" becomes "Panel/Head" and then "Box/Head". The other way round, the reference
    // would already read "Box/Title" and the second rename would miss it.
    for (const Override* rename : renames) {
        const Json& name = (*rename->entry)["name"];
        if (!name.is_string()) {
            Fail(file, "override '" + rename->path + "'", "\"name\" must be text");
        }
        const std::string oldPath = placedPath + "/" + rename->path;
        const std::string newPath =
            oldPath.substr(0, oldPath.rfind('/') + 1) + name.get<std::string>();
        // Not strict, because references to other objects of the template are normal here and must
        // stay as they are.
        RewriteRefs(placed, oldPath, newPath, false, file);
        (*rename->node)["name"] = name;
    }
}

void TemplatePlacer::ApplyFields(const Override& override, const std::string& file) {
    Json& node = *override.node;
    for (const auto& [key, value] : override.entry->items()) {
        const std::string where = "override '" + override.path + "', " + key;
        if (key == "name") {
            continue;
        }
        if (key == "active") {
            if (!value.is_boolean()) {
                Fail(file, where, "must be true or false");
            }
            node["active"] = value;
            continue;
        }
        const TypeInfo* type = FindTypeByName(key);
        if (type == nullptr) {
            Fail(file, where, "unknown component type");
        }
        if (!value.is_object()) {
            Fail(file, where, "expected an object of fields");
        }
        Json* component = nullptr;
        if (node.contains("components") && node["components"].is_array()) {
            for (Json& entry : node["components"]) {
                // Compares the types found rather than the names, and takes the first component of
                // that type.
                if (entry.is_object() && entry.contains("type") && entry["type"].is_string() &&
                    FindTypeByName(entry["type"].get<std::string>()) == type) {
                    component = &entry;
                    break;
                }
            }
        }
        if (component == nullptr) {
            Fail(file, where, "the object has no such component");
        }
        if (!component->contains("fields")) {
            (*component)["fields"] = Json::object();
        }
        // Only the field's name is checked here; its value is checked when the builder reads it. A
        // value replaces the template's whole value, so a list is not merged element by element.
        for (const auto& [field, fieldValue] : value.items()) {
            if (type->FindField(field) == nullptr) {
                Fail(file, where + ", field '" + field + "'", "unknown field of " + type->name);
            }
            (*component)["fields"][field] = fieldValue;
        }
    }
}

}  // namespace engine::serialize
