/*
 * Times two uses of the dynamic atlas: filling it with many new keys and emptying it again, and
 * asking repeatedly for a key it already holds. Both start from an atlas made after a reset of the
 * singletons, so no keys carry over from an earlier run. The renderer is a local of each benchmark
 * while the atlas manager keeps only its address, so each ends by resetting the singletons before
 * the renderer goes.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/software_renderer.h"
#include "framework/atlas/dynamic_atlas.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/singleton.h"

namespace {

using engine::render::Image;
using engine::render::Texture;

constexpr int kCardWidth = 80;
constexpr int kCardHeight = 112;

// The reset comes first, or the renderer would be set on a manager that is about to be dropped.
// The returned reference is good only until the next ResetAll().
Ostra::DynamicAtlas& FreshAtlas(engine::render::Renderer& renderer) {
    Vorn::Singletons::ResetAll();
    Ostra::DynamicAtlasMgr::S().SetRenderer(&renderer);
    return Ostra::DynamicAtlasMgr::S().GetDynamicAtlas(Ostra::DynamicAtlasGroup::Size_1024);
}

// 1,000 card-sized textures requested under their own keys (about a dozen pages, each made
// and cleared on the way), then every key released with its cell cleared.
void BM_PackAndReleaseThousandCards(benchmark::State& state) {
    engine::render::SoftwareRenderer renderer(8, 8);
    // One source texture serves all keys, so it is the key that makes each request a new entry.
    const auto card = Texture::FromPixels(Image(kCardWidth, kCardHeight, {200, 30, 30, 255}));
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back("cards/card_" + std::to_string(i));
    }
    const Ostra::OnCallBackTexRect onRect = [](const std::shared_ptr<Texture>& texture,
                                               engine::Rect rect) {
        benchmark::DoNotOptimize(texture);
        benchmark::DoNotOptimize(rect);
    };
    for (auto _ : state) {
        // Keeps the reset and the making of the manager out of the measured time.
        state.PauseTiming();
        Ostra::DynamicAtlas& atlas = FreshAtlas(renderer);
        state.ResumeTiming();
        for (const auto& key : keys) {
            atlas.SetTexture(card.get(), key, onRect);
        }
        for (const auto& key : keys) {
            atlas.RemoveTexture(key, true);
        }
        state.counters["pages"] = static_cast<double>(atlas.pages().size());
    }
    Vorn::Singletons::ResetAll();
}
BENCHMARK(BM_PackAndReleaseThousandCards)->Unit(benchmark::kMillisecond);

// A request for a key already in the atlas: one lookup, one reference, one callback.
void BM_RequestExistingKey(benchmark::State& state) {
    engine::render::SoftwareRenderer renderer(8, 8);
    const auto card = Texture::FromPixels(Image(kCardWidth, kCardHeight, {200, 30, 30, 255}));
    Ostra::DynamicAtlas& atlas = FreshAtlas(renderer);
    const std::string key = "cards/back_0";
    // Fills the atlas with 200 other keys first, so the lookup is timed in a populated atlas.
    for (int i = 0; i < 200; ++i) {
        atlas.SetTexture(card.get(), "cards/other_" + std::to_string(i),
                         Ostra::OnCallBackTexRect{});
    }
    atlas.SetTexture(card.get(), key, Ostra::OnCallBackTexRect{});
    engine::Rect delivered;
    for (auto _ : state) {
        atlas.SetTexture(
            card.get(), key,
            [&delivered](const std::shared_ptr<Texture>&, engine::Rect rect) { delivered = rect; });
        benchmark::DoNotOptimize(delivered);
    }
    Vorn::Singletons::ResetAll();
}
BENCHMARK(BM_RequestExistingKey);

}  // namespace
