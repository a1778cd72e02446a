/*
 * Renders particles on a UI canvas and checks single pixels for their colour and extent. The
 * fixture makes one long-lived, motionless particle in the middle of the screen, so each test only
 * changes how it is drawn and steps a frame before reading pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

class ParticleRenderTest : public UiTest {
protected:
    ParticleRenderTest() {
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeRect("Sparks", canvas->transform(), {0, 0}, {10, 10});
        system = rect->gameObject()->AddComponent<ParticleSystem>();
        system->settings.rateOverTime = 0;
        system->settings.startSpeed = 0;
        system->settings.startSize = 40;
        system->settings.startLifetime = 10;
        system->settings.shape = ParticleShape::Point;
        // One burst at time 0 of exactly one particle, in one cycle; with the rate at 0 nothing
        // else appears.
        system->settings.bursts = {{0, 1, 1, 1, 0}};
        renderer = rect->gameObject()->AddComponent<ParticleSystemRenderer>();
    }

    static bool Is(render::Rgba8 pixel, int r, int g, int b) {
        return pixel.r == r && pixel.g == g && pixel.b == b;
    }

    ParticleSystem* system;
    ParticleSystemRenderer* renderer;
};

TEST_F(ParticleRenderTest, ParticlesAreDrawnAsTintedSquaresAtTheirPlaces) {
    renderer->SetColor(Color::red());
    host_.Step();
    EXPECT_TRUE(Is(PixelAt(100, 100), 255, 0, 0));
    // A size of 40 around pixel 100 covers 80 to 120: 118 lies inside even at the corner, which
    // shows a square, and 125 lies outside.
    EXPECT_TRUE(Is(PixelAt(118, 118), 255, 0, 0));
    EXPECT_TRUE(Is(PixelAt(125, 100), 0, 0, 0));

    // A swapped material tints them its way.
    ParticleMaterial green;
    green.color = Color::green();
    // White leaves the tint to the material alone; with red kept, the two colours would mix.
    renderer->SetColor(Color::white());
    renderer->sharedMaterial = &green;
    host_.Step();
    EXPECT_TRUE(Is(PixelAt(100, 100), 0, 255, 0));

    system->Clear();
    host_.Step();
    EXPECT_TRUE(Is(PixelAt(100, 100), 0, 0, 0));
}

TEST_F(ParticleRenderTest, SpritesAndTheMinimumSizeAreUsed) {
    auto sprite = Sprite::Create(
        render::Texture::FromPixels(render::Image(2, 2, render::Rgba8{0, 0, 255, 255}), "blue"));
    renderer->sprite = sprite.get();
    system->settings.startSize = 2;
    renderer->minParticleSize = 0.2f;  // 40 of the 200 screen pixels
    host_.Step();
    // The size of 2 is raised to the minimum, 0.2 * 200 = 40, so pixels 18 away from the middle
    // are covered and 25 away are not.
    EXPECT_TRUE(Is(PixelAt(100, 100), 0, 0, 255));
    EXPECT_TRUE(Is(PixelAt(118, 82), 0, 0, 255));
    EXPECT_TRUE(Is(PixelAt(100, 125), 0, 0, 0));
}

}  // namespace
}  // namespace engine::testing
