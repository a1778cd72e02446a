// A table at rest as the game shows it: a full-screen background, ten columns of cards, a few
// texts, and the default table effect (falling dots over the whole table) moving every frame.
//   BM_RestingTableFrame: one frame of it at 1080x1920 on the software renderer, update, layout,
//   draw and present; Arg 0 draws the whole frame, Arg 1 only the regions that changed (as a
//   window does). Target: at most 1 ms of main-thread CPU a frame.
//   BM_RestingTableWindow: the same scene in a 540x960 window for 10 s in real time through the
//   main loop, Arg 0 on the software back end, Arg 1 on OpenGL: the process's and the main
//   thread's CPU as a share of a core, and the resident memory. Skipped without a display.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/host/host.h"
#include "engine/host/test_host.h"
#include "engine/json/json.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// The default effect's settings, in canvas units of a 1080x1920 table.
constexpr const char* kSnowfall = R"({
  "duration": 10, "looping": true, "playOnAwake": true,
  "shape": {"type": "box", "scale": [2200, 2400, 1]},
  "startLifetime": [12, 18], "startSpeed": [-110, -55], "startSize": [10, 26],
  "startColor": [1, 1, 1, 0.85], "maxParticles": 200,
  "emission": {"rateOverTime": 8, "bursts": [{"time": 0, "count": 60}]},
  "colorOverLifetime": {"colors": [[0, 1, 1, 1]], "alphas": [[0, 0], [0.1, 1], [0.8, 1], [1, 0]]},
  "forceOverLifetime": {"x": {"curve": {"keys": [[0, 0], [0.25, 8], [0.5, 0], [0.75, -8], [1, 0]],
                                        "tangents": "smooth"}, "multiplier": 1}}})";

// Fills an opaque image with a vertical blend: the first row is `from`, the last is `to`, and the
// alpha of both is ignored. The height must be at least 2, because the blend divides by height -
// 1.
render::Image Gradient(int width, int height, render::Rgba8 from, render::Rgba8 to) {
    render::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        // The bytes are promoted to int, so b - a may be negative and the blend can darken. From
        // 10 to 5 at t = 0.5 gives 7.5, which the cast cuts to 7.
        const auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * t);
        };
        for (int x = 0; x < width; ++x) {
            image.SetPixel(x, y, {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 255});
        }
    }
    return image;
}

// The scene on a canvas scaled to the screen from 1080x1920 canvas units.
class RestingTable {
public:
    RestingTable() {
        // A quarter of the table's width and height, so the picture is stretched fourfold each way
        // over the 1080 x 1920 rectangle below.
        background_ = Sprite::Create(render::Texture::FromPixels(
            Gradient(270, 480, {10, 90, 50, 255}, {5, 50, 30, 255}), "table"));
        card_ = Sprite::Create(
            render::Texture::FromPixels(
                Gradient(108, 167, {250, 250, 245, 255}, {225, 225, 220, 255}), "card"),
            {}, {0.5f, 0.5f}, {8, 8, 8, 8});
        dot_ = Sprite::Create(
            render::Texture::FromPixels(render::Image(16, 16, {255, 255, 255, 200}), "dot"));
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        // Lets one layout serve both benchmarks: in the 540 x 960 window a canvas unit is half a
        // pixel, so a card of 100 units is 50 pixels wide.
        root->AddComponent<CanvasScaler>()->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        GameObject* table = Child("Table", root, {0, 0}, {1080, 1920});
        table->AddComponent<Image>()->SetSprite(background_.get());
        for (int column = 0; column < 10; ++column) {
            for (int row = 0; row < 6; ++row) {
                // Columns are 108 apart and centred, from -486 to 486, which leaves 8 units
                // between cards. Rows step down by 40 from 700 to 500, so each card covers all but
                // the top 40 units of the one before it.
                GameObject* card =
                    Child("Card", table, {-486.0f + column * 108, 700.0f - row * 40}, {100, 155});
                auto* image = card->AddComponent<Image>();
                image->SetSprite(card_.get());
                image->SetType(ImageType::Sliced);
            }
        }
        // Six labels in a row near the bottom edge, 160 apart from -400 to 400, reading "Score
        // 500" to "Score 535".
        for (int i = 0; i < 6; ++i) {
            GameObject* label = Child("Label", table, {-400.0f + i * 160, -880}, {150, 60});
            auto* text = label->AddComponent<Text>();
            text->SetText("Score " + std::to_string(500 + i * 7));
            text->SetFontSize(30);
        }
        // Added as the table's last child, after the cards and labels, so that the dots are drawn
        // over them.
        GameObject* effect = Child("TableEffect", table, {0, 0}, {0, 0});
        auto* system = effect->AddComponent<ParticleSystem>();
        ParticleSettings::FromJson(*json::Parse(kSnowfall), "snowfall", system->settings);
        // A fixed seed makes the dots follow the same random sequence in each run, which keeps the
        // redrawn area comparable between runs.
        system->SetRandomSeed(7);
        auto* dots = effect->AddComponent<ParticleSystemRenderer>();
        dots->sprite = dot_.get();
    }

private:
    // Makes an object under `parent` with its RectTransform already in place, before the caller
    // adds an image, text or effect to it. Position and size are in canvas units.
    static GameObject* Child(const std::string& name, GameObject* parent, Vector2 position,
                             Vector2 size) {
        GameObject* object = GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return object;
    }

    // The images and the particle renderer are handed raw pointers to these sprites, so the
    // RestingTable must stay alive for as long as frames of its scene are drawn.
    std::unique_ptr<Sprite> background_;
    std::unique_ptr<Sprite> card_;
    std::unique_ptr<Sprite> dot_;
};

// The UI system is given the renderer here, so a single host.Step() takes the scene from update to
// present and is all that the timed loop has to call.
void BM_RestingTableFrame(benchmark::State& state) {
    constexpr int kWidth = 1080;
    constexpr int kHeight = 1920;
    TestHost host;
    render::SoftwareRenderer renderer(kWidth, kHeight);
    UiSystem ui(host.engine(), &renderer);
    ui.SetPresentOnlyChanges(state.range(0) == 1);
    Screen::SetSize(kWidth, kHeight);
    const RestingTable table;
    // Past the burst's fade-in, as a player sees the table.
    host.Step(120);
    double regions = 0;
    double area = 0;
    for (auto _ : state) {
        host.Step();
        // The regions are those of the step just taken, so they are read once after each step and
        // summed over the run.
        regions += static_cast<double>(ui.redrawnRegions().size());
        for (const render::PixelRect& region : ui.redrawnRegions()) {
            area += static_cast<double>(region.width) * region.height;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    // Both counters are averages per frame, so they do not grow with the number of iterations the
    // library chooses. A mean of 207,360 redrawn pixels, for example, is 10 percent of the
    // 2,073,600 on the screen.
    state.counters["regions"] = regions / frames;
    state.counters["redrawn_percent"] = 100 * area / frames / (kWidth * kHeight);
}
BENCHMARK(BM_RestingTableFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Returns user plus system time in seconds. RUSAGE_SELF covers all threads of the process,
// RUSAGE_THREAD only the calling one. User time of 1 s and 250,000 us with system time of 50,000
// us gives 1.3.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// A window that no one touches.
class QuietPlatform final : public Platform {
public:
    void PumpEvents(Engine&) override {}
    // Sleeps for the whole time asked, as no event can end the wait early. The sleep uses almost
    // no CPU, so idle time between frames stays out of the measured share.
    void WaitForEvent(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

void BM_RestingTableWindow(benchmark::State& state) {
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    constexpr double kSeconds = 10;
    const auto backEnd =
        state.range(0) == 0 ? render::WindowBackEnd::Software : render::WindowBackEnd::OpenGL;
    for (auto _ : state) {
        render::Window window =
            render::OpenWindow(backEnd, {"Resting table", kWidth, kHeight, true});
        // No renderer means the window could not be opened. SkipWithError does not leave the loop
        // by itself, so the break is needed.
        if (window.renderer == nullptr) {
            state.SkipWithError("no display (run it under xvfb-run)");
            break;
        }
        // Declared outside the inner block because the probe fills them while the host runs and
        // the counters read them after the host is gone.
        double cpu = 0;
        double main = 0;
        double wall = 0;
        long long frames = 0;
        {
            // The block ends the table, the UI system and the host before the window, whose
            // renderer the UI system points to.
            EngineSettings settings;
            settings.screenWidth = kWidth;
            settings.screenHeight = kHeight;
            Host host(std::move(settings));
            UiSystem ui(host.engine(), window.renderer.get());
            ui.SetPresentOnlyChanges(true);
            Screen::SetSize(kWidth, kHeight);
            const RestingTable table;
            QuietPlatform platform;
            double start = 0;
            double cpuStart = 0;
            double mainStart = 0;
            long long frameStart = 0;
            // Runs once a frame inside the main loop. It has to be on the main thread, since
            // RUSAGE_THREAD counts whichever thread calls it.
            host.engine().AddFrameStage(FrameStage::AfterLateUpdate, 1000, "probe", [&] {
                const double now = Time::realtimeSinceStartupAsDouble();
                // A start of 0 means that measuring has not begun. The first 2 s are left out, so
                // start-up work does not count towards the share.
                if (start == 0 && now >= 2) {
                    start = now;
                    cpuStart = CpuSeconds(RUSAGE_SELF);
                    mainStart = CpuSeconds(RUSAGE_THREAD);
                    frameStart = Time::frameCount();
                } else if (start > 0 && now >= start + kSeconds) {
                    // The frame that ends the run seldom falls on exactly 10 s, so the real span
                    // is kept and used as the divisor. A start at 2.01 s ends on the first frame
                    // at or after 12.01 s.
                    wall = now - start;
                    cpu = CpuSeconds(RUSAGE_SELF) - cpuStart;
                    main = CpuSeconds(RUSAGE_THREAD) - mainStart;
                    frames = Time::frameCount() - frameStart;
                    Application::Quit();
                }
            });
            // Blocks until the probe calls Application::Quit(), so the locals it captured by
            // reference outlive its calls.
            host.Run(&platform, 0);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // A share of one core: 0.5 s of CPU over 10 s is 5 percent. The process figure can pass
        // 100 when several threads are busy.
        state.counters["cpu_percent"] = 100 * cpu / wall;
        state.counters["main_thread_cpu_percent"] = 100 * main / wall;
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
        // ru_maxrss is the highest resident size since the process began, in KiB on Linux, so it
        // also covers benchmarks run earlier in the same process.
        state.counters["peak_rss_KiB"] = static_cast<double>(usage.ru_maxrss);
    }
}
// One iteration is enough, as each lasts about 12 s: 2 s of warm-up and 10 s of measuring.
BENCHMARK(BM_RestingTableWindow)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
