/*
 * Times the software renderer on a 1080 x 1920 screen, once for drawing a full frame of cards and
 * text and once for saving a drawn frame as PNG. The card texture, quads and glyph runs are built
 * before the timed loops, so only the renderer's work is measured. Quads go to the renderer in
 * layout order, column by column from the top, so that each card overlaps the one before it in its
 * column.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/software_renderer.h"
#include "engine/render/utf8.h"

namespace engine::render {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kCardWidth = 100;
constexpr float kCardHeight = 140;

// A card face: white with a border and a coloured corner, at twice the drawn size.
std::shared_ptr<Texture> CardTexture() {
    Image image(200, 280, {250, 250, 245, 255});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The border is tested first and wins where the two overlap: pixel (2, 2) is dark, and
            // the red corner shows from (4, 4) to (49, 69). Drawn at half size, the 4-pixel border
            // comes out 2 pixels wide.
            if (x < 4 || y < 4 || x >= image.width() - 4 || y >= image.height() - 4) {
                image.SetPixel(x, y, {40, 40, 40, 255});
            } else if (x < 50 && y < 70) {
                image.SetPixel(x, y, {200, 20, 30, 255});
            }
        }
    }
    return Texture::FromPixels(std::move(image));
}

// Ten columns of 30 overlapping cards; every seventh is turned a little and every eleventh is
// half-way through a flip.
std::vector<ImageQuad> CardLayout() {
    std::vector<ImageQuad> cards;
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 30; ++row) {
            const int i = column * 30 + row;
            // The layout stays on the screen: column 9 spans x 969 to 1069, and row 29 spans y
            // 1605 to 1745.
            const float x = 6 + column * 107.0f;
            const float y = 300 + row * 45.0f;
            RectF rect{x, y, kCardWidth, kCardHeight};
            Corners corners = CornersOf(rect);
            // Turning takes precedence, so cards 0, 77, 154 and 231, multiples of both 7 and 11,
            // are turned and not flipped. That gives 43 turned and 24 half-flipped cards of 300.
            if (i % 7 == 0) {
                const float angle = 0.2f;
                const PointF centre{x + kCardWidth / 2, y + kCardHeight / 2};
                for (PointF& p : corners) {
                    // Both offsets are taken before p is overwritten, as each new coordinate needs
                    // the old x and y. For the top left corner, (-50, -70) from the centre becomes
                    // about (-35.1, -78.5).
                    const float dx = p.x - centre.x;
                    const float dy = p.y - centre.y;
                    p = {centre.x + dx * std::cos(angle) - dy * std::sin(angle),
                         centre.y + dx * std::sin(angle) + dy * std::cos(angle)};
                }
            } else if (i % 11 == 0) {
                // Half the width, moved in by a quarter, keeps the card's centre: in column 0 it
                // spans x 31 to 81 instead of 6 to 106.
                corners = CornersOf({x + kCardWidth / 4, y, kCardWidth / 2, kCardHeight});
            }
            cards.push_back({corners, {0, 0, 1, 1}, {1, 1, 1, 1}, 1});
        }
    }
    return cards;
}

std::vector<std::vector<PlacedGlyph>> TextRuns(Font& font) {
    std::vector<std::vector<PlacedGlyph>> runs;
    for (int i = 0; i < 50; ++i) {
        // The numbers run from 1000 to 2813, so each text has 16 characters and the 50 runs hold
        // 800 glyphs.
        const std::u32string text = DecodeUtf8("Score " + std::to_string(1000 + i * 37) + " Moves");
        std::vector<PlacedGlyph> run;
        float pen = 20 + (i % 3) * 350.0f;
        const float baseline = 60 + (i / 3) * 110.0f;
        for (char32_t c : text) {
            run.push_back({c, {pen, baseline}});
            // Each glyph starts where the advance of the one before it ends, so the run is fully
            // placed before timing.
            pen += font.GetGlyph(c).metrics.advance;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

void BM_SoftwareFrame(benchmark::State& state) {
    SoftwareRenderer renderer(kWidth, kHeight);
    FontLibrary fonts;
    Font* font = fonts.Get("DejaVuSans", 32);
    const auto card = CardTexture();
    const auto cards = CardLayout();
    const auto runs = TextRuns(*font);
    for (auto _ : state) {
        renderer.BeginFrame({0.05f, 0.35f, 0.15f, 1});
        for (const ImageQuad& quad : cards) {
            renderer.DrawQuad(card.get(), quad);
        }
        for (const auto& run : runs) {
            renderer.DrawGlyphRun(font, run, {1, 1, 1, 1});
        }
        benchmark::DoNotOptimize(renderer.screen().data());
    }
    state.counters["quads"] = static_cast<double>(cards.size());
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrameToPng(benchmark::State& state) {
    SoftwareRenderer renderer(kWidth, kHeight);
    // The frame is drawn once, outside the loop, so that only the saving is timed.
    renderer.BeginFrame({0.05f, 0.35f, 0.15f, 1});
    const auto card = CardTexture();
    for (const ImageQuad& quad : CardLayout()) {
        renderer.DrawQuad(card.get(), quad);
    }
    // Each iteration writes to the same path, which leaves one file to remove at the end.
    const auto path = std::filesystem::temp_directory_path() / "render_bench_frame.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.SavePng(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SoftwareFrameToPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::render
