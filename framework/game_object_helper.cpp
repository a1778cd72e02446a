/*
 * Turns a slash path into a scene object. The string overload only cuts the path into names; the
 * recursive one finds or creates one object per name and hands it on as the parent for the next.
 */
#include "framework/game_object_helper.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Vorn {
namespace {

engine::GameObject* ChildNamed(engine::GameObject& parent, const std::string& name) {
    for (const auto& child : parent.children()) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

}  // namespace

engine::GameObject* GameObjectHelper::FindGameObject(std::string_view path, bool build,
                                                     bool dontDestroy) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // A missing slash counts as the path's end, so the last name is cut like the others:
        // "[Tools]/Timer" gives 7, then 13, and a start of 14 ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        // Leading, doubled and trailing slashes add no empty name.
        if (slash > start) {
            segments.emplace_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    if (segments.empty()) {
        return nullptr;
    }
    return FindGameObject(nullptr, segments, 0, build, dontDestroy);
}

engine::GameObject* GameObjectHelper::FindGameObject(engine::GameObject* root,
                                                     std::span<const std::string> subPath,
                                                     int index, bool build, bool dontDestroy) {
    const auto slot = static_cast<std::size_t>(index);
    // Past the last name, `root` is the object that name led to.
    if (index < 0 || slot >= subPath.size()) {
        return root;
    }
    const std::string& name = subPath[slot];
    engine::GameObject* found =
        root == nullptr ? engine::GameObject::Find("/" + name) : ChildNamed(*root, name);
    if (found == nullptr && build) {
        found = engine::GameObject::Create(name, root == nullptr ? nullptr : root->transform());
        // A top object that already existed is left unmarked, even with `dontDestroy`.
        if (root == nullptr && dontDestroy) {
            engine::Object::DontDestroyOnLoad(found);
        }
    }
    if (found == nullptr) {
        return nullptr;
    }
    return FindGameObject(found, subPath, index + 1, build, dontDestroy);
}

}  // namespace Vorn
