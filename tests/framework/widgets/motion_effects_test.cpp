/*
 * Runs small motion and colour effects, largely in frames of 1/60 s, and checks them midway, at
 * their end and after it. A test adds a component, sets its public fields before the first frame
 * and then counts frames, so a speed becomes a step per frame: 60 units per second is 1 unit.
 * Several tolerances are just over one such step wide, which lets an effect turn or stop a frame
 * early or late, while restored positions are compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "framework/widgets/camera_follow.h"
#include "framework/widgets/fade_action.h"
#include "framework/widgets/frame_animation.h"
#include "framework/widgets/move_effects.h"
#include "framework/widgets/scale_action.h"
#include "framework/widgets/screen_shake.h"
#include "framework/widgets/shade_color.h"
#include "framework/widgets/turn_effects.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

using engine::Vector3;

constexpr double kFrame = 1.0 / 60;

class MotionEffectTest : public WidgetTest {
protected:
    engine::GameObject* MakeObject(Vector3 position = {}) {
        engine::GameObject* object = engine::GameObject::Create("Effect");
        object->transform()->SetLocalPosition(position);
        return object;
    }

    void Frames(int count) { Step(kFrame, count); }
};

TEST_F(MotionEffectTest, Move2dLandsOnItsTargetAndRemovesItself) {
    engine::GameObject* object = MakeObject({0, 0, 7});
    auto* move = object->AddComponent<Move2d>();
    move->to = {60, 30};
    move->duration = 1;
    Frames(30);
    // One frame moves 60 / 60 = 1 unit, so the margin of 1.01 lets the count be off by one frame.
    EXPECT_NEAR(object->transform()->localPosition().x, 30, 1.01f);
    // Frame 59 is still short of the target and frame 60 lands on it exactly, with the depth of 7
    // kept. The removal is checked one frame after the landing.
    Frames(29);
    ASSERT_NE(object->GetComponent<Move2d>(), nullptr);
    EXPECT_LT(object->transform()->localPosition().x, 60);
    Frames(1);
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{60, 30, 7}));
    Frames(1);
    EXPECT_EQ(object->GetComponent<Move2d>(), nullptr);
}

TEST_F(MotionEffectTest, MoveLoopBouncesInsideItsLimitsAndReturnsToItsStart) {
    engine::GameObject* object = MakeObject({3, 4, 0});
    auto* loop = object->AddComponent<MoveLoop>();
    loop->velocityX = 120;
    // The limits are positions, not distances from the start at 3: measured from there the object
    // would reach 13, past the bound checked below. At 120 units per second a frame covers 2
    // units, which is how far a turn may overshoot 10.
    loop->minX = -10;
    loop->maxX = 10;
    loop->timer = 1;
    float lowest = 0;
    float highest = 0;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const float x = object->transform()->localPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_GE(lowest, -12.01f);
    EXPECT_LE(highest, 12.01f);
    EXPECT_LT(lowest, -8);
    EXPECT_GT(highest, 8);
    Frames(12);
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{3, 4, 0}));

    // A new timer value starts the loop again. Removing the component halfway must also put the
    // object back, as no later update will do it.
    loop->timer = 0.5f;
    Frames(10);
    EXPECT_NE(object->transform()->localPosition(), (Vector3{3, 4, 0}));
    engine::Object::DestroyImmediate(loop);
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{3, 4, 0}));
}

TEST_F(MotionEffectTest, MoveLoopRectBouncesAroundItsStart) {
    engine::RectTransform* rect = MakeRect("Arrow", canvas, {20, 0});
    auto* loop = rect->gameObject()->AddComponent<MoveLoopRect>();
    loop->rectTrans = rect;
    loop->velocityY = 60;
    loop->offsetY = 5;
    float lowest = 0;
    float highest = 0;
    // At 1 unit per frame a full swing, 5 out, 10 across and 5 back, takes about 20 frames, so 120
    // frames cover several swings.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        lowest = std::min(lowest, rect->anchoredPosition().y);
        highest = std::max(highest, rect->anchoredPosition().y);
        EXPECT_EQ(rect->anchoredPosition().x, 20);
    }
    EXPECT_NEAR(lowest, -5, 1.01f);
    EXPECT_NEAR(highest, 5, 1.01f);
}

TEST_F(MotionEffectTest, FrameAnimationPlaysItsLoopsAndRestsOnTheFirstFrame) {
    // Declared outside the case loop so that the sprites outlive each image showing them; their
    // addresses also identify the frame on show.
    std::vector<std::unique_ptr<engine::Sprite>> owned;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(engine::Sprite::Create(
            engine::render::Texture::FromPixels(engine::render::Image(4, 4))));
    }
    auto shownFrame = [&](const engine::Image* image) {
        for (size_t i = 0; i < owned.size(); ++i) {
            if (image->sprite() == owned[i].get()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    struct Case {
        int times;
        std::vector<int> frames;
    };
    // The first half frame shows the start; then every frame moves on by one.
    for (const Case& c : {Case{2, {0, 1, 2, 0, 1, 2, 0, 0, 0}}, Case{0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.times);
        auto* image = Make<engine::Image>("Flip", canvas);
        auto* flip = image->gameObject()->AddComponent<FrameAnimation>();
        for (const auto& sprite : owned) {
            flip->sprites.emplace_back(sprite.get());
        }
        flip->times = c.times;
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // A first step of 0.05 s puts the samples in the middle of each 0.1 s frame, away from
            // the switch. Two loops of three frames end at 0.6 s, so samples from 0.65 s on show
            // frame 0.
            Step(i == 0 ? 0.05 : 0.1);
            frames.push_back(shownFrame(image));
        }
        EXPECT_EQ(frames, c.frames);
        engine::Object::DestroyImmediate(image->gameObject());
    }
}

TEST_F(MotionEffectTest, ScaleActionGrowsAndShrinksBackOnce) {
    engine::GameObject* object = MakeObject();
    auto* pulse = object->AddComponent<ScaleAction>();
    // Two times make one growth to 1.5 and one shrink back, each about 60 frames long. The last 60
    // frames of the test show that nothing starts again at zero.
    pulse->times = 2;
    Frames(60);
    EXPECT_NEAR(object->transform()->localScale().x, 1.5f, 0.01f);
    EXPECT_NEAR(object->transform()->localScale().y, 1.5f, 0.01f);
    Frames(62);
    EXPECT_EQ(pulse->times, 0);
    EXPECT_NEAR(object->transform()->localScale().x, 1, 1e-4f);
    Frames(60);
    EXPECT_NEAR(object->transform()->localScale().x, 1, 1e-4f);
}

TEST_F(MotionEffectTest, ScreenShakeMovesTheViewAtMostTwentyTimesASecondThenRestores) {
    engine::Random::InitState(7);
    engine::RectTransform* view = MakeRect("View", canvas);
    view->SetAnchorMin({0, 0});
    view->SetAnchorMax({1, 1});
    auto* shake = view->gameObject()->AddComponent<ScreenShake>();
    shake->cam = view;
    // The flag is static, so all instances share it. The shake clears it when its time is up: 29
    // frames are too few for that, 31 are enough.
    ScreenShake::isShake = true;

    int changes = 0;
    engine::Rect last = shake->viewport();
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const engine::Rect now = shake->viewport();
        if (now.x != last.x || now.y != last.y) {
            ++changes;
            EXPECT_LE(std::abs(now.x), 0.01f);
            EXPECT_LE(std::abs(now.y), 0.01f);
            EXPECT_FLOAT_EQ(now.width, 1);
        }
        last = now;
    }
    EXPECT_GT(changes, 0);
    // 29 frames last 0.483 s, and twenty moves a second make 9.7 in that time, so 10 is the bound.
    EXPECT_LE(changes, 10);
    EXPECT_TRUE(ScreenShake::isShake);
    Frames(2);
    EXPECT_FALSE(ScreenShake::isShake);
    const engine::Rect rest = shake->viewport();
    EXPECT_EQ(rest.x, 0);
    EXPECT_EQ(rest.y, 0);
    EXPECT_EQ(rest.width, 1);
    EXPECT_EQ(rest.height, 1);
}

TEST_F(MotionEffectTest, ShadeColorBlendsFromBottomToTop) {
    auto* image = Make<engine::Image>("Bar", canvas);
    auto* shade = image->gameObject()->AddComponent<ShadeColor>();
    shade->_buttomColor = {0, 0, 0, 1};
    shade->_topColor = {1, 1, 1, 1};
    engine::render::Mesh mesh;
    mesh.vertices.resize(4);
    auto& quad = mesh.vertices;
    for (size_t i = 0; i < quad.size(); ++i) {
        quad[i].position = {0, static_cast<float>(i) * 10};
        quad[i].color = {1, 0, 0, 0.5f};
    }
    shade->ModifyMesh(mesh);
    EXPECT_FLOAT_EQ(quad[0].color.r, 0);
    // The vertices stand at 0, 10, 20 and 30, so the second lies a third of the way up: 255 / 3 =
    // 85. The mesh's own red and its alpha of 0.5 are replaced.
    EXPECT_FLOAT_EQ(quad[1].color.g, 85.0f / 255);
    EXPECT_FLOAT_EQ(quad[3].color.b, 1);
    EXPECT_FLOAT_EQ(quad[3].color.a, 1);

    // A flat mesh takes the bottom colour moved by the scale alone.
    shade->_colorScale = 0.5f;
    // The vertices share one position, so there is no height to divide by. A scale of 0.5 on black
    // gives 127.5, rounded to 128.
    engine::render::Mesh flat;
    flat.vertices.resize(3);
    shade->ModifyMesh(flat);
    for (const auto& vertex : flat.vertices) {
        EXPECT_FLOAT_EQ(vertex.color.r, 128.0f / 255);
    }

    // Drawn, the gradient runs from dark at the bottom to light at the top.
    shade->_colorScale = 0;
    Frames(1);
    const auto bottom = renderer->screen().Pixel(100, 145);
    const auto top = renderer->screen().Pixel(100, 55);
    EXPECT_LT(bottom.r, 70);
    EXPECT_GT(top.r, 185);
}

TEST_F(MotionEffectTest, FadeActionPulsesAndRestoresItsStartAlpha) {
    auto* image = Make<engine::Image>("Glow", canvas);
    auto* text = Make<engine::Text>("Label", image->transform());
    auto* fade = image->gameObject()->AddComponent<FadeAction>();
    fade->times = -1;
    Frames(32);
    // Text and image fade together, from 1 towards 0 at one per second.
    EXPECT_NEAR(text->color().a, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(image->color().a, text->color().a);

    // Zero times ends the pulse and brings back the alpha of 1. The start value is written again
    // in the next frame, so the 0.2 set from outside does not last.
    fade->times = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(image->color().a, 1);
    image->SetColor({1, 1, 1, 0.2f});
    Frames(1);
    EXPECT_FLOAT_EQ(image->color().a, 1);
}

TEST_F(MotionEffectTest, FlipActionTurnsToItsTargetThenSpringsBack) {
    engine::GameObject* object = MakeObject();
    auto* flip = object->AddComponent<FlipAction>();
    flip->targetAngleY = 90;
    Frames(31);
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 45, 1.6f);
    float highest = 0;
    // At 1.5 degrees a frame, about 30 more frames reach 90. The return to 0 fits in the same
    // loop, so it is a jump; turning back at that speed would take another 60 frames.
    for (int i = 0; i < 31 && flip->canFlip; ++i) {
        Frames(1);
        highest = std::max(highest, object->transform()->localEulerAngles().y);
    }
    EXPECT_NEAR(highest, 90, 0.01f);
    EXPECT_FALSE(flip->canFlip);
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 0, 0.01f);
    Frames(30);
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 0, 0.01f);
}

TEST_F(MotionEffectTest, RotateSpinsOnGameTimeAndReturnsWhenItsTimeIsUp) {
    engine::GameObject* object = MakeObject();
    object->transform()->SetLocalEulerAngles({0, 0, 10});
    auto* spin = object->AddComponent<Rotate>();
    spin->rotateTime = 0.5f;
    Frames(15);
    // 15 frames at -60 degrees per second turn -15, and 10 - 15 = -5 reads as 355 because angles
    // are given from 0 to 360.
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 360 + 10 - 15, 0.1f);
    engine::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 355, 0.1f);
    engine::Time::SetTimeScale(1);
    // The ten paused frames do not count, so 15 + 20 = 35 running frames pass the 0.5 s limit and
    // the start angle of 10 returns.
    Frames(20);
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 10, 0.01f);
    EXPECT_FLOAT_EQ(spin->GetRotateDegrees(1), -60);
}

TEST_F(MotionEffectTest, CameraFollowKeepsItsDepth) {
    engine::GameObject* player = MakeObject({5, 6, 1});
    engine::GameObject* camera = MakeObject({0, 0, -10});
    camera->AddComponent<CameraFollow>()->player = player->transform();
    // The camera takes over x and y within one frame, without smoothing and without keeping its
    // first distance of 5 and 6 from the player.
    player->transform()->SetLocalPosition({40, 50, 1});
    Frames(1);
    EXPECT_EQ(camera->transform()->position(), (Vector3{40, 50, -10}));
}

}  // namespace
