/*
 * Loads scene documents into the active scene from a file, from text, or later through a scene
 * registered with SceneManager. The loading functions differ only in how they get the JSON.
 * BuildSceneLogged runs that step and the build in one try block, so unreadable input and wrong
 * contents both end as a logged error and false.
 */
#include "engine/serialize/scene_file.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/serialize/object_builder.h"

namespace engine {

namespace {

void BuildScene(const serialize::Json& document, const std::string& fileName,
                const AssetResolver* assets) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array() ||
        document.size() != 1) {
        throw serialize::LoadError(fileName + ": a scene needs exactly {\"objects\": [...]}");
    }
    std::vector<const serialize::Json*> roots;
    // Only addresses are gathered, so `document` must live until Build returns. An empty list
    // builds nothing and counts as success.
    for (const serialize::Json& object : document["objects"]) {
        roots.push_back(&object);
    }
    serialize::ObjectBuilder(fileName, assets).Build(roots, nullptr);
}

// Reads the document and builds it; a failure is logged and answers false.
template <class Read>
bool BuildSceneLogged(const Read& read, const std::string& fileName, const AssetResolver* assets) {
    try {
        BuildScene(read(), fileName, assets);
        return true;
    } catch (const serialize::LoadError& e) {
        Log::Error(e.what());
        return false;
    }
}

}  // namespace

bool LoadSceneObjects(const std::string& path, const AssetResolver* assets) {
    return BuildSceneLogged([&path] { return serialize::ReadJsonFile(path); }, path, assets);
}

bool LoadSceneText(std::string_view text, const std::string& fileName,
                   const AssetResolver* assets) {
    return BuildSceneLogged([&] { return serialize::ParseJson(text, fileName); }, fileName, assets);
}

void RegisterSceneFile(std::string sceneName, std::string path, const AssetResolver* assets) {
    // `assets` is kept as a bare pointer and must stay valid for as long as the scene can be
    // loaded.
    SceneManager::RegisterScene(
        std::move(sceneName), [path = std::move(path), assets] { LoadSceneObjects(path, assets); });
}

}  // namespace engine
