/*
 * Measures the frame rate in two independent ways. FPSDisplay smooths the engine's frame time and
 * prints it each update. CalculateFPS counts frames until at least a second of local time has
 * passed, adds the capped rate to totals shared by the process, and regularly hands their average
 * to the installed reporter.
 */
#include "framework/debug/fps_meters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/native_queries.h"

namespace {

constexpr long long kMaxFps = 60;
constexpr long long kReportEverySeconds = 6;

long long LocalMilliseconds() {
    const auto now = engine::Time::LocalNow().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace

// ---- on-screen counter ----

std::string FPSDisplay::Format(float deltaTime) {
    // A frame time of 0.02 gives "50 fps (20.0 ms)"; zero or less is shown as an infinite rate
    // instead of dividing by it.
    const float rate = deltaTime > 0 ? 1 / deltaTime : std::numeric_limits<float>::infinity();
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps (%.1f ms)", static_cast<double>(rate),
                  static_cast<double>(deltaTime * 1000));
    return text;
}

void FPSDisplay::Start() {
    if (!Vorn::NativeQueries::IsTestOn("Fps")) {
        gameObject()->SetActive(false);
    }
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time. From 0 with steady frames of 0.02 it goes
    // 0.002, 0.0038 and so on, so the first readings show too high a rate.
    deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (engine::Text* text = m_text.get()) {
        text->SetText(Format(deltaTime));
    }
}

void FPSDisplay::Describe(engine::TypeBuilder& type) {
    type.Field("deltaTime", &FPSDisplay::deltaTime).Field("m_text", &FPSDisplay::m_text);
}

// ---- measurement ----

std::function<void(long long)>& CalculateFPS::reportAverageFps() {
    static std::function<void(long long)> report;
    return report;
}

// Clears only the shared totals; each instance keeps its frame count and the start of its current
// second.
void CalculateFPS::ResetCounters() {
    mSecCount = 0;
    mLastFps = 0;
    mLastMintueFps = 0;
}

void CalculateFPS::drawOnGUI(bool draw) {
    m_drawOnGUI = draw;
    RefreshOverlay();
}

std::string CalculateFPS::OverlayText(long long lastFps, long long averageFps) {
    return "Fps: " + std::to_string(lastFps) + "\nAverage: " + std::to_string(averageFps);
}

engine::Color CalculateFPS::OverlayColor(long long lastFps) {
    if (lastFps > 50) {
        return {0, 1, 0, 1};
    }
    // Leaves 41 to 50 yellow.
    return lastFps <= 40 ? engine::Color{1, 0, 0, 1} : engine::Color{1, 0.92f, 0.016f, 1};
}

void CalculateFPS::Update() {
    if (!m_bApplicationPause) {
        CountFrame(LocalMilliseconds());
    }
    // Refreshed during a pause as well, which is what hides the overlay then.
    RefreshOverlay();
}

// Shown once a second has been measured, while the app runs.
void CalculateFPS::RefreshOverlay() {
    engine::Text* overlay = m_textOverlay.get();
    if (overlay == nullptr) {
        return;
    }
    // Requiring a measured second also keeps the division below from dividing by zero.
    const bool shown = m_drawOnGUI && !m_bApplicationPause && mSecCount > 0;
    overlay->gameObject()->SetActive(shown);
    if (shown) {
        overlay->SetText(OverlayText(mLastFps, mLastMintueFps / mSecCount));
        overlay->SetColor(OverlayColor(mLastFps));
    }
}

void CalculateFPS::CountFrame(long long nowMs) {
    ++mFrameCount;
    // Zero means that no start time is set; this frame's time becomes it.
    if (mLastFrameTime == 0) {
        mLastFrameTime = nowMs;
    }
    const long long elapsed = nowMs - mLastFrameTime;
    if (elapsed < 1000) {
        return;
    }
    // The window may run past a second, so the count is divided by the real time: 50 frames in
    // 1250 ms give 40.
    const float perSecond = static_cast<float>(mFrameCount) / (static_cast<float>(elapsed) / 1000);
    mLastFps = std::min(static_cast<long long>(perSecond), kMaxFps);
    mFrameCount = 0;
    mLastFrameTime = nowMs;
    mLastMintueFps += mLastFps;
    ++mSecCount;
    // The sum and count are already updated here. The average is a whole number: a sum of 350 over
    // 6 seconds gives 58.
    if (mSecCount % kReportEverySeconds == 0 && reportAverageFps()) {
        reportAverageFps()(mLastMintueFps / mSecCount);
    }
}

// A resume starts its first second afresh.
void CalculateFPS::OnApplicationPause(bool paused) {
    m_bApplicationPause = paused;
    // Makes the next counted frame set a new start, so the time spent paused is not measured.
    mLastFrameTime = 0;
}

void CalculateFPS::Describe(engine::TypeBuilder& type) {
    type.Field("m_textOverlay", &CalculateFPS::m_textOverlay);
}
