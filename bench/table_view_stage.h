#pragma once

// What the frame benchmarks of both tables share: a 1080 x 1920 canvas on the test host with the
// packed theme art and the game defines, and the two measured loops over a table scene.
#include <benchmark/benchmark.h>

#include <string>

#include "cards/data/data_mgr.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/framework/adapt/native_stand_in.h"

namespace TableViewBench {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class Stage {
public:
    Stage() : host_(ThemeArt()), renderer_(kWidth, kHeight), ui_(host_.engine(), nullptr) {
        engine::Screen::SetSize(kWidth, kHeight);
        PrefabLibrary::S().Add(
            CardGame::DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
        engine::GameObject::Create(GameDefines::kObjectName)->AddComponent<GameDefines>();
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        canvas_ = root->AddComponent<engine::RectTransform>();
        canvas_->SetSizeDelta({kWidth, kHeight});
        root->AddComponent<engine::Canvas>();
    }

    // The canvas the table goes under.
    engine::RectTransform* canvas() const { return canvas_; }
    engine::TestHost& host() { return host_; }
    engine::render::SoftwareRenderer& renderer() { return renderer_; }
    engine::UiSystem& ui() { return ui_; }

private:
    static engine::TestHostSettings ThemeArt() {
        engine::TestHostSettings settings;
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        return settings;
    }

    NativeStandIn native_;
    engine::TestHost host_;
    engine::render::SoftwareRenderer renderer_;
    engine::UiSystem ui_;
    engine::RectTransform* canvas_ = nullptr;
};

// One frame of updates of every component and canvas of a `Scene`, which offers `stage()` and
// `hasArt()`.
template <class Scene>
void MeasureFrameUpdate(benchmark::State& state) {
    Scene scene;
    if (!scene.hasArt()) {
        state.SkipWithError("the theme bundles are not packed");
    }
    for (auto _ : state) {
        scene.stage().host().Step();
        scene.stage().ui().UpdateCanvases();
    }
}

// The software back end's draw of a `Scene` (target: 16 ms), with the memory its resampled
// pictures take.
template <class Scene>
void MeasureSoftwareDraw(benchmark::State& state) {
    Scene scene;
    if (!scene.hasArt()) {
        state.SkipWithError("the theme bundles are not packed");
    }
    for (auto _ : state) {
        scene.stage().renderer().BeginFrame({0, 0, 0, 1});
        scene.stage().ui().DrawCanvases(scene.stage().renderer());
        benchmark::ClobberMemory();
    }
    state.counters["resample_cache_MiB"] =
        static_cast<double>(scene.stage().renderer().cachedBytes()) / (1 << 20);
}

}  // namespace TableViewBench
