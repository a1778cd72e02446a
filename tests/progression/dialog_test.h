#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "shell/ui/common_alert_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {

// Reads the parts of open dialogs by path and taps them as a player does, over the real
// start-up.
class DialogTest : public GameStartTest {
protected:
    // Boots with the native stand-in's settings and plays to the dealt table.
    void BootToDealtTableWith(const std::string& nativeSettings) {
        Boot(nativeSettings);
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    }
    // Boots on a chosen local day (noon, no zone offset) and plays to the dealt table.
    void BootOn(std::chrono::year_month_day today) {
        using namespace std::chrono_literals;
        host().SetUtcOffset(0s);
        host().SetLocalTime(std::chrono::local_days{today} + 12h);
        BootToDealtTable();
    }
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
        auto* text = part != nullptr ? part->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "(none)";
    }
    // Taps the part's centre through the pointer and checks that the screen answers.
    void Press(UIDialogName name, const std::string& path, double share = 0.002) {
        engine::GameObject* part = Part(name, path);
        ASSERT_NE(part, nullptr) << path;
        TapAndSee(part, 2, share);
    }
    // The text of the open alert, empty when none is open.
    static std::string AlertText() {
        engine::GameObject* alert = Dialog(UIDialogName::CommonAlert);
        auto* dialog = alert != nullptr ? alert->GetComponent<CommonAlertDialog>() : nullptr;
        return dialog != nullptr && dialog->m_textContent.get() != nullptr
                   ? dialog->m_textContent->text()
                   : "";
    }
    // Taps the open alert's close button (its Done when it shows none) and checks that it goes.
    void CloseAlert() {
        engine::GameObject* alert = Dialog(UIDialogName::CommonAlert);
        ASSERT_NE(alert, nullptr) << "no alert";
        auto* dialog = alert->GetComponent<CommonAlertDialog>();
        engine::Button* close = dialog->m_buttonClose.get();
        TapAndSee(close != nullptr && close->gameObject()->activeInHierarchy()
                      ? close
                      : dialog->m_buttonDone.get(),
                  2, 0.0005);
        ASSERT_TRUE(RunUntil([alert] { return Dialog(UIDialogName::CommonAlert) != alert; }, 1));
    }
    // Draws one frame, saved as `name`.png under SPIDER_SHOTS when a name is given and the folder
    // is set; the frames after it are not drawn.
    engine::render::Image Shot(const std::string& name) {
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 1);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS"); folder != nullptr && !name.empty()) {
            shot.SavePng(std::string(folder) + "/" + name + ".png");
        }
        return shot;
    }
};

// The same reads and taps for the one dialog a test looks at, by path alone.
template <UIDialogName kName>
class OneDialogTest : public DialogTest {
protected:
    using DialogTest::Active;
    using DialogTest::Dialog;
    using DialogTest::Part;
    using DialogTest::Press;
    using DialogTest::TextOf;
    static engine::GameObject* Dialog() { return Dialog(kName); }
    static engine::GameObject* Part(const std::string& path) { return Part(kName, path); }
    static bool Active(const std::string& path) { return Active(kName, path); }
    static std::string TextOf(const std::string& path) { return TextOf(kName, path); }
    void Press(const std::string& path, double share = 0.002) { Press(kName, path, share); }
};

}  // namespace spider_app
