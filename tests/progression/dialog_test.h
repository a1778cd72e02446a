#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {

// Reads and presses the parts of open dialogs by path, over the real start-up.
class DialogTest : public GameStartTest {
protected:
    static engine::GameObject* Dialog(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    static engine::GameObject* Part(UIDialogName name, const std::string& path) {
        engine::Transform* found =
            Dialog(name) != nullptr ? Dialog(name)->transform()->Find(path) : nullptr;
        return found != nullptr ? found->gameObject() : nullptr;
    }
    static bool Active(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        return part != nullptr && part->activeInHierarchy();
    }
    static std::string TextOf(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        return part != nullptr ? part->GetComponent<engine::Text>()->text() : "(none)";
    }
    void Press(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        ASSERT_NE(part, nullptr) << path;
        part->GetComponent<engine::Button>()->Press();
        Step(kFrame, 2);
    }
    // Draws one frame, saved under SPIDER_SHOTS when set; the frames after it are not drawn.
    engine::render::Image Shot(const std::string& file) {
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 1);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + file);
        }
        return shot;
    }
};

}  // namespace spider_app
