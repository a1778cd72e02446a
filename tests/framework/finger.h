#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/host/test_host.h"
#include "engine/render/image.h"
#include "engine/ui/ui_system.h"

// A player's finger and eye in tests: taps go through the host's ray casts to whatever lies on
// top, and pictures before and after a tap are compared.

// The running UI system, which ray casts and draws, with its canvases laid out; when none runs,
// one made in `own` for the caller's scope.
inline engine::UiSystem& RunningUi(engine::Engine& engine, std::optional<engine::UiSystem>& own) {
    if (engine::UiSystem::current() == nullptr) {
        own.emplace(engine, nullptr);
    }
    engine::UiSystem::current()->UpdateCanvases();
    return *engine::UiSystem::current();
}

// Taps the centre of `target`'s drawn rectangle; the test fails, naming what lies on top, when
// the tap would not reach it. The next frame delivers the tap.
inline bool TapThrough(engine::TestHost& host, const engine::GameObject* target) {
    if (target == nullptr) {
        ADD_FAILURE() << "no object to tap";
        return false;
    }
    const std::string missed = host.TapObject(*target);
    if (!missed.empty()) {
        ADD_FAILURE() << "a tap misses: " << missed;
        return false;
    }
    return true;
}

// The drawn pixel of `part` at fractions of its rectangle's width and height from its lower left
// corner, in a picture of the whole screen.
inline engine::render::Rgba8 PixelOf(const engine::render::Image& shot,
                                     const engine::GameObject& part, float fx = 0.5F,
                                     float fy = 0.5F) {
    const engine::Vector2 at = engine::TestHost::PointOnScreen(part, fx, fy);
    return shot.Pixel(static_cast<int>(at.x), shot.height() - 1 - static_cast<int>(at.y));
}

// The share of pixels of two pictures of one size whose channels differ by more than
// `tolerance`.
inline double ChangedShare(const engine::render::Image& before, const engine::render::Image& after,
                           int tolerance = 24) {
    if (before.width() != after.width() || before.height() != after.height() ||
        before.width() == 0) {
        return 1;
    }
    long long changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const auto a = before.Pixel(x, y);
            const auto b = after.Pixel(x, y);
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
                std::abs(a.b - b.b) > tolerance) {
                ++changed;
            }
        }
    }
    return static_cast<double>(changed) / (static_cast<double>(before.width()) * before.height());
}
