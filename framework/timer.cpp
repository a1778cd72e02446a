/*
 * Runs delayed, repeating and per-frame callbacks, which a caller posts for an id and can cancel
 * by it. Posting takes a TimeItem from the object pool, registers it under a new id and moves it
 * into the heap of its clock or into the per-frame list. Update re-reads the clocks, runs both
 * heaps and then the list, and last tells the engine when the next heap entry is due. Cancelling
 * only switches an entry off; it returns to the pool when an update meets it.
 */
#include "framework/timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "framework/log.h"

namespace Vorn {

// ---- TimeItem ----

Timer::TimeItem::~TimeItem() {
    // The map holds bare pointers, so an entry must leave it before it is gone.
    Unregister();
}

std::unique_ptr<Timer::TimeItem> Timer::TimeItem::Allocate(Run<int> callback, float delayTime,
                                                           int repeatCount) {
    std::unique_ptr<TimeItem> item = ObjectPool<TimeItem>::S().Allocate();
    item->Set(std::move(callback), delayTime, repeatCount);
    return item;
}

std::unique_ptr<Timer::TimeItem> Timer::TimeItem::Allocate(Run<float> updateCallback) {
    std::unique_ptr<TimeItem> item = ObjectPool<TimeItem>::S().Allocate();
    item->Set(std::move(updateCallback));
    return item;
}

Timer::TimeItem* Timer::TimeItem::GetTimeItemByID(int id) {
    const auto& map = Registry::S().s_TimeItemMap;
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

void Timer::TimeItem::Set(Run<int> callback, float delayTime, int repeatCount) {
    m_Callback = std::move(callback);
    m_DelayTime = delayTime;
    m_RepeatCount = repeatCount;
    m_CallbackTick = 0;
    Register();
}

void Timer::TimeItem::Set(Run<float> updateCallback) {
    m_UpdateCallback = std::move(updateCallback);
    m_CallbackTick = 0;
    Register();
}

void Timer::TimeItem::Register() {
    // An id still held is given up first, so an entry has at most one record in the map.
    Unregister();
    Registry& registry = Registry::S();
    m_ID = ++registry.s_NextID;
    registry.s_TimeItemMap[m_ID] = this;
}

void Timer::TimeItem::Unregister() {
    // Exists is asked first because S() would create the registry again if it had already been
    // destroyed.
    if (m_ID != -1 && Registry::Exists()) {
        auto& map = Registry::S().s_TimeItemMap;
        const auto it = map.find(m_ID);
        // A registry created anew may have given the same number to another entry; only this
        // entry's own record is erased.
        if (it != map.end() && it->second == this) {
            map.erase(it);
        }
    }
    m_ID = -1;
}

// Passes the callback the number of the call, starting at 1. A repeat count above 0 drops by one
// per tick; 0 or less stays as it is.
void Timer::TimeItem::OnTimeTick() {
    if (m_Callback) {
        ++m_CallbackTick;
        // A copy: the callback may cancel this entry, which drops the stored one.
        const Run<int> callback = m_Callback;
        callback(m_CallbackTick);
    }
    if (m_RepeatCount > 0) {
        --m_RepeatCount;
    }
}

void Timer::TimeItem::OnUpdate(float deltaTime) {
    if (m_UpdateCallback) {
        const Run<float> callback = m_UpdateCallback;
        callback(deltaTime);
    }
}

// Releases the callbacks at once, but leaves the entry in its heap or list and its id registered
// until it is recycled.
void Timer::TimeItem::Cancel() {
    if (m_IsEnable) {
        m_IsEnable = false;
        m_Callback = nullptr;
        m_UpdateCallback = nullptr;
    }
}

void Timer::TimeItem::Recycle2Cache(std::unique_ptr<TimeItem> item) {
    ObjectPool<TimeItem>::S().Recycle(std::move(item));
}

// Runs as the pool takes the entry back, so the next Allocate finds it enabled and without
// callbacks, and its old id leads nowhere.
void Timer::TimeItem::OnCacheReset() {
    m_Callback = nullptr;
    m_UpdateCallback = nullptr;
    m_CallbackTick = 0;
    m_HeapIndex = 0;
    m_IsEnable = true;
    Unregister();
}

// ---- Timer ----

Timer::Timer()
    : m_UnScaleTimeHeap(128, eBinaryHeapSortMode::kMin),
      m_ScaleTimeHeap(128, eBinaryHeapSortMode::kMin) {}

void Timer::OnSingletonInit() {
    ResetMgr();
    // The clocks are read here so that a delay posted before the first Update counts from the
    // present time.
    StartMgr();
}

void Timer::Update() {
    UpdateMgr(engine::Time::deltaTime());
    // Comes after the callbacks, so entries they posted or that were queued again are counted.
    RequestWake();
}

// A host that sleeps between frames wakes for the next timer due. Per-frame callbacks take the
// longer delta instead.
void Timer::RequestWake() {
    if (!engine::Engine::HasCurrent()) {
        return;
    }
    auto due = [](BinaryHeap<TimeItem>& heap, float clock) {
        const TimeItem* top = heap.Top();
        // An overdue entry asks for a wake at 0, not at a negative time.
        return top != nullptr ? std::max(0.0f, top->sortScore() - clock)
                              : std::numeric_limits<float>::infinity();
    };
    const float real = due(m_UnScaleTimeHeap, m_CurrentUnScaleTime);
    const float game = due(m_ScaleTimeHeap, m_CurrentScaleTime);
    const float scale = engine::Time::timeScale();
    // Scaled seconds become real ones: 3 left at scale 0.5 are 6 real seconds. At scale 0 the game
    // clock stands still and asks for no wake.
    const float gameInReal = scale > 0 ? game / scale : std::numeric_limits<float>::infinity();
    engine::Engine::Current().RequestWake(std::min(real, gameInReal));
}

void Timer::OnApplicationQuit() {
    MonoSingleton::isApplicationQuit(true);
}

int Timer::Post2Update(Run<float> updateCallback) {
    std::unique_ptr<TimeItem> item = TimeItem::Allocate(std::move(updateCallback));
    const int id = item->id();
    m_UpdateTimeList.push_back(std::move(item));
    return id;
}

int Timer::Post2Scale(Run<int> callback, float delay) {
    return Post2Scale(std::move(callback), delay, 1);
}

int Timer::Post2Scale(Run<int> callback, float delay, int repeat) {
    return PostToHeap(m_ScaleTimeHeap, m_CurrentScaleTime, std::move(callback), delay, repeat);
}

int Timer::Post2Really(Run<int> callback, float delay) {
    return Post2Really(std::move(callback), delay, 1);
}

int Timer::Post2Really(Run<int> callback, float delay, int repeat) {
    return PostToHeap(m_UnScaleTimeHeap, m_CurrentUnScaleTime, std::move(callback), delay, repeat);
}

int Timer::Post2Really(Run<int> callback, const DateTime& toTime) {
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
    const auto difference =
        std::chrono::duration_cast<Ticks>(toTime.Instant() - DateTime::Now().Instant());
    float delay = 0;
    // A target less than one second past gets delay 0 without the warning.
    if (difference.count() <= -10000000LL) {
        Log::w("Timer Set Pass Time...");
    } else {
        // The integer division drops the fraction: 2.9 seconds ahead gives a delay of 2.
        delay = static_cast<float>(difference.count() / 10000000LL);
    }
    return Post2Really(std::move(callback), delay);
}

int Timer::PostToHeap(BinaryHeap<TimeItem>& heap, float clock, Run<int> callback, float delay,
                      int repeat) {
    std::unique_ptr<TimeItem> item = TimeItem::Allocate(std::move(callback), delay, repeat);
    // The clock is the value read at the last refresh, not the present instant: at clock 10, a
    // delay of 1.5 is due at 11.5.
    item->sortScore(clock + delay);
    const int id = item->id();
    heap.Insert(std::move(item));
    return id;
}

// True also for an entry cancelled earlier that still waits to be recycled; false once its id has
// left the registry.
bool Timer::Cancel(int id) {
    TimeItem* item = TimeItem::GetTimeItemByID(id);
    if (item == nullptr) {
        return false;
    }
    item->Cancel();
    return true;
}

void Timer::ResetMgr() {
    m_UnScaleTimeHeap.Clear();
    m_ScaleTimeHeap.Clear();
    m_UpdateTimeList.clear();
}

void Timer::StartMgr() {
    m_CurrentUnScaleTime = engine::Time::unscaledTime();
    m_CurrentScaleTime = engine::Time::time();
}

void Timer::RunHeap(BinaryHeap<TimeItem>& heap, float clock) {
    while (TimeItem* top = heap.Top()) {
        // Cancelled entries are removed only when they reach the top.
        if (!top->isEnable()) {
            TimeItem::Recycle2Cache(heap.Pop());
            continue;
        }
        // The smallest due time is on top, so the first one not yet due ends the run. An entry due
        // exactly at the clock waits for a later update.
        if (!(top->sortScore() < clock)) {
            break;
        }
        // Taken out before its callback runs, so the callback may post into this same heap.
        std::unique_ptr<TimeItem> item = heap.Pop();
        item->OnTimeTick();
        if (item->isEnable() && item->NeedRepeat()) {
            // Counted from the current clock, so missed periods are not made up: due at 10 with
            // delay 1 and run at 13.5, it is next due at 14.5. With delay 0 it is due at the clock
            // itself, which ends this run instead of repeating forever.
            item->sortScore(clock + std::max(0.0f, item->DelayTime()));
            heap.Insert(std::move(item));
        } else {
            TimeItem::Recycle2Cache(std::move(item));
        }
    }
}

void Timer::UpdateMgr(float deltaTime) {
    StartMgr();
    RunHeap(m_UnScaleTimeHeap, m_CurrentUnScaleTime);
    RunHeap(m_ScaleTimeHeap, m_CurrentScaleTime);
    std::size_t index = 0;
    // The size is read again on each pass, so an entry added by a callback gets its first call in
    // this same update.
    while (index < m_UpdateTimeList.size()) {
        TimeItem* item = m_UpdateTimeList[index].get();
        if (!item->isEnable()) {
            // Ownership is moved out before the erase, which would otherwise destroy the entry.
            // The next one slides into this index, so the index is not raised.
            std::unique_ptr<TimeItem> dropped = std::move(m_UpdateTimeList[index]);
            m_UpdateTimeList.erase(m_UpdateTimeList.begin() + static_cast<std::ptrdiff_t>(index));
            TimeItem::Recycle2Cache(std::move(dropped));
            continue;
        }
        item->OnUpdate(deltaTime);
        ++index;
    }
}

}  // namespace Vorn
