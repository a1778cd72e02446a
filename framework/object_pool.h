#pragma once

#include <memory>
#include <stack>

#include "framework/cache_able.h"
#include "framework/singleton.h"

namespace Vorn {

// One pool per element type: objects handed out by Allocate and taken back by Recycle, which
// resets them. T implements ICacheAble and has a default constructor.
template <class T>
class ObjectPool : public TSingleton<ObjectPool<T>>, public CountObserverAble {
public:
    std::unique_ptr<T> Allocate() {
        std::unique_ptr<T> object;
        if (!m_CacheStack.empty()) {
            object = std::move(m_CacheStack.top());
            m_CacheStack.pop();
        } else {
            ++m_CreateCount;
            object = std::make_unique<T>();
        }
        object->cacheFlag(false);
        return object;
    }

    // False for a null object or one already in a pool (which is then dropped).
    bool Recycle(std::unique_ptr<T> object) {
        if (!object || object->cacheFlag()) {
            return false;
        }
        object->cacheFlag(true);
        object->OnCacheReset();
        m_CacheStack.push(std::move(object));
        return true;
    }

    int currentCount() const override { return static_cast<int>(m_CacheStack.size()); }
    int createCount() const { return m_CreateCount; }

private:
    std::stack<std::unique_ptr<T>> m_CacheStack;
    int m_CreateCount = 0;
};

}  // namespace Vorn
