#pragma once

namespace Vorn {

// An object that can lie in a pool: reset when it goes in, flagged while it is there.
class ICacheAble {
public:
    virtual ~ICacheAble() = default;
    virtual void OnCacheReset() = 0;
    virtual bool cacheFlag() const = 0;
    virtual void cacheFlag(bool value) = 0;
};

// A pool that reports how many objects it holds.
class CountObserverAble {
public:
    virtual ~CountObserverAble() = default;
    virtual int currentCount() const = 0;
};

}  // namespace Vorn
