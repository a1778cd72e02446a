#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects loaded together. The engine has one active scene and the scene of the
// objects kept across loads ("DontDestroyOnLoad").
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A scene load over frames. The scene is built in the frame after the request once
// allowSceneActivation is true (progress stops at 0.9 before that); then isDone is true,
// progress is 1 and the completion callbacks run.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // Runs at completion, or at once when already done.
    void OnCompleted(std::function<void()> callback);

private:
    friend class Engine;
    void Complete();

    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool allowSceneActivation_ = true;
    long long requestFrame_ = 0;
    std::vector<std::function<void()>> completed_;
};

// Scenes by name. A builder creates the scene's objects (GameObject::Create puts them into the
// scene being built); scene files register builders too (engine/serialize).
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);
    // Replaces the active scene: its objects are destroyed (OnDisable, OnDestroy) except those
    // kept across loads, then the builder runs. Outside a frame this happens at once; during a
    // frame, at the end of it (after the destruction stage). An unknown name logs an error.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene& GetActiveScene();
};

}  // namespace engine
