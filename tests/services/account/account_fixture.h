#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {

// The account screens over a booted game, with the stand-in's social log-in switched on.
class AccountScreensTest : public DialogTest {
protected:
    void BootLoggedOut(const std::string& nativeSettings = R"({"socialLogin": true})") {
        BootToDealtTableWith(nativeSettings);
    }
    // The parts below a dialog's panel.
    static engine::GameObject* Part(UIDialogName name, const std::string& path) {
        return DialogTest::Part(name, "Panel/" + path);
    }
    static bool Shown(UIDialogName name, const std::string& path) {
        return Active(name, "Panel/" + path);
    }
    static std::string TextOf(UIDialogName name, const std::string& path) {
        return DialogTest::TextOf(name, "Panel/" + path);
    }
    // Taps the part through the pointer (a list row is dragged into view first) and checks that
    // the screen answers.
    void Press(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        ASSERT_NE(part, nullptr) << path;
        ASSERT_TRUE(part->activeInHierarchy()) << path;
        if (part->GetComponentInParent<engine::ScrollRect>() != nullptr) {
            ScrollIntoView(part);
        }
        TapAndSee(part);
    }
};

}  // namespace spider_app
