/*
 * Passes the static scene calls on to the current Engine, which does the registering and loading.
 * A Scene owns its roots and hands out plain pointers to them. An AsyncOperation keeps its
 * callbacks until Complete, after which OnCompleted runs new ones directly.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defaulted here because destroying the owned roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) {
        roots.push_back(root.get());
    }
    return roots;
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (done_) {
        Engine::Guarded(callback, "a scene load's completion callback");
    } else {
        completed_.push_back(std::move(callback));
    }
}

void AsyncOperation::Complete() {
    progress_ = 1;
    done_ = true;
    // done_ is already true, so a callback that registers another one has it run at once and this
    // list stays unchanged while it is walked.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(completed_);
    for (const auto& callback : callbacks) {
        Engine::Guarded(callback, "a scene load's completion callback");
    }
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Engine::Current().RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
    return Engine::Current().HasScene(name);
}

void SceneManager::LoadScene(std::string_view name) {
    Engine::Current().LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

}  // namespace engine
