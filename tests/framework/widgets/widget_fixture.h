#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/software_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/framework/engine_fixture.h"

// A headless engine with fresh singletons, tweens run every frame, a software screen with the
// input and UI systems, and one root canvas of the screen's size.
class WidgetTest : public EngineTest {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 200;

    void SetUp() override {
        EngineTest::SetUp();
        engine::TweenManager::InstallFrameStage(engine());
        renderer = std::make_unique<engine::render::SoftwareRenderer>(kWidth, kHeight);
        input = std::make_unique<engine::InputSystem>(engine());
        ui = std::make_unique<engine::UiSystem>(engine(), renderer.get());
        engine::Screen::SetSize(kWidth, kHeight);
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        canvas = root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1);
        ui.reset();
        input.reset();
        renderer.reset();
        EngineTest::TearDown();
    }

    // A child rectangle centred at `center` (from the parent's centre) of `size`.
    engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                    engine::Vector2 center = {},
                                    engine::Vector2 size = {100, 100}) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(center);
        rect->SetSizeDelta(size);
        return rect;
    }

    template <class T>
    T* Make(const std::string& name, engine::Transform* parent, engine::Vector2 center = {},
            engine::Vector2 size = {100, 100}) {
        return MakeRect(name, parent, center, size)->gameObject()->AddComponent<T>();
    }

    // Frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds) {
        host().SetFrameDelta(1.0 / 60);
        host().StepSeconds(seconds);
    }

    std::unique_ptr<engine::render::SoftwareRenderer> renderer;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::UiSystem> ui;
    engine::RectTransform* canvas = nullptr;
};
