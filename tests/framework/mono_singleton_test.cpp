/*
 * Checks how component singletons find, create, keep and lose their host object. S() answers a
 * live instance first, including one placed in a scene by hand; otherwise it builds a host, at the
 * type's path if it declares one, among the kept objects that survive scene loads. Once the quit
 * flag is raised, S() builds no replacement and gives null. Two test types, one with a path and
 * one without, count their initialisations so that tests can tell reuse from re-creation.
 */
#include "framework/mono_singleton.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "framework/game_object_helper.h"
#include "framework/timer.h"
#include "tests/framework/engine_fixture.h"

namespace {

using Vorn::GameObjectHelper;

template <class T>
struct InitCounter {
    // One counter per type, static so that it outlives the components it counts.
    static inline int calls = 0;
};

class Plain : public Vorn::TMonoSingleton<Plain> {
public:
    void OnSingletonInit() override { ++InitCounter<Plain>::calls; }
};

class ToolB : public Vorn::TMonoSingleton<ToolB> {
public:
    static constexpr std::string_view kMonoSingletonPath = "[Tools]/ToolB";
    void OnSingletonInit() override { ++InitCounter<ToolB>::calls; }
};

class MonoSingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitCounter<Plain>::calls = 0;
        InitCounter<ToolB>::calls = 0;
    }

    static bool IsKept(engine::GameObject* object) {
        // Scene membership is read at the root, so a child deep in a kept tree counts as kept too.
        return object->transform()->root()->gameObject()->scene() ==
               &engine::Engine::Current().keptScene();
    }
};

TEST_F(MonoSingletonTest, ToolsShareOneKeptObject) {
    Vorn::Timer* timer = Vorn::Timer::S();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->gameObject()->path(), "[Tools]/Timer");
    EXPECT_TRUE(IsKept(timer->gameObject()));
    EXPECT_EQ(Vorn::Timer::S(), timer);

    ToolB* tool = ToolB::S();
    EXPECT_EQ(tool->gameObject()->path(), "[Tools]/ToolB");
    EXPECT_EQ(tool->transform()->parent(), timer->transform()->parent());
    EXPECT_EQ(InitCounter<ToolB>::calls, 1);
    // Timer and ToolB share the "[Tools]" parent, so the kept scene has one root, not two.
    EXPECT_EQ(engine::Engine::Current().keptScene().rootCount(), 1);
}

TEST_F(MonoSingletonTest, WithoutAPathItGetsItsOwnKeptObject) {
    Plain* plain = Plain::S();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->gameObject()->path(), "Singleton of Plain");
    EXPECT_TRUE(IsKept(plain->gameObject()));
    EXPECT_EQ(InitCounter<Plain>::calls, 1);
}

TEST_F(MonoSingletonTest, SurvivesASceneLoad) {
    engine::SceneManager::RegisterScene("next", [] {});
    Plain* plain = Plain::S();
    Vorn::Timer* timer = Vorn::Timer::S();
    engine::SceneManager::LoadScene("next");
    EXPECT_EQ(Plain::S(), plain);
    EXPECT_EQ(Vorn::Timer::S(), timer);
    EXPECT_EQ(InitCounter<Plain>::calls, 1);
}

TEST_F(MonoSingletonTest, AComponentPlacedInTheSceneIsAdoptedAndInitialised) {
    engine::GameObject* placed = engine::GameObject::Create("Placed");
    Plain* component = placed->AddComponent<Plain>();
    EXPECT_EQ(Plain::S(), component);
    EXPECT_EQ(InitCounter<Plain>::calls, 1);
    // Adoption doesn't move the object: it stays outside the kept scene.
    EXPECT_FALSE(IsKept(placed));
}

TEST_F(MonoSingletonTest, ADestroyedHostIsReplacedUntilQuit) {
    Plain* first = Plain::S();
    // Immediate destruction means the old instance is gone before the next S() call, with no step
    // between.
    engine::Object::DestroyImmediate(first->gameObject());
    Plain* second = Plain::S();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(InitCounter<Plain>::calls, 2);

    Vorn::MonoSingleton::isApplicationQuit(true);
    EXPECT_EQ(Plain::S(), second);  // a live instance is still answered
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Plain::S(), nullptr);
    EXPECT_EQ(InitCounter<Plain>::calls, 2);
}

TEST_F(MonoSingletonTest, TheTimerRaisesTheQuitFlag) {
    // The timer is what passes the quit event on, so it has to exist before the quit is sent.
    Vorn::Timer::S();
    Step();
    engine().SendApplicationQuit();
    EXPECT_TRUE(Vorn::MonoSingleton::isApplicationQuit());
    EXPECT_EQ(Plain::S(), nullptr);
}

TEST_F(MonoSingletonTest, ResetDestroysTheHostAtOnce) {
    ToolB* first = ToolB::S();
    engine::GameObject* tools = first->transform()->parent()->gameObject();
    first->Reset();
    // No step is needed: the host is gone at once, while its parent "[Tools]" remains.
    EXPECT_TRUE(tools->children().empty());
    ToolB* second = ToolB::S();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->path(), "[Tools]/ToolB");
    EXPECT_EQ(InitCounter<ToolB>::calls, 2);
}

TEST_F(MonoSingletonTest, FindGameObjectBuildsOnlyWhenAsked) {
    EXPECT_EQ(GameObjectHelper::FindGameObject("", true, true), nullptr);
    EXPECT_EQ(GameObjectHelper::FindGameObject("/", true, true), nullptr);
    EXPECT_EQ(GameObjectHelper::FindGameObject("A/B", false, false), nullptr);
    // The failed lookups must leave no half-built path behind.
    EXPECT_EQ(engine::Engine::Current().activeScene().rootCount(), 0);

    engine::GameObject* built = GameObjectHelper::FindGameObject("A/B/C", true, false);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->path(), "A/B/C");
    EXPECT_FALSE(IsKept(built));
    EXPECT_EQ(GameObjectHelper::FindGameObject("A/B/C", false, false), built);
    EXPECT_EQ(GameObjectHelper::FindGameObject("A/X/C", false, false), nullptr);
    // Building is allowed here, but the existing "A/B" is found, so it still holds its single
    // child C.
    EXPECT_EQ(GameObjectHelper::FindGameObject("A/B", true, false)->children().size(), 1u);
}

}  // namespace
