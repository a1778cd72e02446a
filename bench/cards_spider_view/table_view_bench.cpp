// The whole Spider table on a 1080 x 1920 canvas with the packed theme art: 104 card views and
// every pile view over a fresh deal, no animation running.
#include <benchmark/benchmark.h>

#include "bench/table_view_stage.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "framework/singleton.h"

namespace {

class TableScene {
public:
    TableScene() {
        auto* background = engine::GameObject::Create("Background", stage_.canvas());
        auto* fill = background->AddComponent<engine::RectTransform>();
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({1, 1});
        if (const CardGame::TableTheme* theme = CardGame::DataMgr::S().GetUsingTableTheme()) {
            background_ = theme->tableBg.bgResource();
        }
        background->AddComponent<engine::Image>()->SetSprite(background_.get());
        table_ = CardGame::Spider::SpiderTableCanvas::Create(stage_.canvas());
        round_.InitByRandom(CardGame::Spider::GameMode::FourSuit);
        table_->SetGameRound(&round_);
        stage_.host().Step();
        table_->Reload();
        table_->ShowAll();
        stage_.host().Step();
    }

    // The table goes before the singletons its card images still use.
    ~TableScene() {
        table_->SetGameRound(nullptr);
        engine::Object::DestroyImmediate(stage_.canvas()->gameObject());
        Vorn::Singletons::ResetAll();
    }

    bool hasArt() const { return background_ != nullptr; }
    TableViewBench::Stage& stage() { return stage_; }

private:
    TableViewBench::Stage stage_;
    CardGame::Picture background_;
    CardGame::Spider::Round round_;
    CardGame::Spider::SpiderTableCanvas* table_ = nullptr;
};

// One frame of updates of every component and canvas (target: under 0.5 ms).
void BM_TableFrameUpdate(benchmark::State& state) {
    TableViewBench::MeasureFrameUpdate<TableScene>(state);
}
BENCHMARK(BM_TableFrameUpdate)->Unit(benchmark::kMicrosecond);

// The software back end's draw of the table.
void BM_TableSoftwareDraw(benchmark::State& state) {
    TableViewBench::MeasureSoftwareDraw<TableScene>(state);
}
BENCHMARK(BM_TableSoftwareDraw)->Unit(benchmark::kMillisecond);

}  // namespace
