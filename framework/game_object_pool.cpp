/*
 * Keeps used copies of a template for reuse instead of destroying them. A pool hands out its most
 * recently cached object, or a fresh copy when none is left, and takes objects back under its
 * container until its limit is reached. A group maps names to such pools, and the manager forwards
 * to one group of its own while also building separate pools and groups for callers. Every pool
 * must get its template through InitPool before it can create anything, and must be emptied
 * explicitly, because deleting a pool leaves its scene objects behind.
 */
#include "framework/game_object_pool.h"

#include <algorithm>

#include "engine/serialize/instantiate.h"
#include "framework/log.h"

namespace Vorn {
namespace {

// Runs for cached and discarded objects alike, so a component can drop its state in either case.
void NotifyReset2Cache(engine::GameObject& obj) {
    for (PoolObjectComponent* component : obj.GetComponents<PoolObjectComponent>()) {
        component->OnReset2Cache();
    }
}

}  // namespace

// ---- GameObjectPool ----

void GameObjectPool::InitPool(std::string poolName, engine::Transform* parent,
                              engine::GameObject* prefab, int maxCount, int initCount,
                              IGameObjectPoolStrategy* strategy) {
    // The template doubles as the mark of an initialised pool. A call with a null template sets
    // nothing, so the pool can still be initialised later.
    if (m_Prefab.get() != nullptr) {
        Log::e("Already Init GameObjectPool.");
        return;
    }
    if (prefab == nullptr) {
        return;
    }
    m_Strategy = strategy != nullptr ? strategy : &DefaultPoolStrategy::S();
    m_PoolName = std::move(poolName);
    engine::GameObject* container = engine::GameObject::Create(m_PoolName);
    container->transform()->SetParent(parent, true);
    m_Root = container->transform();
    m_Strategy->ProcessContainer(*container);

    // Template and container must both be set before the filling loop below, since
    // CreateNewGameObject copies the one and parents to the other.
    m_Prefab = prefab;
    if (maxCount <= 0) {
        m_MaxCount = 0;
    } else {
        m_MaxCount = maxCount;
        // The starting stock is cut to the limit: with maxCount 5 and initCount 8, five copies are
        // made. Without a limit all eight are.
        initCount = std::min(initCount, maxCount);
    }
    for (int i = 0; i < initCount; ++i) {
        Recycle(CreateNewGameObject());
    }
}

engine::GameObject* GameObjectPool::container() const {
    engine::Transform* root = m_Root.get();
    return root != nullptr ? root->gameObject() : nullptr;
}

engine::GameObject* GameObjectPool::CreateNewGameObject() {
    engine::GameObject* prefab = m_Prefab.get();
    if (prefab == nullptr) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*prefab);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->transform()->SetParent(m_Root.get(), true);
    // The pool's name on each copy is what lets the manager's one-argument Recycle find the way
    // back; a renamed object would be looked up under its new name.
    copy->SetName(m_PoolName);
    return copy;
}

// The object stays under the pool's container, and nothing here activates it. With the default
// strategy the container is inactive, so the caller has to move the object elsewhere for it to
// become active in the scene.
engine::GameObject* GameObjectPool::Allocate() {
    engine::GameObject* obj = nullptr;
    // Objects destroyed elsewhere while cached read as null and are passed over.
    while (obj == nullptr && !m_CacheStack.empty()) {
        obj = m_CacheStack.back().get();
        m_CacheStack.pop_back();
    }
    // Reached with null when the stack was empty or held only destroyed objects.
    if (obj == nullptr) {
        if (m_Prefab.get() == nullptr) {
            Log::e("GameObjectPool Not Init With Prefab.");
            return nullptr;
        }
        obj = CreateNewGameObject();
        if (obj == nullptr) {
            return nullptr;
        }
    }
    strategy().OnAllocate(*obj);
    return obj;
}

void GameObjectPool::Recycle(engine::GameObject* obj) {
    if (obj == nullptr) {
        return;
    }
    // In a full pool the object is told of the reset first and then destroyed, never entering the
    // stack. A limit of 0 skips this branch, so the cache may grow freely.
    if (m_hasCache && m_MaxCount > 0 && cachedCount() >= m_MaxCount) {
        NotifyReset2Cache(*obj);
        engine::Object::Destroy(obj);
        return;
    }
    m_hasCache = true;
    // Reparenting comes before the strategy call, so OnRecycle sees the object already in the
    // container; the components are told last, once it is cached.
    obj->transform()->SetParent(m_Root.get(), true);
    strategy().OnRecycle(*obj);
    m_CacheStack.emplace_back(obj);
    NotifyReset2Cache(*obj);
}

// Only the container, the cached objects and, if asked, the template are destroyed; the pool keeps
// no list of objects it has handed out.
void GameObjectPool::RemoveAllObject(bool destroySelf, bool destroyPrefab) {
    if (destroyPrefab) {
        engine::Object::Destroy(m_Prefab.get());
        m_Prefab = nullptr;
    }
    if (destroySelf) {
        engine::Object::Destroy(container());
        m_Root = nullptr;
        // Cached objects are children of the container destroyed above, so their references are
        // just dropped.
        m_CacheStack.clear();
        return;
    }
    while (!m_CacheStack.empty()) {
        engine::Object::Destroy(m_CacheStack.back().get());
        m_CacheStack.pop_back();
    }
}

// ---- GameObjectPoolGroup ----

GameObjectPoolGroup::GameObjectPoolGroup(engine::Transform* parent,
                                         IGameObjectPoolStrategy* strategy)
    : m_Parent(parent), m_Strategy(strategy) {}

void GameObjectPoolGroup::AddPool(const std::string& poolName, engine::GameObject* prefab,
                                  int maxCount, int initCount) {
    if (m_PoolMap.contains(poolName)) {
        Log::w("Already Init GameObjectPool:{0}", poolName);
        return;
    }
    auto pool = std::make_unique<GameObjectPool>();
    pool->InitPool(poolName, m_Parent.get(), prefab, maxCount, initCount, m_Strategy);
    m_PoolMap.emplace(poolName, std::move(pool));
}

void GameObjectPoolGroup::RemovePool(const std::string& poolName, bool destroyPrefab) {
    const auto it = m_PoolMap.find(poolName);
    if (it == m_PoolMap.end()) {
        return;
    }
    // Must come before the erase: the pool's destructor does not destroy the container or the
    // cached objects.
    it->second->RemoveAllObject(true, destroyPrefab);
    m_PoolMap.erase(it);
}

void GameObjectPoolGroup::RemoveAllPool(bool destroyPrefab) {
    for (auto& [name, pool] : m_PoolMap) {
        pool->RemoveAllObject(true, destroyPrefab);
    }
    m_PoolMap.clear();
}

GameObjectPool* GameObjectPoolGroup::FindPool(const std::string& poolName) const {
    const auto it = m_PoolMap.find(poolName);
    return it == m_PoolMap.end() ? nullptr : it->second.get();
}

engine::GameObject* GameObjectPoolGroup::Allocate(const std::string& poolName) {
    GameObjectPool* pool = FindPool(poolName);
    if (pool == nullptr) {
        Log::e("Allocate Not Find Pool:{0}", poolName);
        return nullptr;
    }
    return pool->Allocate();
}

void GameObjectPoolGroup::Recycle(const std::string& poolName, engine::GameObject* obj) {
    GameObjectPool* pool = FindPool(poolName);
    if (pool == nullptr) {
        Log::e("Recycle Not Find Pool:{0}", poolName);
        return;
    }
    pool->Recycle(obj);
}

// ---- GameObjectPoolMgr ----

void GameObjectPoolMgr::OnSingletonInit() {
    // The other methods use this group without a null check, so this has to run before them. The
    // null strategy is resolved to the default one in InitPool.
    m_Group = std::make_unique<GameObjectPoolGroup>(transform(), nullptr);
}

void GameObjectPoolMgr::AddPool(const std::string& poolName, engine::GameObject* prefab,
                                int maxCount, int initCount) {
    m_Group->AddPool(poolName, prefab, maxCount, initCount);
}

void GameObjectPoolMgr::RemovePool(const std::string& poolName, bool deletePrefab) {
    m_Group->RemovePool(poolName, deletePrefab);
}

void GameObjectPoolMgr::RemoveAllPool(bool deletePrefab) {
    m_Group->RemoveAllPool(deletePrefab);
}

engine::GameObject* GameObjectPoolMgr::Allocate(const std::string& poolName) {
    return m_Group->Allocate(poolName);
}

void GameObjectPoolMgr::Recycle(const std::string& poolName, engine::GameObject* obj) {
    m_Group->Recycle(poolName, obj);
}

void GameObjectPoolMgr::Recycle(engine::GameObject* obj) {
    if (obj != nullptr) {
        m_Group->Recycle(obj->name(), obj);
    }
}

// The caller owns the group, and the manager's own named calls do not reach its pools. Call
// RemoveAllPool before letting it go, or its containers stay under the manager.
std::unique_ptr<GameObjectPoolGroup> GameObjectPoolMgr::CreatePoolGroup(
    IGameObjectPoolStrategy* strategy) {
    return std::make_unique<GameObjectPoolGroup>(transform(), strategy);
}

std::unique_ptr<GameObjectPool> GameObjectPoolMgr::CreatePool(const std::string& poolName,
                                                              engine::GameObject* prefab,
                                                              int maxCount, int initCount,
                                                              IGameObjectPoolStrategy* strategy) {
    // This pool is not entered in the manager's group, so its objects must go back through the
    // returned pool, not through the manager's Recycle.
    auto pool = std::make_unique<GameObjectPool>();
    pool->InitPool(poolName, transform(), prefab, maxCount, initCount, strategy);
    return pool;
}

}  // namespace Vorn
