#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/ui_system.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {

// A booted game whose remote settings let the rate prompt show, with a UI that lays out every
// frame, and the screenshots the rate tests look at.
class RateTest : public DialogTest {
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
        DialogTest::TearDown();
    }
    // Renders the screen at this size, saved when SPIDER_SHOTS names a folder.
    const engine::render::Image& Shot(const std::string& name, int width = 540, int height = 960) {
        return RenderShot(*m_ui, name, width, height);
    }
    // Has opened exactly one address, a mail.
    bool OpenedOneMail() const {
        return m_opened.size() == 1 && m_opened[0].rfind("mailto:", 0) == 0;
    }

    std::unique_ptr<engine::UiSystem> m_ui;
    std::vector<std::string> m_opened;
};

}  // namespace spider_app
