// The real game in a window (under a virtual X server when there is no display), in real time
// through its main loop: the time to the window and to the first frame that shows a dealt table,
// peak memory then with the OpenGL driver's share apart (its libraries, the heap its context
// took, and its copies of the textures), and the cost of the window over 10 s on that table.
//   Arg 0: a first launch (fresh data, times from the process's start), as a session shows it:
//   the table's theme effect moves.
//   Arg 1: the second launch (the round saved by the first resumes), with the theme effect taken
//   off and, once the spin button has come up, its attention pulse held, so that nothing moves
//   (target: at most 1% of a core).
//   Arg 2: as Arg 1 but the spin button's pulse plays as a player sees it (2.5 s every 8.5 s).
//   Second arg: the window's back end, 0 software (the default), 1 OpenGL.
// rss_5s_KiB is the whole process's resident memory 5 s after the session started (run one
// session a process for it, in the order listed: a later session's figure in the same process
// holds what the earlier ones left).
// Skipped without a display.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/app_start.h"
#include "app/sdl_platform.h"
#include "bench/app_start/answered_player.h"
#include "bridge/platform.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/ui_names.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/singleton.h"
#include "native/desktop_native.h"
#include "progression/rewards/reward_entry_button.h"
#include "shell/game/game_mgr.h"
#include "shell/round/game_page.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kIdleSeconds = 10;
constexpr double kBootLimitSeconds = 30;

// Seconds since this process started (to the kernel's clock tick).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22, counted after the command name's closing parenthesis (field 2).
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 -
           static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Peak resident memory, and the resident memory of the mapped OpenGL driver libraries, in KiB.
struct Memory {
    long peakKiB = 0;
    long glLibrariesKiB = 0;
};

Memory ReadMemory() {
    Memory memory;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    memory.peakKiB = usage.ru_maxrss;
    std::ifstream maps("/proc/self/smaps");
    bool gl = false;
    for (std::string line; std::getline(maps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' ')) {
            gl = line.find("dri") != std::string::npos || line.find("libGL") != std::string::npos ||
                 line.find("LLVM") != std::string::npos ||
                 line.find("gallium") != std::string::npos ||
                 line.find("glapi") != std::string::npos;
        } else if (gl && line.rfind("Rss:", 0) == 0) {
            memory.glLibrariesKiB += std::stol(line.substr(4));
        }
    }
    return memory;
}

// The whole process's resident memory now, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Bytes the heap hands out now, mapped blocks included.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

bool Dealt() {
    return GamePage::S() != nullptr &&
           UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) == 0;
}

// Stops the reward buttons' attention loop on the game page: no pulse, none scheduled.
void HoldAttentionPulses() {
    if (GamePage::S() == nullptr) {
        return;
    }
    for (RewardEntryButton* button :
         GamePage::S()->GetComponentsInChildren<RewardEntryButton>(true)) {
        button->StopAnimation();
        button->CancelInvoke();
    }
}

void TakeOffTableEffect() {
    GameMgr* game = GameMgr::S();
    CardGame::Spider::SpiderTableCanvas* table =
        game != nullptr ? game->playingTableUI.get() : nullptr;
    engine::Transform* effect =
        table != nullptr ? table->transform()->Find("TableEffect") : nullptr;
    while (effect != nullptr && effect->childCount() > 0) {
        engine::Object::DestroyImmediate(effect->GetChild(0)->gameObject());
    }
}

void BM_WindowedSession(benchmark::State& state) {
    const bool second = state.range(0) >= 1;
    const bool holdPulses = state.range(0) == 1;
    // The same folder in each process, so that each session may run in its own process.
    const auto data = std::filesystem::temp_directory_path() /
                      ("spider_windowed_bench_" + std::to_string(getuid()));
    static bool firstInProcess = true;
    for (auto _ : state) {
        const double sessionStart = firstInProcess ? 0 : SecondsSinceProcessStart();
        firstInProcess = false;
        if (!second) {
            std::filesystem::remove_all(data);
        }
        std::filesystem::create_directories(data);
        if (!second) {
            StoreAnsweredExperienceQuestion(data);
        }
        Vorn::Singletons::ResetAll();
        double windowShown = 0;
        double startup = 0;
        Memory memory;
        std::size_t glContextHeap = 0;
        std::size_t glTextureBytes = 0;
        double idleCpu = 0;
        double idleMainCpu = 0;
        double idleWall = 0;
        long long idleFrames = 0;
        long rss5s = 0;
        {
            spider_app::MapLargeBlocksApart();
            spider_app::SdlPlatform platform;
            const std::size_t heapBeforeWindow = HeapInUse();
            engine::render::Window opened = engine::render::OpenWindow(
                state.range(1) == 0 ? engine::render::WindowBackEnd::Software
                                    : engine::render::WindowBackEnd::OpenGL,
                {"Spider", kWidth, kHeight, true});
            glContextHeap = HeapInUse() - std::min(HeapInUse(), heapBeforeWindow);
            if (opened.renderer == nullptr) {
                state.SkipWithError("no display (run it under xvfb-run)");
                break;
            }
            engine::render::Renderer* window = opened.renderer.get();
            const auto* gl = dynamic_cast<const engine::render::SdlRenderer*>(window);
            // As the game does: the table's colour at once, while it starts behind it.
            window->BeginFrame({0.04f, 0.3f, 0.17f, 1});
            window->Present();
            windowShown = SecondsSinceProcessStart() - sessionStart;
            Ostra::DynamicAtlasMgr::S().SetRenderer(window);
            engine::EngineSettings settings;
            settings.persistentDataPath = data.string();
            settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
            settings.screenWidth = kWidth;
            settings.screenHeight = kHeight;
            engine::Host host(std::move(settings));
            engine::TweenManager::InstallFrameStage(host.engine());
            engine::NativeMessages::InstallFrameStage(host.engine());
            platform.Attach(opened.window);
            engine::InputSystem input(host.engine());
            engine::UiSystem ui(host.engine(), window);
            ui.SetPresentOnlyChanges(true);
            const native::DesktopNative desktop({data, nullptr, false});
            Platform::isInited = false;
            spider_app::StartApp();
            spider_app::StartGame();

            // Real time until the page shows a dealt table.
            using Clock = std::chrono::steady_clock;
            Clock::time_point last = Clock::now();
            const Clock::time_point limit =
                last + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(kBootLimitSeconds));
            while (!Dealt() && Clock::now() < limit) {
                if (rss5s == 0 && SecondsSinceProcessStart() - sessionStart >= 5) {
                    rss5s = ResidentKiB();
                }
                platform.PumpEvents(host.engine());
                const Clock::time_point now = Clock::now();
                host.Step(std::chrono::duration<double>(now - last).count());
                last = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!Dealt()) {
                state.SkipWithError("the game did not reach a dealt table");
                break;
            }
            startup = SecondsSinceProcessStart() - sessionStart;
            memory = ReadMemory();
            glTextureBytes = gl != nullptr ? gl->textureBytes() : 0;
            if (second) {
                TakeOffTableEffect();
            }

            // The main loop as the game runs it, for 10 s after it settles.
            double cpuStart = 0;
            double mainStart = 0;
            double wallStart = 0;
            long long frameStart = 0;
            // The game page's spin button comes up 3 s after the page.
            const double settle = engine::Time::realtimeSinceStartupAsDouble() + (second ? 4 : 1);
            host.engine().AddFrameStage(
                engine::FrameStage::AfterLateUpdate, 1000, "idle probe", [&] {
                    const double now = engine::Time::realtimeSinceStartupAsDouble();
                    if (rss5s == 0 && SecondsSinceProcessStart() - sessionStart >= 5) {
                        rss5s = ResidentKiB();
                    }
                    if (wallStart == 0 && now >= settle) {
                        if (holdPulses) {
                            HoldAttentionPulses();
                        }
                        wallStart = now;
                        cpuStart = CpuSeconds(RUSAGE_SELF);
                        mainStart = CpuSeconds(RUSAGE_THREAD);
                        frameStart = engine::Time::frameCount();
                    } else if (wallStart > 0 && now >= wallStart + kIdleSeconds) {
                        idleWall = now - wallStart;
                        idleCpu = CpuSeconds(RUSAGE_SELF) - cpuStart;
                        idleMainCpu = CpuSeconds(RUSAGE_THREAD) - mainStart;
                        idleFrames = engine::Time::frameCount() - frameStart;
                        engine::Application::Quit();
                    }
                });
            host.Run(&platform, 0);
            Ostra::DynamicAtlasMgr::S().SetRenderer(nullptr);
        }
        Vorn::Singletons::ResetAll();
        state.counters["window_s"] = windowShown;
        state.counters["dealt_table_s"] = startup;
        state.counters["peak_rss_KiB"] = static_cast<double>(memory.peakKiB);
        state.counters["rss_5s_KiB"] = static_cast<double>(rss5s);
        state.counters["gl_libraries_KiB"] = static_cast<double>(memory.glLibrariesKiB);
        // The driver's heap: what its context took, and its copies of the textures.
        const double glHeapKiB = static_cast<double>(glContextHeap + glTextureBytes) / 1024;
        state.counters["gl_heap_KiB"] = glHeapKiB;
        // Target: at most half of Aisleriot's 106 MB.
        state.counters["without_gl_KiB"] =
            static_cast<double>(memory.peakKiB - memory.glLibrariesKiB) - glHeapKiB;
        if (idleWall > 0) {
            state.counters["cpu_percent"] = 100 * idleCpu / idleWall;
            state.counters["main_thread_cpu_percent"] = 100 * idleMainCpu / idleWall;
            state.counters["frames_per_s"] = static_cast<double>(idleFrames) / idleWall;
        }
    }
    // A first launch makes the folder afresh; the later launches of the same back end resume it.
    if (state.range(0) == 2 || (state.range(0) == 1 && state.range(1) == 1)) {
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_WindowedSession)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
