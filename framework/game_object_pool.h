#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "framework/mono_singleton.h"
#include "framework/singleton.h"

namespace Vorn {

// Decides how a pool hides what it caches.
class IGameObjectPoolStrategy {
public:
    virtual ~IGameObjectPoolStrategy() = default;
    virtual void ProcessContainer(engine::GameObject& container) = 0;
    virtual void OnAllocate(engine::GameObject& obj) = 0;
    virtual void OnRecycle(engine::GameObject& obj) = 0;
};

// Hides cached objects by deactivating their container.
class DefaultPoolStrategy : public TSingleton<DefaultPoolStrategy>, public IGameObjectPoolStrategy {
public:
    void ProcessContainer(engine::GameObject& container) override { container.SetActive(false); }
    void OnAllocate(engine::GameObject&) override {}
    void OnRecycle(engine::GameObject&) override {}
};

// A component that wants to know when its object goes back into a pool (or is discarded by a
// full one).
class PoolObjectComponent : public engine::Component {
public:
    virtual void OnReset2Cache() {}
};

// Copies of one template, cached under a container object named after the pool. A strategy
// given to a pool must outlive it.
class GameObjectPool {
public:
    GameObjectPool() = default;
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // At most `maxCount` objects are cached (no limit when 0 or less); `initCount` start cached.
    void InitPool(std::string poolName, engine::Transform* parent, engine::GameObject* prefab,
                  int maxCount, int initCount, IGameObjectPoolStrategy* strategy);
    // A cached object, else a new one; null (logged) without a template.
    engine::GameObject* Allocate();
    void Recycle(engine::GameObject* obj);
    void RemoveAllObject(bool destroySelf, bool destroyPrefab);
    engine::GameObject* CreateNewGameObject();

    const std::string& poolName() const { return m_PoolName; }
    engine::GameObject* container() const;
    engine::GameObject* prefab() const { return m_Prefab.get(); }
    int maxCount() const { return m_MaxCount; }
    int cachedCount() const { return static_cast<int>(m_CacheStack.size()); }

private:
    // The pool's strategy; the default one for a pool that never got a template.
    IGameObjectPoolStrategy& strategy() const {
        return m_Strategy != nullptr ? *m_Strategy : DefaultPoolStrategy::S();
    }

    std::string m_PoolName;
    engine::Ref<engine::Transform> m_Root;
    engine::Ref<engine::GameObject> m_Prefab;
    int m_MaxCount = 10;
    IGameObjectPoolStrategy* m_Strategy = nullptr;
    std::vector<engine::Ref<engine::GameObject>> m_CacheStack;
    bool m_hasCache = false;
};

// Pools by name, their containers under one parent, sharing one strategy.
class GameObjectPoolGroup {
public:
    // A null strategy selects the default one.
    GameObjectPoolGroup(engine::Transform* parent, IGameObjectPoolStrategy* strategy);

    void AddPool(const std::string& poolName, engine::GameObject* prefab, int maxCount,
                 int initCount);
    void RemovePool(const std::string& poolName, bool destroyPrefab);
    void RemoveAllPool(bool destroyPrefab);
    engine::GameObject* Allocate(const std::string& poolName);
    void Recycle(const std::string& poolName, engine::GameObject* obj);

    GameObjectPool* FindPool(const std::string& poolName) const;

private:
    engine::Ref<engine::Transform> m_Parent;
    IGameObjectPoolStrategy* m_Strategy;
    std::map<std::string, std::unique_ptr<GameObjectPool>, std::less<>> m_PoolMap;
};

// The named pools of the process, hosted on "[Tools]/PoolMgr".
class GameObjectPoolMgr : public TMonoSingleton<GameObjectPoolMgr> {
public:
    static constexpr std::string_view kMonoSingletonPath = "[Tools]/PoolMgr";

    void OnSingletonInit() override;

    void AddPool(const std::string& poolName, engine::GameObject* prefab, int maxCount,
                 int initCount);
    void RemovePool(const std::string& poolName, bool deletePrefab);
    void RemoveAllPool(bool deletePrefab);
    engine::GameObject* Allocate(const std::string& poolName);
    void Recycle(const std::string& poolName, engine::GameObject* obj);
    // Back into the pool named like the object.
    void Recycle(engine::GameObject* obj);

    std::unique_ptr<GameObjectPoolGroup> CreatePoolGroup(IGameObjectPoolStrategy* strategy);
    std::unique_ptr<GameObjectPool> CreatePool(const std::string& poolName,
                                               engine::GameObject* prefab, int maxCount,
                                               int initCount, IGameObjectPoolStrategy* strategy);

    GameObjectPoolGroup& group() { return *m_Group; }

private:
    std::unique_ptr<GameObjectPoolGroup> m_Group;
};

}  // namespace Vorn
