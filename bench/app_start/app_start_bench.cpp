// From an engine's start to the first frame that shows a dealt table, headless, through the real
// start-up scenes ("preloading", "loading", "game") and the packed bundles; the start-up's game-
// time waits pass on the fixed frame clock. Reports the frames it took and the process's peak
// resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_start.h"
#include "bridge/platform.h"
#include "data/defines/ui_names.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/singleton.h"
#include "native/desktop_native.h"
#include "shell/round/game_page.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 60;
constexpr int kMaxFrames = 60 * 20;

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A player who answered the experience question (after the once-only wipe of old versions'
// data), so the first start deals at once.
void StoreAnsweredExperienceQuestion(const std::filesystem::path& data) {
    engine::PreferenceStore store(data);
    store.SetInt("Player_playerAbility", 0);
    store.SetInt("14.0.0UpdateFlag", 1);
    store.Save();
}

// Frames until the page shows a dealt table and input is free.
int BootToDealtTable(const std::filesystem::path& data) {
    Vorn::Singletons::ResetAll();
    engine::render::SoftwareRenderer renderer(kWidth, kHeight);
    Ostra::DynamicAtlasMgr::S().SetRenderer(&renderer);
    engine::TestHostSettings settings;
    settings.persistentDataPath = data.string();
    settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
    int frames = 0;
    {
        engine::TestHost host(settings);
        engine::TweenManager::InstallFrameStage(host.engine());
        engine::NativeMessages::InstallFrameStage(host.engine());
        engine::Screen::SetSize(kWidth, kHeight);
        engine::InputSystem input(host.engine());
        engine::UiSystem ui(host.engine(), &renderer);
        const native::DesktopNative desktop({data, nullptr});
        Platform::isInited = false;
        spider_app::StartApp();
        spider_app::StartGame();
        host.SetFrameDelta(kFrame);
        while (frames < kMaxFrames) {
            host.Step(1);
            ++frames;
            if (GamePage::S() != nullptr &&
                UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) == 0) {
                break;
            }
        }
    }
    // After the engine's objects, which still reach the managers while they go.
    Vorn::Singletons::ResetAll();
    return frames;
}

void BM_StartToDealtTable(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("spider_app_start_bench_" + std::to_string(getpid()));
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StoreAnsweredExperienceQuestion(data);
        state.ResumeTiming();
        frames = BootToDealtTable(data);
    }
    std::filesystem::remove_all(data);
    state.counters["frames"] = frames;
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakResidentKiB());
}
BENCHMARK(BM_StartToDealtTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
