/*
 * Exercises object pools of several kinds: named GameObject pools reached through
 * GameObjectPoolMgr, the ObjectPool and ObjectPools components, and the observer of typed pools.
 * The fixture builds a template carrying a ResetCounter, so clones report their resets into a
 * single static count. Tests move objects out with Allocate or GetObject and back with Recycle or
 * PutObject, then check counts, parents and active flags. Destruction can be deferred, so tests
 * call Step before they expect a Ref to read null.
 */
#include "framework/game_object_pool.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "framework/object_pool.h"
#include "framework/scene_object_pools.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using Vorn::GameObjectPool;
using Vorn::GameObjectPoolMgr;

class ResetCounter : public Vorn::PoolObjectComponent {
public:
    void OnReset2Cache() override { ++resets; }
    // Static because the pool resets clones, while the test holds only the template.
    static inline int resets = 0;
};

class GameObjectPoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetCounter::resets = 0;
        prefab = engine::GameObject::Create("Bullet");
        prefab->AddComponent<ResetCounter>();
    }

    static std::size_t ChildCount(engine::GameObject* obj) { return obj->children().size(); }

    engine::GameObject* prefab = nullptr;
};

TEST_F(GameObjectPoolTest, InitialObjectsAreCutToTheLimitAndHidden) {
    // The limit of 3 wins over the 5 requested, and the three stored clones account for the three
    // resets counted below.
    auto pool = GameObjectPoolMgr::S()->CreatePool("Shot", prefab, 3, 5, nullptr);
    engine::GameObject* container = pool->container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->path(), "[Tools]/PoolMgr/Shot");
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(ChildCount(container), 3u);
    EXPECT_EQ(container->children()[0]->name(), "Shot");
    EXPECT_EQ(pool->cachedCount(), 3);
    EXPECT_EQ(ResetCounter::resets, 3);

    // A fourth object into the full pool is reset and discarded.
    engine::GameObject* extra = engine::GameObject::Create("Extra");
    extra->AddComponent<ResetCounter>();
    // The Ref turns null once the object is destroyed, which a raw pointer can't show.
    engine::Ref<engine::GameObject> extraRef = extra;
    pool->Recycle(extra);
    EXPECT_EQ(ResetCounter::resets, 4);
    EXPECT_EQ(pool->cachedCount(), 3);
    Step();
    EXPECT_EQ(extraRef.get(), nullptr);
}

TEST_F(GameObjectPoolTest, NoLimitCachesEverything) {
    // A limit of 0 switches the cut-off off, so all 15 recycled objects stay cached.
    auto pool = GameObjectPoolMgr::S()->CreatePool("Free", prefab, 0, 0, nullptr);
    for (int i = 0; i < 15; ++i) {
        pool->Recycle(pool->CreateNewGameObject());
    }
    EXPECT_EQ(pool->cachedCount(), 15);
}

TEST_F(GameObjectPoolTest, AllocatedObjectsComeBackByName) {
    GameObjectPoolMgr& mgr = *GameObjectPoolMgr::S();
    mgr.AddPool("Spark", prefab, 10, 0);
    engine::GameObject* spark = mgr.Allocate("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name(), "Spark");
    Vorn::GameObjectPool* pool = mgr.group().FindPool("Spark");
    EXPECT_EQ(pool->cachedCount(), 0);

    // Detaching first proves that Recycle itself puts the object back under the pool's container.
    spark->transform()->SetParent(nullptr);
    // No pool name is passed, so the object alone must lead back to its pool; it has carried the
    // pool's name since Allocate.
    mgr.Recycle(spark);
    EXPECT_EQ(pool->cachedCount(), 1);
    EXPECT_EQ(spark->transform()->parent()->gameObject(), pool->container());
    EXPECT_EQ(mgr.Allocate("Spark"), spark);
}

TEST_F(GameObjectPoolTest, RemovingAPoolCanDestroyItsTemplate) {
    GameObjectPoolMgr& mgr = *GameObjectPoolMgr::S();
    // Both pools share one template, so the pool that leaves it alive has to be removed first.
    mgr.AddPool("Keep", prefab, 10, 2);
    mgr.AddPool("Drop", prefab, 10, 2);
    engine::Ref<engine::GameObject> keepContainer = mgr.group().FindPool("Keep")->container();
    engine::Ref<engine::GameObject> template_ = prefab;

    mgr.RemovePool("Keep", false);
    Step();
    EXPECT_EQ(keepContainer.get(), nullptr);
    EXPECT_NE(template_.get(), nullptr);
    EXPECT_EQ(mgr.group().FindPool("Keep"), nullptr);

    mgr.RemovePool("Drop", true);
    mgr.RemovePool("Unknown", true);  // ignored
    Step();
    EXPECT_EQ(template_.get(), nullptr);
}

TEST_F(GameObjectPoolTest, MisuseIsLoggedAndIgnored) {
    LogCapture log;
    GameObjectPool pool;
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "GameObjectPool Not Init With Prefab."));

    pool.InitPool("P", nullptr, prefab, 2, 1, nullptr);
    // The second call logs an error and changes nothing: one object is cached, not two.
    pool.InitPool("P", nullptr, prefab, 2, 1, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Already Init GameObjectPool."));
    EXPECT_EQ(pool.cachedCount(), 1);

    GameObjectPoolMgr& mgr = *GameObjectPoolMgr::S();
    mgr.AddPool("Twice", prefab, 1, 1);
    mgr.AddPool("Twice", prefab, 5, 5);  // a warning, below the log level
    // The first registration wins, so the limit stays 1 rather than 5.
    EXPECT_EQ(mgr.group().FindPool("Twice")->maxCount(), 1);
    EXPECT_EQ(mgr.Allocate("Nowhere"), nullptr);
    mgr.Recycle("Nowhere", prefab);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Allocate Not Find Pool:Nowhere"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Recycle Not Find Pool:Nowhere"));
}

TEST_F(GameObjectPoolTest, APoolAddedWithoutATemplateHandsOutOnlyWhatWasRecycled) {
    LogCapture log;
    GameObjectPoolMgr& mgr = *GameObjectPoolMgr::S();
    // One initial object is asked for, but without a template none can be cloned, so the pool
    // starts empty.
    mgr.AddPool("Bare", nullptr, 2, 1);
    EXPECT_EQ(mgr.Allocate("Bare"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "GameObjectPool Not Init With Prefab."));

    engine::GameObject* loose = engine::GameObject::Create("Loose");
    mgr.Recycle("Bare", loose);
    EXPECT_EQ(mgr.Allocate("Bare"), loose);
    EXPECT_EQ(mgr.Allocate("Bare"), nullptr);
}

TEST_F(GameObjectPoolTest, SingleTemplatePoolHandsOutInactiveObjects) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    auto* pool = host->AddComponent<ObjectPool>();
    pool->prefab = prefab;
    pool->capacity = 2;
    EXPECT_FALSE(pool->HasObject());
    Step();  // filled when it starts
    ASSERT_TRUE(pool->HasObject());
    engine::GameObject* first = pool->GetObject();
    engine::GameObject* second = pool->GetObject();
    EXPECT_FALSE(pool->HasObject());
    // Both cached objects are out, so this one is made on demand instead of the call returning
    // null.
    engine::GameObject* fresh = pool->GetObject();
    for (engine::GameObject* obj : {first, second, fresh}) {
        ASSERT_NE(obj, nullptr);
        EXPECT_FALSE(obj->activeSelf());
    }
    fresh->SetActive(true);
    pool->PutObject(fresh);
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_EQ(pool->GetObject(), fresh);
}

TEST_F(GameObjectPoolTest, MultiTemplatePoolHandsOutActiveObjects) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    engine::GameObject* host = engine::GameObject::Create("Host");
    // On an active host the component would fill its pools before prefabs and capacities are set,
    // so the host stays inactive until both are.
    host->SetActive(false);
    auto* pools = host->AddComponent<ObjectPools>();
    pools->prefabs = {prefab, other};
    pools->capacities = {1, 1};
    host->SetActive(true);  // filled when created (awake)
    EXPECT_TRUE(pools->HasObject(1));
    engine::GameObject* pooled = pools->GetObject(1);
    EXPECT_TRUE(pooled->activeSelf());
    EXPECT_FALSE(pools->HasObject(1));
    // The one cached clone of template 1 is gone, so a new one is made, and its name shows which
    // template it came from.
    engine::GameObject* fresh = pools->GetObject(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(fresh->name(), "Other(Clone)");

    engine::Ref<engine::GameObject> cached = pools->GetObject(0);
    // Back in its pool, the object is among those DryPools destroys; the step completes the
    // destruction.
    pools->PutObject(cached.get(), 0);
    pools->DryPools();
    Step();
    EXPECT_EQ(cached.get(), nullptr);
}

TEST_F(GameObjectPoolTest, ObserverFollowsPoolCounts) {
    // A local type gets its own ObjectPool instance, so its count starts untouched by other tests.
    struct Item : Vorn::ICacheAble {
        void OnCacheReset() override {}
        bool cacheFlag() const override { return flag; }
        void cacheFlag(bool value) override { flag = value; }
        bool flag = false;
    };
    auto& items = Vorn::ObjectPool<Item>::S();
    auto* observer =
        engine::GameObject::Create("Observer")->AddComponent<Vorn::ObjectPoolObserver>();
    observer->AddObserverObject("Item", items);
    items.Recycle(items.Allocate());
    // The observer keeps a snapshot: the recycled item shows up after UpdateState, not before.
    EXPECT_EQ(observer->poolCounts()[0], 0);
    observer->UpdateState();
    EXPECT_EQ(observer->poolTypes()[0], "Item");
    EXPECT_EQ(observer->poolCounts()[0], 1);
}

}  // namespace
