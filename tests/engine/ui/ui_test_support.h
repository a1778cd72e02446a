#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/input/input_system.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

// A headless engine with a software screen, the input system and the UI system, and helpers
// that build UI objects in code.
class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int width = 200, int height = 200)
        : renderer_(width, height), input_(host_.engine()), ui_(host_.engine(), &renderer_) {
        Screen::SetSize(width, height);
        ui_.SetClearColor(Color::black());
    }

    // A root overlay canvas of the screen's size.
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<RectTransform>();
        return object->AddComponent<Canvas>();
    }

    // A child rectangle centred at `center` (from the parent's centre) of `size`.
    RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 center,
                            Vector2 size) {
        GameObject* object = GameObject::Create(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(center);
        rect->SetSizeDelta(size);
        return rect;
    }

    template <class T>
    T* Make(const std::string& name, Transform* parent, Vector2 center, Vector2 size) {
        return MakeRect(name, parent, center, size)->gameObject()->AddComponent<T>();
    }

    // Runs a frame and returns the pixel at screen point (x, y), origin bottom left.
    render::Rgba8 PixelAt(int x, int y) {
        return renderer_.screen().Pixel(x, renderer_.height() - 1 - y);
    }

    // Screen point (origin bottom left) to a top-down pixel of the drawn frame.
    render::Rgba8 FramePixel(int x, int y) const { return renderer_.screen().Pixel(x, y); }

    TestHost host_;
    render::SoftwareRenderer renderer_;
    InputSystem input_;
    UiSystem ui_;
};

// Counts error lines while alive and keeps them off stderr.
class LogCatcherForUi {
public:
    LogCatcherForUi() {
        Log::SetEchoLevel(LogType::Exception);
        handle_ = Log::Subscribe(
            [this](const LogEntry& entry) { errors += entry.type == LogType::Error ? 1 : 0; });
    }
    ~LogCatcherForUi() {
        Log::Unsubscribe(handle_);
        Log::SetEchoLevel(LogType::Warning);
    }
    LogCatcherForUi(const LogCatcherForUi&) = delete;
    LogCatcherForUi& operator=(const LogCatcherForUi&) = delete;

    int errors = 0;

private:
    int handle_ = 0;
};

// The colour is within `tolerance` of the expected one on every channel.
inline ::testing::AssertionResult Near(render::Rgba8 actual, render::Rgba8 expected,
                                       int tolerance = 3) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rgba(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << ") is not near rgba(" << int(expected.r) << ", " << int(expected.g)
           << ", " << int(expected.b) << ", " << int(expected.a) << ")";
}

}  // namespace engine::testing
