#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// The on-screen frame-rate counter along the lower left edge: a smoothed frame time and its
// rate. Shows only while the native test switch "Fps" is on.
class FPSDisplay final : public engine::Component {
public:
    float deltaTime = 0;
    engine::Ref<engine::Text> m_text;

    // "{rate} fps ({ms} ms)" for a smoothed frame time in seconds.
    static std::string Format(float deltaTime);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
};

// Counts the frames of every second of local time and hands the average rate since the process
// started to the game's statistics every sixth measured second.
class CalculateFPS final : public engine::Component {
public:
    // The overlay of the last second's rate and the average; off unless a developer sets it.
    bool drawOnGUI() const { return m_drawOnGUI; }
    void drawOnGUI(bool draw);
    engine::Ref<engine::Text> m_textOverlay;

    // "Fps: {last}\nAverage: {average}" and its colour: green above 50, red at 40 or less.
    static std::string OverlayText(long long lastFps, long long averageFps);
    static engine::Color OverlayColor(long long lastFps);

    // Where the average goes; installed at start-up.
    static std::function<void(long long averageFps)>& reportAverageFps();

    // Frames of the last measured second (60 at most), the seconds measured and their sum,
    // shared by every instance for the whole process.
    static long long lastFps() { return mLastFps; }
    static long long secondCount() { return mSecCount; }
    static void ResetCounters();

    static long long TickToMilliSec(long long tick) { return tick / 10000; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void CountFrame(long long nowMs);
    void RefreshOverlay();

    bool m_drawOnGUI = false;
    bool m_bApplicationPause = false;
    long long mFrameCount = 0;
    long long mLastFrameTime = 0;
    static inline long long mSecCount = 0;
    static inline long long mLastFps = 0;
    static inline long long mLastMintueFps = 0;
};
