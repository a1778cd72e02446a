/*
 * Puts the app's services on one object, then prepares and loads the first scene. StartApp looks
 * the object up by name before it creates one. StartGame registers component types, hooks and
 * scene names ahead of the load, so that the scene finds them in place.
 */
#include "app/app_start.h"

#include <malloc.h>

#include "bridge/att.h"
#include "bridge/crash_reporter.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "services/appservice/ry_init.h"
#include "shell/game/bundled_scene.h"
#include "shell/startup/game_types.h"
#include "shell/startup/pre_loading_scene.h"
#include "shell/startup/shell_seams.h"

namespace spider_app {
namespace {

constexpr const char* kAppObject = "App";

}  // namespace

engine::GameObject* StartApp() {
    if (engine::GameObject* running = engine::GameObject::Find(kAppObject)) {
        return running;
    }
    engine::GameObject* app = engine::GameObject::Create(kAppObject);
    // The first scene is loaded after this object is made, and without this call a scene load
    // could destroy it with the services on it.
    engine::Object::DontDestroyOnLoad(app);
    app->AddComponent<CrashReporter>();
    app->AddComponent<RyInit>();
    app->AddComponent<ATT>();
    return app;
}

void MapLargeBlocksApart() {
    // A fixed threshold: glibc would otherwise raise it past the largest block freed so far.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void StartGame() {
    RegisterGameComponentTypes();
    InstallShellSeams();
    RegisterBundledScene(PreLoadingScene::kSceneName);
    RegisterBundledScene(PreLoadingScene::kNextScene);
    engine::SceneManager::LoadScene(PreLoadingScene::kSceneName);
}

}  // namespace spider_app
