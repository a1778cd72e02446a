// Random hierarchy edits from inside the frame, run under the sanitizers: the engine's lists
// of live components, routines, delayed calls and pending destructions must survive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

// Edits the hierarchy at random from inside its own life-cycle hooks. The dice and the pool are
// shared by all instances and must be set before the first one is added, because Awake can run
// inside AddComponent and rolls at once.
class Chaos : public Component {
public:
    static inline std::mt19937* dice = nullptr;
    static inline std::vector<Ref<GameObject>>* pool = nullptr;
    // Makes Act return before it does anything, so that objects can be destroyed without new ones
    // appearing. OnDisable and OnDestroy still roll, so the dice must stay set until the last
    // instance is gone.
    static inline bool calm = false;
    int ticks = 0;

    void Tick() { ++ticks; }
    // Registers Tick under its name, which is how Invoke and BroadcastMessage refer to it below.
    static void Describe(TypeBuilder& type) { type.Method("Tick", &Chaos::Tick); }

protected:
    void Awake() override { Act(); }
    void Update() override { Act(); }
    void LateUpdate() override { Act(); }
    void OnDisable() override {
        // One in ten here times one in three in Act: about one teardown hook in thirty edits
        // something, which keeps nested edits rare.
        if (Roll(10) == 0) {
            Act();
        }
    }
    void OnDestroy() override {
        if (Roll(10) == 0) {
            Act();
        }
    }

private:
    static int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(*dice); }

    // Returns null for an empty pool and also for a Ref whose object has died, since dead entries
    // stay in the pool until the frame is over.
    static GameObject* Pick() {
        if (pool->empty()) {
            return nullptr;
        }
        return (*pool)[static_cast<size_t>(Roll(static_cast<int>(pool->size())))].get();
    }

    // The Ref is held by value in the coroutine and tested after each wait, because the target may
    // be destroyed between two frames.
    static Routine Wander(Ref<GameObject> target) {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            if (target) {
                target->SetActive(!target->activeSelf());
            }
        }
    }

    void Act() {
        if (calm || Roll(3) != 0) {
            return;
        }
        GameObject* other = Pick();
        const int action = Roll(14);
        // Rolls 0 to 3 create an object while the pool holds fewer than 150 and destroy one
        // otherwise, which bounds the crowd. Rolls 4 to 13 map to cases 1 to 10: a roll of 9 gives
        // case 6, and 13 gives 10, which lands in default.
        switch (action < 4 ? (pool->size() < 150 ? 0 : 1) : action - 3) {
            case 0: {
                Transform* parent = other ? other->transform() : nullptr;
                GameObject* made = GameObject::Create("Made", parent);
                // Joins the pool before the component is added, so an Awake that runs inside
                // AddComponent can already pick the new object.
                pool->emplace_back(made);
                made->AddComponent<Chaos>();
                break;
            }
            case 1:
                Object::Destroy(other);
                break;
            case 2:
                // Leaves out only this component's own object; the pick may still be null or one
                // of its ancestors.
                if (other != gameObject()) {
                    Object::DestroyImmediate(other);
                }
                break;
            case 3:
                if (other) {
                    other->SetActive(!other->activeSelf());
                }
                break;
            case 4:
                if (other && other->GetComponent<Chaos>()) {
                    other->GetComponent<Chaos>()->SetEnabled(Roll(2) == 0);
                }
                break;
            case 5:
                if (other && other != gameObject()) {
                    GameObject* parent = Pick();
                    // The picked parent can be the object itself or one of its descendants, so
                    // SetParent is handed cyclic requests too.
                    other->transform()->SetParent(parent ? parent->transform() : nullptr,
                                                  Roll(2) == 0);
                }
                break;
            case 6:
                // OnDisable and OnDestroy also lead here, at times when the object may no longer
                // be active.
                if (gameObject()->activeInHierarchy()) {
                    StartCoroutine(Wander(other));
                }
                break;
            case 7:
                // Slightly longer than one frame of 1/60 s, so the call stays pending past this
                // frame and its target may be gone by then.
                Invoke("Tick", 0.02f);
                break;
            case 8:
                Object::DontDestroyOnLoad(other);
                break;
            case 9:
                if (Roll(10) == 0) {
                    SceneManager::LoadScene("again");
                }
                break;
            default:
                if (other) {
                    other->BroadcastMessage("Tick", {}, SendMessageOptions::DontRequireReceiver);
                }
                break;
        }
    }
};

using ChaosTest = EngineTest;

// Activity flags agree with the hierarchy and each object sits in its parent's child list.
void ExpectConsistent(const GameObject& object) {
    // A root has no parent and is treated as if it had an active one. A failed ASSERT leaves only
    // this helper, so the caller goes on to the next object.
    const GameObject* parent = object.parent();
    const bool parentActive = parent == nullptr || parent->activeInHierarchy();
    ASSERT_EQ(object.activeInHierarchy(), object.activeSelf() && parentActive) << object.path();
    if (parent != nullptr) {
        const auto& siblings = parent->children();
        ASSERT_TRUE(std::any_of(siblings.begin(), siblings.end(),
                                [&](const auto& child) { return child.get() == &object; }));
        ASSERT_EQ(object.scene(), parent->scene());
    }
    for (const auto& component : object.components()) {
        if (auto* chaos = dynamic_cast<Chaos*>(component.get())) {
            ASSERT_EQ(chaos->isActiveAndEnabled(), chaos->enabled() && object.activeInHierarchy());
        }
    }
}

TEST_F(ChaosTest, RandomEditsDuringFramesKeepTheEngineSound) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        // Names the seed in a failure; the dice are seeded from it, so the same run can be
        // repeated.
        SCOPED_TRACE(seed);
        SceneManager::RegisterScene("again", [] {});
        std::mt19937 dice(seed);
        std::vector<Ref<GameObject>> pool;
        Chaos::dice = &dice;
        Chaos::pool = &pool;
        for (int i = 0; i < 20; ++i) {
            GameObject* object = GameObject::Create("Seed");
            pool.emplace_back(object);
            object->AddComponent<Chaos>();
        }
        for (int frame = 0; frame < 300; ++frame) {
            // Keep the crowd going: reseed it and wake someone up.
            while (pool.size() < 10) {
                GameObject* object = GameObject::Create("Seed");
                pool.emplace_back(object);
                object->AddComponent<Chaos>();
            }
            // The entry can be null even though dead ones were erased after the last frame: the
            // Awake of an object just added may have destroyed another.
            if (GameObject* sleeper = pool[dice() % pool.size()].get()) {
                sleeper->SetActive(true);
            }
            host.Step();
            // Must come before the checks, which dereference each entry. It also lets the size
            // test above count live objects only.
            std::erase_if(pool, [](const Ref<GameObject>& o) { return o == nullptr; });
            for (const Ref<GameObject>& object : pool) {
                ExpectConsistent(*object);
            }
        }
        // Set before the destruction, as the teardown hooks could otherwise create objects that
        // outlive this seed.
        Chaos::calm = true;
        for (const Ref<GameObject>& object : pool) {
            Object::Destroy(object.get());
        }
        // Destroy takes effect at the end of a frame, so one more step is needed before the Refs
        // turn null.
        host.Step();
        for (const Ref<GameObject>& object : pool) {
            EXPECT_EQ(object, nullptr);
        }
        Chaos::calm = false;
        // Both pointers refer to locals of this loop pass and must not outlive them; by now no
        // instance is left to use them.
        Chaos::dice = nullptr;
        Chaos::pool = nullptr;
    }
    EXPECT_EQ(Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace engine::testing
