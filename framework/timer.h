#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/binary_heap.h"
#include "framework/cache_able.h"
#include "framework/date_time.h"
#include "framework/mono_singleton.h"
#include "framework/object_pool.h"

namespace Vorn {

template <class T>
using Run = std::function<void(T)>;

// The one timer service: one-shot and repeating callbacks on real time or game time, and
// callbacks on every frame, each known by an id (from 1, never reused) that cancels it.
//
// Every frame step reads both clocks, fires the due real-time timers, then the due game-time
// timers, then the per-frame callbacks. A delay counts from the clock of the last step, and a
// timer never fires in the step that posted it (unless its delay is negative). Heap timers get
// the 1-based count of their firings; per-frame callbacks get the frame's game-time delta.
class Timer : public TMonoSingleton<Timer> {
public:
    static constexpr std::string_view kMonoSingletonPath = "[Tools]/Timer";

    // A timer entry, pooled and reused.
    class TimeItem : public IBinaryHeapElement, public ICacheAble {
    public:
        TimeItem() = default;
        ~TimeItem() override;
        TimeItem(const TimeItem&) = delete;
        TimeItem& operator=(const TimeItem&) = delete;

        static std::unique_ptr<TimeItem> Allocate(Run<int> callback, float delayTime,
                                                  int repeatCount);
        static std::unique_ptr<TimeItem> Allocate(Run<float> updateCallback);
        // The registered entry, or null.
        static TimeItem* GetTimeItemByID(int id);

        void Set(Run<int> callback, float delayTime, int repeatCount);
        void Set(Run<float> updateCallback);

        void OnTimeTick();
        void OnUpdate(float deltaTime);
        bool NeedRepeat() const { return m_RepeatCount != 0; }
        float DelayTime() const { return m_DelayTime; }
        // Disables the entry and drops its callbacks; it leaves its heap or list later.
        void Cancel();
        static void Recycle2Cache(std::unique_ptr<TimeItem> item);

        int id() const { return m_ID; }
        bool isEnable() const { return m_IsEnable; }
        int heapIndex() const { return m_HeapIndex; }

        float sortScore() const override { return m_SortScore; }
        void sortScore(float score) { m_SortScore = score; }
        void heapIndex(int index) override { m_HeapIndex = index; }
        void OnCacheReset() override;
        bool cacheFlag() const override { return m_IsCache; }
        void cacheFlag(bool value) override { m_IsCache = value; }

    private:
        // The last id given out and the registered entries.
        class Registry : public TSingleton<Registry> {
        public:
            int s_NextID = 0;
            std::unordered_map<int, TimeItem*> s_TimeItemMap;
        };

        void Register();
        void Unregister();

        float m_DelayTime = 0;
        bool m_IsEnable = true;
        int m_RepeatCount = 0;
        float m_SortScore = 0;
        Run<int> m_Callback;
        Run<float> m_UpdateCallback;
        int m_CallbackTick = 0;
        int m_HeapIndex = 0;
        bool m_IsCache = false;
        int m_ID = -1;
    };

    Timer();

    int Post2Update(Run<float> updateCallback);
    int Post2Scale(Run<int> callback, float delay);
    // `repeat` firings (0 and 1 fire once; negative fires until cancelled).
    int Post2Scale(Run<int> callback, float delay, int repeat);
    int Post2Really(Run<int> callback, float delay);
    int Post2Really(Run<int> callback, float delay, int repeat);
    // Once, on real time, at a calendar time; a time a second or more in the past fires on the
    // next step.
    int Post2Really(Run<int> callback, const DateTime& toTime);

    // True when the id is registered (then it will not fire again).
    bool Cancel(int id);

    float currentScaleTime() const { return m_CurrentScaleTime; }
    float currentUnScaleTime() const { return m_CurrentUnScaleTime; }

    // Drops every pending timer without firing it.
    void ResetMgr();
    // Reads both clocks again.
    void StartMgr();
    // One frame step.
    void UpdateMgr(float deltaTime);
    void RequestWake();

    // Slots of the two heaps (for inspection).
    int unScaleHeapCapacity() const { return m_UnScaleTimeHeap.capacity(); }
    int scaleHeapCapacity() const { return m_ScaleTimeHeap.capacity(); }

    void OnSingletonInit() override;

protected:
    void Update() override;
    void OnApplicationQuit() override;

private:
    int PostToHeap(BinaryHeap<TimeItem>& heap, float clock, Run<int> callback, float delay,
                   int repeat);
    static void RunHeap(BinaryHeap<TimeItem>& heap, float clock);

    BinaryHeap<TimeItem> m_UnScaleTimeHeap;
    BinaryHeap<TimeItem> m_ScaleTimeHeap;
    std::vector<std::unique_ptr<TimeItem>> m_UpdateTimeList;
    float m_CurrentUnScaleTime = -1;
    float m_CurrentScaleTime = -1;
};

}  // namespace Vorn
