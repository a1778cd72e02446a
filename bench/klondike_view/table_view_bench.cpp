// The whole Klondike table on a 1080 x 1920 canvas with the packed theme art: 52 card views and
// every pile view over a dealt round, no animation running.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/table_view_stage.h"
#include "cards/data/data_mgr.h"
#include "engine/core/game_object.h"
#include "framework/singleton.h"
#include "klondike/round.h"
#include "klondike/view/solitaire_table_canvas.h"

namespace {

class TableScene {
public:
    TableScene() {
        using CardGame::Solitaire::Round;
        using CardGame::Solitaire::Table;
        table_ = CardGame::Solitaire::SolitaireTableCanvas::Create(stage_.canvas());
        round_ = std::make_unique<Round>(
            CardGame::Solitaire::GameMode::Draw1Card,
            Table::Deal(Table::RandomDeal(CardGame::Solitaire::EngineRandomRange)));
        round_->Start();
        table_->SetGameRound(round_.get());
        stage_.host().Step();
        table_->Reload(false);
        stage_.host().Step();
        hasArt_ = CardGame::DataMgr::S().GetUsingTableTheme() != nullptr;
    }

    ~TableScene() {
        table_->SetGameRound(nullptr);
        engine::Object::DestroyImmediate(table_->transform()->parent()->gameObject());
        round_.reset();
        Vorn::Singletons::ResetAll();
    }

    bool hasArt() const { return hasArt_; }
    TableViewBench::Stage& stage() { return stage_; }

private:
    TableViewBench::Stage stage_;
    std::unique_ptr<CardGame::Solitaire::Round> round_;
    CardGame::Solitaire::SolitaireTableCanvas* table_ = nullptr;
    bool hasArt_ = false;
};

// One frame of updates of every component and canvas (target: under 0.5 ms).
void BM_KlondikeTableFrameUpdate(benchmark::State& state) {
    TableViewBench::MeasureFrameUpdate<TableScene>(state);
}
BENCHMARK(BM_KlondikeTableFrameUpdate)->Unit(benchmark::kMicrosecond);

// The software back end's draw of the table.
void BM_KlondikeTableSoftwareDraw(benchmark::State& state) {
    TableViewBench::MeasureSoftwareDraw<TableScene>(state);
}
BENCHMARK(BM_KlondikeTableSoftwareDraw)->Unit(benchmark::kMillisecond);

}  // namespace
