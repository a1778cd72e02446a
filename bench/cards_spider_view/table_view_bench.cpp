// The whole Spider table on a 1080 x 1920 canvas with the packed theme art: 104 card views and
// every pile view over a fresh deal, no animation running.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cards/data/data_mgr.h"
#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "framework/singleton.h"
#include "tests/framework/adapt/native_stand_in.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

engine::TestHostSettings ThemeArt() {
    engine::TestHostSettings settings;
    settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
    return settings;
}

class TableScene {
public:
    TableScene() : host_(ThemeArt()), renderer_(kWidth, kHeight), ui_(host_.engine(), nullptr) {
        engine::Screen::SetSize(kWidth, kHeight);
        PrefabLibrary::S().Add(
            CardGame::DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
        engine::GameObject::Create(GameDefines::kObjectName)->AddComponent<GameDefines>();
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        auto* rect = root->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({kWidth, kHeight});
        root->AddComponent<engine::Canvas>();
        auto* background = engine::GameObject::Create("Background", rect);
        auto* fill = background->AddComponent<engine::RectTransform>();
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({1, 1});
        if (const CardGame::TableTheme* theme = CardGame::DataMgr::S().GetUsingTableTheme()) {
            background_ = theme->tableBg.bgResource();
        }
        background->AddComponent<engine::Image>()->SetSprite(background_.get());
        table_ = CardGame::Spider::SpiderTableCanvas::Create(rect);
        round_.InitByRandom(CardGame::Spider::GameMode::FourSuit);
        table_->SetGameRound(&round_);
        host_.Step();
        table_->Reload();
        table_->ShowAll();
        host_.Step();
    }

    ~TableScene() { Vorn::Singletons::ResetAll(); }

    bool hasArt() const { return background_ != nullptr; }
    engine::TestHost& host() { return host_; }
    engine::render::SoftwareRenderer& renderer() { return renderer_; }
    engine::UiSystem& ui() { return ui_; }

private:
    NativeStandIn native_;
    engine::TestHost host_;
    engine::render::SoftwareRenderer renderer_;
    engine::UiSystem ui_;
    CardGame::Picture background_;
    CardGame::Spider::Round round_;
    CardGame::Spider::SpiderTableCanvas* table_ = nullptr;
};

// One frame of updates of every component and canvas (target: under 0.5 ms).
void BM_TableFrameUpdate(benchmark::State& state) {
    TableScene scene;
    if (!scene.hasArt()) {
        state.SkipWithError("the theme bundles are not packed");
    }
    for (auto _ : state) {
        scene.host().Step();
        scene.ui().UpdateCanvases();
    }
}
BENCHMARK(BM_TableFrameUpdate)->Unit(benchmark::kMicrosecond);

// The software back end's draw of the table.
void BM_TableSoftwareDraw(benchmark::State& state) {
    TableScene scene;
    if (!scene.hasArt()) {
        state.SkipWithError("the theme bundles are not packed");
    }
    for (auto _ : state) {
        scene.renderer().BeginFrame({0, 0, 0, 1});
        scene.ui().DrawCanvases(scene.renderer());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TableSoftwareDraw)->Unit(benchmark::kMillisecond);

}  // namespace
