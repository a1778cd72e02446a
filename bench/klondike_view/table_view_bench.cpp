// The whole Klondike table on a 1080 x 1920 canvas with the packed theme art: 52 card views and
// every pile view over a dealt round, no animation running.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "framework/singleton.h"
#include "klondike/round.h"
#include "klondike/view/solitaire_table_canvas.h"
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
        using CardGame::Solitaire::Round;
        using CardGame::Solitaire::Table;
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
        table_ = CardGame::Solitaire::SolitaireTableCanvas::Create(rect);
        round_ = std::make_unique<Round>(
            CardGame::Solitaire::GameMode::Draw1Card,
            Table::Deal(Table::RandomDeal(CardGame::Solitaire::EngineRandomRange)));
        round_->Start();
        table_->SetGameRound(round_.get());
        host_.Step();
        table_->Reload(false);
        host_.Step();
        hasArt_ = CardGame::DataMgr::S().GetUsingTableTheme() != nullptr;
    }

    ~TableScene() {
        table_->SetGameRound(nullptr);
        engine::Object::DestroyImmediate(table_->transform()->parent()->gameObject());
        round_.reset();
        Vorn::Singletons::ResetAll();
    }

    bool hasArt() const { return hasArt_; }
    engine::TestHost& host() { return host_; }
    engine::render::SoftwareRenderer& renderer() { return renderer_; }
    engine::UiSystem& ui() { return ui_; }

private:
    NativeStandIn native_;
    engine::TestHost host_;
    engine::render::SoftwareRenderer renderer_;
    engine::UiSystem ui_;
    std::unique_ptr<CardGame::Solitaire::Round> round_;
    CardGame::Solitaire::SolitaireTableCanvas* table_ = nullptr;
    bool hasArt_ = false;
};

// One frame of updates of every component and canvas (target: under 0.5 ms).
void BM_KlondikeTableFrameUpdate(benchmark::State& state) {
    TableScene scene;
    if (!scene.hasArt()) {
        state.SkipWithError("the theme bundles are not packed");
    }
    for (auto _ : state) {
        scene.host().Step();
        scene.ui().UpdateCanvases();
    }
}
BENCHMARK(BM_KlondikeTableFrameUpdate)->Unit(benchmark::kMicrosecond);

// The software back end's draw of the table.
void BM_KlondikeTableSoftwareDraw(benchmark::State& state) {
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
BENCHMARK(BM_KlondikeTableSoftwareDraw)->Unit(benchmark::kMillisecond);

}  // namespace
