#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Vorn {

class GameObjectHelper {
public:
    // The object at a slash path ("[Tools]/Timer"), searched from the top of the scenes. With
    // `build`, missing objects are created on the way, the first one kept across scene loads
    // when `dontDestroy` is set. Null for an empty path or, without `build`, a missing object.
    static engine::GameObject* FindGameObject(std::string_view path, bool build, bool dontDestroy);

    // Walks subPath from `index` under `root` (null: the top of the scenes).
    static engine::GameObject* FindGameObject(engine::GameObject* root,
                                              std::span<const std::string> subPath, int index,
                                              bool build, bool dontDestroy);
};

}  // namespace Vorn
