// The real game, headless, through the start-up scenes ("preloading", "loading", "game") and the
// packed bundles; the start-up's game-time waits pass on the fixed frame clock.
//   BM_StartToDealtTable: from an engine's start to the first frame that shows a dealt table,
//   with the frames it took and the process's peak resident memory.
//   BM_FrameOfPlay: then one frame of the game page with its bars and the table, the pointer
//   moving over the cards (update, layout and ray casts; no drawing). Target: 1 ms.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_start.h"
#include "bench/app_start/answered_player.h"
#include "bridge/platform.h"
#include "data/defines/ui_names.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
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

// A fresh data folder for one run, removed afterwards, of a player who answered the experience
// question.
class DataFolder {
public:
    DataFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("spider_app_start_bench_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        StoreAnsweredExperienceQuestion(path_);
    }
    ~DataFolder() { std::filesystem::remove_all(path_); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The game started headless and run until the page shows a dealt table and input is free.
class BootedGame {
public:
    // `draw`: the UI draws every frame into the software screen.
    BootedGame(const std::filesystem::path& data, bool draw) : renderer_(kWidth, kHeight) {
        spider_app::MapLargeBlocksApart();
        Vorn::Singletons::ResetAll();
        Ostra::DynamicAtlasMgr::S().SetRenderer(&renderer_);
        engine::TestHostSettings settings;
        settings.persistentDataPath = data.string();
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        world_.emplace(settings, draw ? &renderer_ : nullptr, data);
        Platform::isInited = false;
        spider_app::StartApp();
        spider_app::StartGame();
        host().SetFrameDelta(kFrame);
        while (frames_ < kMaxFrames && !Dealt()) {
            host().Step(1);
            ++frames_;
        }
    }
    ~BootedGame() {
        world_.reset();
        // After the engine's objects, which still reach the managers while they go.
        Vorn::Singletons::ResetAll();
        Ostra::DynamicAtlasMgr::S().SetRenderer(nullptr);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    static bool Dealt() {
        return GamePage::S() != nullptr &&
               UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) == 0;
    }

    engine::TestHost& host() { return world_->host; }
    int frames() const { return frames_; }

private:
    struct World {
        World(const engine::TestHostSettings& settings, engine::render::Renderer* renderer,
              const std::filesystem::path& data)
            : host(settings),
              input(host.engine()),
              ui(host.engine(), renderer),
              desktop({data, {}}) {
            engine::TweenManager::InstallFrameStage(host.engine());
            engine::NativeMessages::InstallFrameStage(host.engine());
            engine::Screen::SetSize(kWidth, kHeight);
        }
        engine::TestHost host;
        engine::InputSystem input;
        engine::UiSystem ui;
        native::DesktopNative desktop;
    };

    engine::render::SoftwareRenderer renderer_;
    std::optional<World> world_;
    int frames_ = 0;
};

void BM_StartToDealtTable(benchmark::State& state) {
    int frames = 0;
    std::optional<DataFolder> data;
    for (auto _ : state) {
        state.PauseTiming();
        data.reset();
        data.emplace();
        state.ResumeTiming();
        frames = BootedGame(data->path(), true).frames();
    }
    state.counters["frames"] = frames;
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakResidentKiB());
}
BENCHMARK(BM_StartToDealtTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FrameOfPlay(benchmark::State& state) {
    const DataFolder data;
    BootedGame game(data.path(), false);
    if (!BootedGame::Dealt()) {
        state.SkipWithError("the game did not reach a dealt table");
        return;
    }
    // Back and forth over the columns, below the top row of cards.
    float x = 10;
    float step = 7;
    for (auto _ : state) {
        game.host().PointerMove({x, kHeight * 0.7f});
        game.host().Step(1);
        x += step;
        if (x < 10 || x > kWidth - 10) {
            step = -step;
        }
    }
}
BENCHMARK(BM_FrameOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
