#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/common_alert_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {

// The account screens over a booted game, with the stand-in's social log-in switched on.
class AccountScreensTest : public GameStartTest {
protected:
    void BootLoggedOut(const std::string& nativeSettings = R"({"socialLogin": true})") {
        Boot(nativeSettings);
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    }
    static engine::GameObject* Dialog(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    static engine::GameObject* Part(UIDialogName name, const std::string& path) {
        engine::GameObject* root = Dialog(name);
        engine::Transform* found = root ? root->transform()->Find("Panel/" + path) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    static bool Shown(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        return part != nullptr && part->activeInHierarchy();
    }
    static std::string TextOf(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        auto* text = part ? part->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<missing " + path + ">";
    }
    void Press(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        ASSERT_NE(part, nullptr) << path;
        ASSERT_TRUE(part->activeInHierarchy()) << path;
        part->GetComponent<engine::Button>()->Press();
        Step(kFrame, 2);
    }
    // The text of the open alert, empty when none is open.
    static std::string AlertText() {
        engine::GameObject* alert = Dialog(UIDialogName::CommonAlert);
        auto* dialog = alert ? alert->GetComponent<CommonAlertDialog>() : nullptr;
        return dialog && dialog->m_textContent.get() ? dialog->m_textContent->text() : "";
    }
    void CloseAlert() {
        if (engine::GameObject* alert = Dialog(UIDialogName::CommonAlert)) {
            alert->GetComponent<CommonAlertDialog>()->OnClickClose();
            Step(kFrame, 2);
        }
    }
};

}  // namespace spider_app
