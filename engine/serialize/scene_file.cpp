#include "engine/serialize/scene_file.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/serialize/object_builder.h"

namespace engine {

bool LoadSceneObjects(const std::string& path, const AssetResolver* assets) {
    try {
        const serialize::Json document = serialize::ReadJsonFile(path);
        if (!document.is_object() || !document.contains("objects") ||
            !document["objects"].is_array() || document.size() != 1) {
            throw serialize::LoadError(path + ": a scene needs exactly {\"objects\": [...]}");
        }
        std::vector<const serialize::Json*> roots;
        for (const serialize::Json& object : document["objects"]) {
            roots.push_back(&object);
        }
        serialize::ObjectBuilder(path, assets).Build(roots, nullptr);
        return true;
    } catch (const serialize::LoadError& e) {
        Log::Error(e.what());
        return false;
    }
}

void RegisterSceneFile(std::string sceneName, std::string path, const AssetResolver* assets) {
    SceneManager::RegisterScene(
        std::move(sceneName), [path = std::move(path), assets] { LoadSceneObjects(path, assets); });
}

}  // namespace engine
