#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "framework/cache_able.h"

// A scene component holding `capacity` inactive copies of one template, made when it starts.
// Objects are handed out inactive.
class ObjectPool : public engine::Component {
public:
    int capacity = 0;
    engine::Ref<engine::GameObject> prefab;

    bool HasObject() const { return !pool.empty(); }
    engine::GameObject* GetObject();
    void PutObject(engine::GameObject* obj);
    void DryPool();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* NewInstance() const;

    std::vector<engine::Ref<engine::GameObject>> pool;
};

// Several templates by index, each with its own capacity, filled when the component is
// created. Objects are handed out active.
class ObjectPools : public engine::Component {
public:
    std::vector<int> capacities;
    std::vector<engine::Ref<engine::GameObject>> prefabs;

    bool HasObject(int index) const;
    engine::GameObject* GetObject(int index);
    void PutObject(engine::GameObject* obj, int index);
    void DryPools();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* NewInstance(int index) const;

    std::vector<std::vector<engine::Ref<engine::GameObject>>> pools;
};

namespace Vorn {

// Lists the counts of the pools it watches, for inspection. Watched pools must outlive it.
class ObjectPoolObserver : public engine::Component {
public:
    void AddObserverObject(const std::string& name, const CountObserverAble& obj);
    // Re-reads every watched pool's count.
    void UpdateState();

    const std::vector<std::string>& poolTypes() const { return m_PoolTypeArray; }
    const std::vector<int>& poolCounts() const { return m_PoolCount; }

private:
    std::vector<std::string> m_PoolTypeArray;
    std::vector<int> m_PoolCount;
    std::vector<const CountObserverAble*> m_ObserverObjectList;
};

}  // namespace Vorn
