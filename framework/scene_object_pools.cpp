/*
 * Keeps instantiated scene objects for reuse, so that taking one makes a new copy only when no
 * usable stored one is left. Both pool components fill their lists in advance, switch objects off
 * when they come back and, on their own destruction, destroy what is still stored. Objects handed
 * out are in no list until they are put back. The observer at the end copies the counts of other
 * pools into plain lists.
 */
#include "framework/scene_object_pools.h"

#include <algorithm>

#include "engine/serialize/instantiate.h"

namespace {

void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& obj : objects) {
        engine::Object::Destroy(obj.get());
    }
    objects.clear();
}

// Takes from the end and discards references that read null; a null result means nothing usable
// was left.
engine::GameObject* Take(std::vector<engine::Ref<engine::GameObject>>& objects) {
    while (!objects.empty()) {
        engine::GameObject* obj = objects.back().get();
        objects.pop_back();
        if (obj != nullptr) {
            return obj;
        }
    }
    return nullptr;
}

engine::GameObject* InactiveCopy(const engine::Ref<engine::GameObject>& prefab) {
    engine::GameObject* original = prefab.get();
    if (original == nullptr) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*original);
    if (copy != nullptr) {
        copy->SetActive(false);
    }
    return copy;
}

}  // namespace

// ---- ObjectPool ----

void ObjectPool::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("capacity", &ObjectPool::capacity).Field("prefab", &ObjectPool::prefab);
}

void ObjectPool::Awake() {
    // A negative capacity becomes 0 first, since the cast would turn it into a huge size.
    pool.reserve(static_cast<std::size_t>(std::max(0, capacity)));
}

void ObjectPool::Start() {
    // Objects put back before this runs count too: with capacity 5 and 2 stored, 3 are made.
    while (static_cast<int>(pool.size()) < capacity) {
        engine::GameObject* copy = NewInstance();
        // Without a copy the list cannot grow, and the loop would never end.
        if (copy == nullptr) {
            return;
        }
        pool.emplace_back(copy);
    }
}

void ObjectPool::OnDestroy() {
    DryPool();
}

engine::GameObject* ObjectPool::NewInstance() const {
    return InactiveCopy(prefab);
}

engine::GameObject* ObjectPool::GetObject() {
    engine::GameObject* obj = Take(pool);
    return obj != nullptr ? obj : NewInstance();
}

void ObjectPool::PutObject(engine::GameObject* obj) {
    if (obj == nullptr) {
        return;
    }
    obj->SetActive(false);
    pool.emplace_back(obj);
}

void ObjectPool::DryPool() {
    DestroyAll(pool);
}

// ---- ObjectPools ----

void ObjectPools::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("capacities", &ObjectPools::capacities).Field("prefabs", &ObjectPools::prefabs);
}

void ObjectPools::Awake() {
    pools.resize(prefabs.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        // A template without a capacity entry starts with an empty list: 3 prefabs with capacities
        // {4, 2} give lists of 4, 2 and 0.
        const int capacity = i < capacities.size() ? capacities[i] : 0;
        pools[i].reserve(static_cast<std::size_t>(std::max(0, capacity)));
        for (int made = 0; made < capacity; ++made) {
            engine::GameObject* copy = NewInstance(static_cast<int>(i));
            if (copy == nullptr) {
                break;
            }
            pools[i].emplace_back(copy);
        }
    }
}

void ObjectPools::OnDestroy() {
    DryPools();
}

engine::GameObject* ObjectPools::NewInstance(int index) const {
    return InactiveCopy(prefabs[static_cast<std::size_t>(index)]);
}

// Null references count as stored here, so GetObject may still have to make a copy after a true
// answer. The index is not checked.
bool ObjectPools::HasObject(int index) const {
    return !pools[static_cast<std::size_t>(index)].empty();
}

engine::GameObject* ObjectPools::GetObject(int index) {
    engine::GameObject* obj = Take(pools[static_cast<std::size_t>(index)]);
    if (obj == nullptr) {
        obj = NewInstance(index);
    }
    if (obj != nullptr) {
        obj->SetActive(true);
    }
    return obj;
}

void ObjectPools::PutObject(engine::GameObject* obj, int index) {
    if (obj == nullptr) {
        return;
    }
    obj->SetActive(false);
    pools[static_cast<std::size_t>(index)].emplace_back(obj);
}

void ObjectPools::DryPools() {
    // The lists themselves stay, so the indices remain valid.
    for (auto& list : pools) {
        DestroyAll(list);
    }
}

// ---- ObjectPoolObserver ----

namespace Vorn {

void ObjectPoolObserver::AddObserverObject(const std::string& name, const CountObserverAble& obj) {
    // The three lists share one index and must grow together.
    m_ObserverObjectList.push_back(&obj);
    m_PoolTypeArray.push_back(name);
    m_PoolCount.push_back(obj.currentCount());
}

void ObjectPoolObserver::UpdateState() {
    for (std::size_t i = 0; i < m_ObserverObjectList.size(); ++i) {
        m_PoolCount[i] = m_ObserverObjectList[i]->currentCount();
    }
}

}  // namespace Vorn
