/*
 * Ties a scene name to a loader that fetches the scene's text only when it runs, so a missing
 * asset is logged at load time, not at registration.
 */
#include "shell/game/bundled_scene.h"

#include "data/defines/game_defines.h"
#include "data/res/res_mgr.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/serialize/scene_file.h"

void RegisterBundledScene(const std::string& sceneName) {
    // The name is captured by copy because the loader outlives the caller's reference.
    engine::SceneManager::RegisterScene(sceneName, [sceneName] {
        const std::string fileName = std::string(kSceneBundle) + "/" + sceneName + ".json";
        const auto text = ResMgr::S().LoadAsset<TextAsset>(kSceneBundle, sceneName);
        if (!text) {
            engine::Log::Error("Scene " + sceneName + ": no scene file " + fileName);
            return;
        }
        engine::LoadSceneText(text->text, fileName, &PrefabLibrary::S().assets());
    });
}
