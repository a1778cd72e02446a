/*
 * Gives view tests a host whose frames advance the tweens, plus a root rectangle of 1080 by 1920
 * for their views. A derived SetUp calls this one first and then builds under root(); Step moves
 * time forward. The tween manager is static, so it is cleared at both ends to keep tweens from
 * crossing between tests.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/spider/view/card_ui.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween_manager.h"
#include "native/desktop_native.h"
#include "tests/cards/themes/theme_fixture.h"

// A test host whose frames run the tweens, with a root rectangle to put views under.
class ViewTest : public ThemeTest {
protected:
    void SetUp() override {
        ThemeTest::SetUp();
        // The desktop's native side answers the table's analytics and device questions.
        m_native = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{engine::Application::persistentDataPath(), nullptr});
        engine::TweenManager::Clear();
        engine::TweenManager::InstallFrameStage(host().engine());
        engine::GameObject* root = engine::GameObject::Create("Root");
        m_root = root->AddComponent<engine::RectTransform>();
        m_root->SetSizeDelta({1080, 1920});
    }

    void TearDown() override {
        engine::TweenManager::Clear();
        m_native.reset();
        ThemeTest::TearDown();
    }

    // Frames of `seconds` each.
    void Step(double seconds, int frames = 1) {
        // The delta is set on every call, so steps of different lengths can be mixed: Step(0.05,
        // 12) covers 0.6 s.
        host().SetFrameDelta(seconds);
        host().Step(frames);
    }

    engine::RectTransform* MakeHolder(const std::string& name, engine::Vector2 position) {
        engine::GameObject* object = engine::GameObject::Create(name, m_root);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(position);
        return rect;
    }

    engine::RectTransform* root() const { return m_root; }

private:
    std::unique_ptr<native::DesktopNative> m_native;
    // Separate from the private m_root of ThemeTest, which is a folder path.
    engine::RectTransform* m_root = nullptr;
};
