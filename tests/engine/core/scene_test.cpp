/*
 * Checks replacing one scene with another, at once, at the end of a frame and asynchronously. Two
 * scenes are registered as functions that build a root object with a Recorder, so loading shows up
 * as a sequence of lifecycle events. Tests call Take to drop the events of the setup, trigger the
 * load and compare what follows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        SceneManager::RegisterScene(
            "menu", [] { GameObject::Create("MenuRoot")->AddComponent<Recorder>(); });
        SceneManager::RegisterScene(
            "game", [] { GameObject::Create("GameRoot")->AddComponent<Recorder>(); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneButKeepsObjectsMarkedToStay) {
    SceneManager::LoadScene("menu");
    // Created while "menu" is active, so it would go with that scene if it were not marked below.
    // Marking the parent also keeps its child.
    GameObject* kept = GameObject::Create("Keeper");
    GameObject::Create("KeptChild", kept->transform())->AddComponent<Recorder>();
    Object::DontDestroyOnLoad(kept);
    Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
    Take();

    // Outside a frame the load is done when the call returns. The old scene is torn down before
    // the new one wakes, and KeptChild's recorder sees no event.
    SceneManager::LoadScene("game");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "game");
    EXPECT_THAT(Take(), ElementsAre("MenuRoot.OnDisable", "MenuRoot.OnDestroy", "GameRoot.Awake",
                                    "GameRoot.OnEnable"));
    EXPECT_EQ(menuRoot, nullptr);
    EXPECT_NE(GameObject::Find("Keeper/KeptChild"), nullptr);
    EXPECT_EQ(kept->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(host.Find("Keeper/KeptChild")->scene(), kept->scene());
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
    class Loader : public Component {
    protected:
        void Update() override {
            SceneManager::LoadScene("game");
            Object::DontDestroyOnLoad(this);
            // The loader outlives the scene change, so without this its Update would ask for the
            // load again in the next frame.
            SetEnabled(false);
        }
    };
    SceneManager::LoadScene("menu");
    GameObject::Create("Loader")->AddComponent<Loader>();
    Take();
    // The menu still gets its full frame, LateUpdate included, before it is torn down. GameRoot
    // wakes in the same frame but does not start yet.
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("MenuRoot.Start", "MenuRoot.Update", "MenuRoot.LateUpdate",
                                    "MenuRoot.OnDisable", "MenuRoot.OnDestroy", "GameRoot.Awake",
                                    "GameRoot.OnEnable"));
}

TEST_F(SceneTest, AsyncLoadReportsProgressOverFrames) {
    SceneManager::LoadScene("menu");
    auto operation = SceneManager::LoadSceneAsync("game");
    // With activation held back, progress stops at 0.9 and "menu" stays active however many of
    // these frames pass.
    operation->SetAllowSceneActivation(false);
    bool completed = false;
    operation->OnCompleted([&] { completed = true; });
    EXPECT_FALSE(operation->isDone());
    host.Step(3);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
    operation->SetAllowSceneActivation(true);
    host.Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(operation->progress(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "game");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    SceneManager::LoadScene("menu");
    SceneManager::LoadScene("nowhere");
    // The asynchronous form returns a finished operation, not null, so a caller waiting on it does
    // not hang.
    const auto operation = SceneManager::LoadSceneAsync("nowhere");
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(Count(LogType::Error), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
    EXPECT_FALSE(SceneManager::HasScene("nowhere"));
}

}  // namespace
}  // namespace engine::testing
