// The static faces of the engine context: Time, Random, Screen and Application.
#include <algorithm>
#include <random>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Asks for the current engine at every call, so no reference to its state is kept here between
// calls.
Engine::TimeState& TimeOf() {
    return Engine::Current().time();
}

Engine::ScreenState& ScreenOf() {
    return Engine::Current().screen();
}

Engine::ApplicationState& AppOf() {
    return Engine::Current().application();
}

// The system's way to open addresses, one for the process like the window it belongs to.
std::function<void(const std::string&)>& UrlOpener() {
    // Built empty at first use and kept outside the Engine, so an opener can be set without asking
    // for the current engine.
    static std::function<void(const std::string&)> opener;
    return opener;
}

}  // namespace

// ---- Time ----

float Time::time() {
    return static_cast<float>(TimeOf().time);
}

float Time::deltaTime() {
    return static_cast<float>(TimeOf().deltaTime);
}

float Time::timeScale() {
    return TimeOf().timeScale;
}

void Time::SetTimeScale(float scale) {
    // The order of the arguments matters for NaN: the comparison with it is false, so std::max
    // returns its first argument, 0.
    TimeOf().timeScale = std::max(0.0f, scale);
}

float Time::unscaledTime() {
    return static_cast<float>(TimeOf().unscaledTime);
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(TimeOf().unscaledDeltaTime);
}

float Time::realtimeSinceStartup() {
    // Narrowing costs precision in long runs: past 131072 seconds, about 36 hours, neighbouring
    // floats are 1/64 second apart. Short intervals are better measured with the double version.
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

double Time::realtimeSinceStartupAsDouble() {
    return Engine::Current().realClock().Seconds();
}

long long Time::frameCount() {
    return TimeOf().frameCount;
}

int Time::targetFrameRate() {
    return TimeOf().targetFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    // Every value without a meaning as a rate becomes the one marker -1: 0 and -30 give -1, while
    // 60 stays 60.
    TimeOf().targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}

float Time::maximumDeltaTime() {
    return TimeOf().maximumDeltaTime;
}

std::chrono::system_clock::time_point Time::Now() {
    return Engine::Current().wallClock().Now();
}

std::chrono::seconds Time::UtcOffset() {
    WallClock& clock = Engine::Current().wallClock();
    // The offset belongs to an instant, since daylight saving can change it over the year.
    return clock.UtcOffset(clock.Now());
}

std::chrono::local_time<std::chrono::system_clock::duration> Time::LocalNow() {
    WallClock& clock = Engine::Current().wallClock();
    // One reading serves both the time and its offset, as two readings could fall on either side
    // of an offset change. With an offset of 3600 seconds, 23:30 UTC becomes 00:30 of the next
    // calendar day.
    const auto now = clock.Now();
    return std::chrono::local_time<std::chrono::system_clock::duration>(now.time_since_epoch() +
                                                                        clock.UtcOffset(now));
}

// ---- Random ----

void Random::InitState(unsigned int seed) {
    Engine::Current().random().seed(seed);
}

Random::State Random::state() {
    // Hands out a copy of the generator, so later draws leave it alone; passing it to the other
    // overload repeats the draws made since.
    return Engine::Current().random();
}

void Random::state(const State& saved) {
    Engine::Current().random() = saved;
}

int Random::Range(int min, int maxExclusive) {
    // An empty or reversed range gives min without drawing, so the random sequence does not
    // advance. It also keeps the distribution's bounds in order, and the subtraction below cannot
    // overflow. Range(5, 5) is 5; Range(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
    return pick(Engine::Current().random());
}

float Random::Range(float min, float max) {
    // Since value() can be exactly 1, max can be returned here, unlike in the integer overload.
    // Reversed bounds work too: Range(10, 0) with a value of 0.25 gives 7.5.
    return min + (max - min) * value();
}

float Random::value() {
    std::mt19937& source = Engine::Current().random();
    // Dividing by the generator's largest output makes both 0 and 1 possible. The division is done
    // in double because a float cannot hold all 32 bits of a draw.
    return static_cast<float>(static_cast<double>(source()) / static_cast<double>(source.max()));
}

// ---- Screen ----

int Screen::width() {
    return ScreenOf().width;
}

int Screen::height() {
    return ScreenOf().height;
}

float Screen::dpi() {
    return ScreenOf().dpi;
}

ScreenOrientation Screen::orientation() {
    return ScreenOf().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenOf().orientation = orientation;
}

bool Screen::autorotateToPortrait() {
    return ScreenOf().autorotatePortrait;
}

bool Screen::autorotateToPortraitUpsideDown() {
    return ScreenOf().autorotatePortraitUpsideDown;
}

bool Screen::autorotateToLandscapeLeft() {
    return ScreenOf().autorotateLandscapeLeft;
}

bool Screen::autorotateToLandscapeRight() {
    return ScreenOf().autorotateLandscapeRight;
}

void Screen::SetAutorotateToPortrait(bool allowed) {
    ScreenOf().autorotatePortrait = allowed;
}

void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) {
    ScreenOf().autorotatePortraitUpsideDown = allowed;
}

void Screen::SetAutorotateToLandscapeLeft(bool allowed) {
    ScreenOf().autorotateLandscapeLeft = allowed;
}

void Screen::SetAutorotateToLandscapeRight(bool allowed) {
    ScreenOf().autorotateLandscapeRight = allowed;
}

DeviceOrientation Screen::deviceOrientation() {
    return ScreenOf().deviceOrientation;
}

Rect Screen::safeArea() {
    const Engine::ScreenState& screen = ScreenOf();
    // A flag marks the area as set, so even an empty rectangle counts. Without it the result
    // follows the current size: 1080 by 1920 gives {0, 0, 1080, 1920}.
    if (screen.hasSafeArea) {
        return screen.safeArea;
    }
    return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

void Screen::SetSize(int width, int height) {
    // Each side is clamped by itself, so (-5, 600) is stored as 0 by 600. A safe area that was set
    // is not adjusted to the new size.
    ScreenOf().width = std::max(0, width);
    ScreenOf().height = std::max(0, height);
}

void Screen::SetDpi(float dpi) {
    ScreenOf().dpi = dpi;
}

void Screen::SetDeviceOrientation(DeviceOrientation orientation) {
    ScreenOf().deviceOrientation = orientation;
}

void Screen::SetSafeArea(Rect area) {
    ScreenOf().hasSafeArea = true;
    ScreenOf().safeArea = area;
}

void Screen::ClearSafeArea() {
    ScreenOf().hasSafeArea = false;
}

bool Screen::neverSleep() {
    return ScreenOf().neverSleep;
}

void Screen::SetNeverSleep(bool neverSleep) {
    ScreenOf().neverSleep = neverSleep;
}

// ---- Application ----

const std::string& Application::persistentDataPath() {
    return AppOf().persistentDataPath;
}

const std::string& Application::streamingAssetsPath() {
    return AppOf().streamingAssetsPath;
}

const std::string& Application::version() {
    return AppOf().version;
}

bool Application::isFocused() {
    return AppOf().focused;
}

bool Application::isPaused() {
    return AppOf().paused;
}

void Application::Quit() {
    // Only records the request: the call returns and the caller's code goes on.
    AppOf().quitRequested = true;
}

bool Application::quitRequested() {
    return AppOf().quitRequested;
}

void Application::OpenURL(const std::string& url) {
    // Calling an empty std::function throws std::bad_function_call, so a missing opener is caught
    // here and becomes a warning.
    if (!UrlOpener()) {
        Log::Warning("Application.OpenURL: nothing opens addresses here");
        return;
    }
    UrlOpener()(url);
}

void Application::SetURLOpener(std::function<void(const std::string&)> opener) {
    // Replaces the opener for the whole process; an empty function brings back the warning in
    // OpenURL.
    UrlOpener() = std::move(opener);
}

}  // namespace engine
