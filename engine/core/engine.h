#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input_events.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"

namespace engine {

class Component;
class GameObject;

// Points of the frame where other engine areas plug in their work.
enum class FrameStage { Input, AfterLateUpdate, Render };

// Suggested orders inside FrameStage::AfterLateUpdate (lower runs first).
inline constexpr int kTweenStageOrder = 100;
inline constexpr int kWebStageOrder = 200;
inline constexpr int kNativeMessageStageOrder = 300;

struct EngineSettings {
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string version;
    // Defaults: the process's steady clock and the system wall clock.
    std::unique_ptr<RealClock> realClock;
    std::unique_ptr<WallClock> wallClock;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 320;
};

// The engine context: the scenes, the clocks, the screen, the random source and the frame loop.
// One exists at a time (Current()); the statics Time, Screen, Random, Application and
// SceneManager read it. A test makes a fresh one for each case. Destroying it destroys every
// object (OnDisable, OnDestroy).
//
// One frame (RunFrame), in this order:
//   1. clocks advance (frameCount, deltaTime capped at maximumDeltaTime, time, unscaled time);
//      scene loads requested asynchronously make progress
//   2. FrameStage::Input handlers (they drain input() and deliver pointer and key events)
//   3. Start for components not yet started, then Update
//   4. delayed calls (Invoke) that are due, then routines waiting for a frame, seconds or a
//      condition
//   5. LateUpdate
//   6. FrameStage::AfterLateUpdate handlers by order: tweens, web polling, native messages
//   7. routines waiting for the end of the frame
//   8. destruction of objects passed to Destroy; scene loads requested during the frame
//   9. FrameStage::Render handlers
// A hook, routine, delayed call or stage handler that throws is logged (type Exception, with the
// stack trace where it was caught) and the frame goes on.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use; throws std::logic_error when there is none.
    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame with this much real time passed since the last one.
    void RunFrame(double unscaledDelta);
    bool inFrame() const { return inFrame_; }
    bool inEndOfFrameStage() const { return endOfFrameStage_; }

    // A render stage that found this frame the same as the one shown before says so; the host's
    // real-time loop then waits for input instead of running frames at full rate. Cleared at the
    // start of every frame.
    void ReportFrameUnchanged() { frameUnchanged_ = true; }
    bool frameUnchanged() const { return frameUnchanged_; }
    // Real seconds from now until a routine's wait, a delayed call, a timed destruction or a
    // scene load is due: 0 when one needs the very next frame (a routine waiting a frame), and
    // infinity when nothing is scheduled. Routines waiting on a condition are not counted.
    double SecondsUntilDue() const;
    // For a component that keeps its own schedule (a timer heap): it needs a frame within this
    // many real seconds. Counted by SecondsUntilDue until the next frame starts.
    void RequestWake(double seconds) { wakeRequest_ = std::min(wakeRequest_, seconds); }

    // Registers a handler for a stage; returns a handle for RemoveFrameStage.
    int AddFrameStage(FrameStage stage, int order, std::string name, std::function<void()> run);
    void RemoveFrameStage(int handle);

    InputQueue& input() { return input_; }

    // Application events from the host, sent to every enabled-and-active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    RealClock& realClock() { return *realClock_; }
    WallClock& wallClock() { return *wallClock_; }

    // ---- state read by the statics and the core classes ----
    struct TimeState {
        double time = 0;
        double deltaTime = 0;
        double unscaledTime = 0;
        double unscaledDeltaTime = 0;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3;
        long long frameCount = 0;
        int targetFrameRate = -1;
    };
    struct ScreenState {
        int width = 0;
        int height = 0;
        float dpi = 0;
        ScreenOrientation orientation = ScreenOrientation::Portrait;
        DeviceOrientation deviceOrientation = DeviceOrientation::Portrait;
        bool autorotatePortrait = true;
        bool autorotatePortraitUpsideDown = true;
        bool autorotateLandscapeLeft = true;
        bool autorotateLandscapeRight = true;
        bool hasSafeArea = false;
        Rect safeArea;
        bool neverSleep = false;
    };
    struct ApplicationState {
        std::string persistentDataPath;
        std::string streamingAssetsPath;
        std::string version;
        bool focused = true;
        bool paused = false;
        bool quitRequested = false;
    };

    TimeState& time() { return time_; }
    ScreenState& screen() { return screen_; }
    ApplicationState& application() { return application_; }
    std::mt19937& random() { return random_; }

    Scene& activeScene() { return *activeScene_; }
    Scene& keptScene() { return *keptScene_; }
    void RegisterScene(std::string name, std::function<void()> builder);
    bool HasScene(std::string_view name) const;
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    void KeepAcrossLoads(GameObject& root);

    // Components whose OnEnable ran and OnDisable did not.
    void AddLive(Component& component);
    void RemoveLive(Component& component);

    void ScheduleDestroy(Object& object, float delay);

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(const Component& owner);

    void AddInvoke(Component& owner, std::string_view method, double delay, double repeatRate);
    void CancelInvokes(const Component& owner, std::string_view method, bool allMethods);
    bool HasInvoke(const Component& owner, std::string_view method, bool anyMethod) const;

    // Runs fn, logging an exception that leaves it; `where` names the caller in the trace.
    static void Guarded(const std::function<void()>& fn, std::string_view where);

private:
    struct Stage {
        int handle;
        FrameStage stage;
        int order;
        std::string name;
        std::function<void()> run;
    };
    struct PendingDestroy {
        double due;
        Ref<Object> object;
    };
    struct PendingInvoke {
        Ref<Component> owner;
        std::string method;
        double due;
        double repeatRate;  // <= 0: once
        bool cancelled = false;
    };

    void RunStages(FrameStage stage);
    void RunStarts();
    void RunUpdates(bool late);
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    void RunDestroys();
    void RunSceneLoads(bool activationPoint);
    void BuildScene(const std::string& name);
    void CompactLive();
    void DestroyAllObjects();
    template <class Fn>
    void ForEachLive(Fn&& fn);

    std::unique_ptr<RealClock> realClock_;
    std::unique_ptr<WallClock> wallClock_;
    TimeState time_;
    ScreenState screen_;
    ApplicationState application_;
    std::mt19937 random_;
    InputQueue input_;

    std::map<std::string, std::function<void()>, std::less<>> sceneBuilders_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> keptScene_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

    std::vector<Component*> live_;
    size_t liveHoles_ = 0;
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStart_;

    std::vector<std::shared_ptr<detail::RunningRoutine>> routines_;
    bool endOfFrameStage_ = false;
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<Stage> stages_;
    int nextStageHandle_ = 1;
    bool inFrame_ = false;
    bool frameUnchanged_ = false;
    double wakeRequest_ = std::numeric_limits<double>::infinity();
};

}  // namespace engine
