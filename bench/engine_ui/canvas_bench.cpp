// A full-screen 1080 x 1920 canvas with 300 images (plain, sprite and sliced) and 50 texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/input/raycaster.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The scene the benchmarks in this file share. The constructor builds it and runs one frame, so
// the timed loops start from a canvas that has already been through a step.
class CanvasScene {
public:
    // The UI system gets no renderer of its own, so nothing is drawn by a step; BM_SoftwareFrame
    // passes renderer_ to DrawCanvases itself.
    CanvasScene() : renderer_(kWidth, kHeight), ui_(host_.engine(), nullptr) {
        Screen::SetSize(kWidth, kHeight);
        render::Image pixels(64, 64, {200, 120, 60, 255});
        sprite_ = Sprite::Create(render::Texture::FromPixels(std::move(pixels), "tile"), {},
                                 {0.5f, 0.5f}, {12, 12, 12, 12});
        root_ = GameObject::Create("Canvas");
        GameObject* root = root_;
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        for (int i = 0; i < 300; ++i) {
            GameObject* object = GameObject::Create("Image", root->transform());
            auto* rect = object->AddComponent<RectTransform>();
            // Fifteen columns 70 apart and twenty rows 90 apart, so the 120 x 120 images overlap
            // their neighbours. For example, i = 17 is column 2, row 1, at (-350, -770).
            rect->SetAnchoredPosition({(i % 15) * 70.0f - 490, (i / 15) * 90.0f - 860});
            rect->SetSizeDelta({120, 120});
            auto* image = object->AddComponent<Image>();
            // The remainder picks the kind: 0 stays a plain image, 1 shows the sprite, 2 shows it
            // sliced, 100 of each.
            if (i % 3 == 1) {
                image->SetSprite(sprite_.get());
            } else if (i % 3 == 2) {
                image->SetSprite(sprite_.get());
                image->SetType(ImageType::Sliced);
            }
            image->SetColor(Color{1, 1, 1, 0.8f});
            // Gives 30 of the images a Button, at i = 0, 10, 20 and so on.
            if (i % 10 == 0) {
                object->AddComponent<Button>();
            }
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* object = GameObject::Create("Text", root->transform());
            auto* rect = object->AddComponent<RectTransform>();
            rect->SetAnchoredPosition({(i % 5) * 200.0f - 400, (i / 5) * 180.0f - 820});
            rect->SetSizeDelta({200, 60});
            auto* text = object->AddComponent<Text>();
            // Each text differs, from "Score 1000" to "Score 2813".
            text->SetText("Score " + std::to_string(1000 + i * 37));
            text->SetFontSize(36);
            text->SetAlignment(TextAnchor::MiddleCenter);
        }
        host_.Step();
    }

    render::SoftwareRenderer& renderer() { return renderer_; }
    UiSystem& ui() { return ui_; }
    GameObject& root() { return *root_; }

private:
    // Declared before ui_, which is built from host_.engine(); members are initialised in the
    // order of declaration.
    TestHost host_;
    render::SoftwareRenderer renderer_;
    UiSystem ui_;
    std::unique_ptr<Sprite> sprite_;
    GameObject* root_ = nullptr;
};

void BM_SoftwareFrame(benchmark::State& state) {
    CanvasScene scene;
    for (auto _ : state) {
        // Starts each frame from opaque black, so the translucent images do not build up over the
        // previous frame.
        scene.renderer().BeginFrame({0, 0, 0, 1});
        scene.ui().DrawCanvases(scene.renderer());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_UpdateAndRaycast(benchmark::State& state) {
    CanvasScene scene;
    for (auto _ : state) {
        scene.ui().UpdateCanvases();
        // The point is the centre of the 1080 x 1920 screen.
        auto hits = Raycaster::RaycastAll({540, 960});
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_UpdateAndRaycast)->Unit(benchmark::kMicrosecond);

// The same after a change of the drawing order each frame, which rebuilds the order once.
void BM_ReorderUpdateAndRaycast(benchmark::State& state) {
    CanvasScene scene;
    for (auto _ : state) {
        // Moves whichever child is first to the end, so each pass moves the next object and the
        // 350 children return to their first order after 350 passes.
        scene.root().children().front()->transform()->SetAsLastSibling();
        scene.ui().UpdateCanvases();
        auto hits = Raycaster::RaycastAll({540, 960});
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ReorderUpdateAndRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
