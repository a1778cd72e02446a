#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/ui_system.h"
#include "services/appservice/ry_ui.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {

// A booted game whose remote settings let the rate prompt show, with a UI that lays out every
// frame, and the dialog parts and screenshots the rate tests look at.
class RateTest : public GameStartTest {
protected:
    void BootAllowingRate(
        const std::string& nativeSettings = R"({"adFill": {"interstitial": false}})") {
        std::ofstream(dataFolder() / "remote_settings.json")
            << R"({"69_RateHiddenCountries": "[zz]", "69_RateHiddenCountries_Organic": "[zz]"})";
        engine::Application::SetURLOpener(
            [this](const std::string& url) { m_opened.push_back(url); });
        Boot(nativeSettings);
        m_ui = std::make_unique<engine::UiSystem>(engine(), nullptr);
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    }
    void TearDown() override {
        engine::Application::SetURLOpener(nullptr);
        m_ui.reset();
        GameStartTest::TearDown();
    }
    static engine::GameObject* Dialog(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    static engine::GameObject* Part(UIDialogName name, const std::string& path) {
        engine::GameObject* dialog = Dialog(name);
        engine::Transform* found = dialog != nullptr ? dialog->transform()->Find(path) : nullptr;
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // Renders the screen at this size, saved when SPIDER_SHOTS names a folder.
    const engine::render::Image& Shot(const std::string& name, int width = 540, int height = 960) {
        return RenderShot(*m_ui, name, width, height);
    }
    // The pixel of a part as drawn, at fractions of its width and height from its top left.
    static engine::render::Rgba8 At(const engine::render::Image& shot, engine::GameObject* part,
                                    float fx = 0.5F, float fy = 0.5F) {
        // The rectangle's y is its top edge, counted up from the bottom of the screen.
        const engine::Rect rect = RyUI::ToScreenRect(part->GetComponent<engine::RectTransform>());
        const int x = static_cast<int>(rect.x + rect.width * fx);
        const int y = static_cast<int>(engine::Screen::height() - (rect.y - rect.height * fy));
        return shot.Pixel(x, y);
    }
    // Has opened exactly one address, a mail.
    bool OpenedOneMail() const {
        return m_opened.size() == 1 && m_opened[0].rfind("mailto:", 0) == 0;
    }

    std::unique_ptr<engine::UiSystem> m_ui;
    std::vector<std::string> m_opened;
};

}  // namespace spider_app
