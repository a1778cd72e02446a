// The whole Spider table on a 1080 x 1920 canvas: 104 card views and every pile view over a
// fresh deal, no animation running.
#include <benchmark/benchmark.h>

#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "framework/singleton.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class TableScene {
public:
    TableScene() : renderer_(kWidth, kHeight), ui_(host_.engine(), nullptr) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        table_ = CardGame::Spider::SpiderTableCanvas::Create(root->transform());
        round_.InitByRandom(CardGame::Spider::GameMode::FourSuit);
        table_->SetGameRound(&round_);
        host_.Step();
        table_->Reload();
        host_.Step();
    }

    ~TableScene() { Vorn::Singletons::ResetAll(); }

    engine::TestHost& host() { return host_; }
    engine::render::SoftwareRenderer& renderer() { return renderer_; }
    engine::UiSystem& ui() { return ui_; }

private:
    engine::TestHost host_;
    engine::render::SoftwareRenderer renderer_;
    engine::UiSystem ui_;
    CardGame::Spider::Round round_;
    CardGame::Spider::SpiderTableCanvas* table_ = nullptr;
};

// One frame of updates of every component and canvas (target: under 0.5 ms).
void BM_TableFrameUpdate(benchmark::State& state) {
    TableScene scene;
    for (auto _ : state) {
        scene.host().Step();
        scene.ui().UpdateCanvases();
    }
}
BENCHMARK(BM_TableFrameUpdate)->Unit(benchmark::kMicrosecond);

// The software back end's draw of the table.
void BM_TableSoftwareDraw(benchmark::State& state) {
    TableScene scene;
    for (auto _ : state) {
        scene.renderer().BeginFrame({0, 0, 0, 1});
        scene.ui().DrawCanvases(scene.renderer());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TableSoftwareDraw)->Unit(benchmark::kMillisecond);

}  // namespace
