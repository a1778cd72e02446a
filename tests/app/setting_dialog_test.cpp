#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "cards/data/data_mgr.h"
#include "cards/setting.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "shell/home/pause_panel.h"
#include "shell/home/setting_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using CardGame::Setting;

// The settings dialog over a booted game, reached by its parts' names.
class SettingDialogTest : public GameStartTest {
protected:
    void OpenSettings() {
        BootToDealtTable();
        SettingDialog::Show(SettingDialog::SettingType::HOME);
        Step(kFrame, 2);
        ASSERT_NE(Dialog(), nullptr);
    }
    static engine::GameObject* Dialog(UIDialogName name = UIDialogName::SettingDialog) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    static engine::GameObject* Part(const std::string& path,
                                    UIDialogName name = UIDialogName::SettingDialog) {
        engine::GameObject* root = Dialog(name);
        engine::Transform* found = root ? root->transform()->Find("Panel/" + path) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    static engine::Toggle* Chip(const std::string& path) {
        engine::GameObject* part = Part(path);
        return part ? part->GetComponent<engine::Toggle>() : nullptr;
    }
    static bool On(const std::string& path) {
        engine::Toggle* chip = Chip(path);
        return chip != nullptr && chip->isOn();
    }
    static bool SwitchShowsOn(const std::string& row) {
        engine::GameObject* on = Part(row + "/buttonOn");
        engine::GameObject* off = Part(row + "/buttonOff");
        EXPECT_TRUE(on && off);
        return on && off && on->activeSelf() && !off->activeSelf();
    }
    void Tap(const std::string& path, UIDialogName name = UIDialogName::SettingDialog) {
        engine::GameObject* part = Part(path, name);
        ASSERT_NE(part, nullptr) << path;
        if (auto* toggle = part->GetComponent<engine::Toggle>()) {
            toggle->SetIsOn(true);
        } else {
            part->GetComponent<engine::Button>()->Press();
        }
        Step(kFrame, 2);
    }
    static Settings& Stored() { return DataMgr::S().settings(); }
    static Setting& Table() { return CardGame::DataMgr::S().settings(); }
};

TEST_F(SettingDialogTest, OpensOnTheStoredValuesAndEveryChangeReachesTheTableAtOnce) {
    OpenSettings();
    Stored().fontSize(false);
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings, {});
    Tap("Close");
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    EXPECT_TRUE(On("Modes/Mode1"));
    EXPECT_FALSE(On("Modes/Mode2"));
    EXPECT_TRUE(On("Sizes/Toggle1"));
    EXPECT_TRUE(On("Speeds/Normal"));
    EXPECT_TRUE(SwitchShowsOn("Sound"));
    EXPECT_FALSE(Part("Haptic")->activeSelf()) << "no haptics on this device";
    EXPECT_EQ(Part("Language/Name")->GetComponent<engine::Text>()->text(), "English");

    Tap("Sizes/Toggle2");
    EXPECT_TRUE(Stored().fontSize());
    EXPECT_EQ(Table().cardSize, Setting::CardSize::Large);
    EXPECT_FALSE(On("Sizes/Toggle1")) << "one size at a time";

    Tap("Speeds/Fast");
    EXPECT_EQ(Stored().animationSpeed(), 2);
    EXPECT_EQ(Table().animationSpeed, Setting::AnimationSpeed::Fast);

    const bool right = Stored().handMode();
    Tap("Hand");
    EXPECT_EQ(Stored().handMode(), !right);
    EXPECT_EQ(Table().hand, right ? Setting::Hand::Left : Setting::Hand::Right);
    EXPECT_EQ(SwitchShowsOn("Hand"), !right);

    const bool hints = Stored().autoHint();
    Tap("Hint");
    EXPECT_EQ(Stored().autoHint(), !hints);

    Tap("Sound");
    EXPECT_FALSE(Stored().sound());
    EXPECT_FALSE(SwitchShowsOn("Sound"));
}

TEST_F(SettingDialogTest, TheSuitCountAsksHowToApplyAndOnlyThenIsStored) {
    OpenSettings();
    ASSERT_EQ(Stored().suit(), 0);
    Tap("Modes/Mode1");
    EXPECT_EQ(Dialog(UIDialogName::InGameModeDialog), nullptr) << "the mode in use asks nothing";

    Tap("Modes/Mode2");
    ASSERT_NE(Dialog(UIDialogName::InGameModeDialog), nullptr);
    Tap("Cancel", UIDialogName::InGameModeDialog);
    EXPECT_EQ(Dialog(UIDialogName::InGameModeDialog), nullptr);
    EXPECT_EQ(Stored().suit(), 0) << "cancelled";

    Tap("Modes/Mode3");
    Tap("Ok", UIDialogName::InGameModeDialog);
    EXPECT_EQ(Stored().suit(), 2);
    EXPECT_EQ(PlayingRound()->gameMode(), CardGame::Spider::GameMode::OneSuit)
        << "the round in play keeps its suits";
    EXPECT_NE(Dialog(), nullptr) << "the settings stay open";

    Tap("Modes/Mode4");
    const auto* before = PlayingRound();
    Tap("NewDeal", UIDialogName::InGameModeDialog);
    EXPECT_EQ(Stored().suit(), 3);
    EXPECT_EQ(Dialog(UIDialogName::InGameModeDialog), nullptr);
    EXPECT_EQ(Dialog(), nullptr) << "a new deal closes the settings too";
    ASSERT_TRUE(RunUntil([&] { return PlayingRound() != before && Blockers() == 0; }, 10));
    EXPECT_EQ(PlayingRound()->gameMode(), CardGame::Spider::GameMode::FourSuit);
}

TEST_F(SettingDialogTest, ClosesByItsButtonAndTheBackKeyAndOpensTheLanguagePicker) {
    OpenSettings();
    Tap("Close");
    EXPECT_EQ(Dialog(), nullptr);

    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    host().PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 2));
    EXPECT_EQ(Dialog(UIDialogName::ExitAskDialog), nullptr) << "the back key closed the settings";

    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    Tap("Language");
    EXPECT_NE(Dialog(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_NE(Dialog(), nullptr) << "below the picker";
}

TEST_F(SettingDialogTest, TheSoundSwitchOfThePausePanelFlipsTheOpenDialogsRow) {
    OpenSettings();
    DataMgr::S().player().totalWinCount(1);
    PausePanel::Show(PausePanel::PanelType::Pause);
    Step(kFrame, 2);
    engine::GameObject* panel = UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::PausePanel);
    ASSERT_NE(panel, nullptr);
    panel->transform()
        ->Find("Panel/SoundRow/Switch")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->Press();
    Step(kFrame, 2);
    EXPECT_FALSE(Stored().sound());
    EXPECT_FALSE(SwitchShowsOn("Sound"));
}

TEST_F(SettingDialogTest, IsDrawnInBothOrientations) {
    OpenSettings();
    engine::UiSystem ui(engine(), &m_renderer);
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 3);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/settings_" + std::to_string(width) + ".png");
        }
        // The panel's paper across the middle, and the first suit chip in green.
        const auto paper = shot.Pixel(width / 2, height / 2);
        EXPECT_GT(paper.r, 180);
        EXPECT_GT(paper.g, 150);
        // The first suit chip, chosen, sits left of the middle in the top quarter of the panel.
        const auto chip = width < height ? shot.Pixel(200, 315) : shot.Pixel(410, 108);
        EXPECT_GT(chip.g, chip.r + 40) << "the chosen chip is green";
    }
}

TEST_F(SettingDialogTest, TheRuleEntriesOpenTheirDialogsOnceAndTheBackKeyClosesTheTopOne) {
    OpenSettings();
    for (const auto& [entry, name] : {std::pair{"Rules", UIDialogName::GameRuleDialog},
                                      std::pair{"ScoreRules", UIDialogName::ScoreRuleDialog}}) {
        SCOPED_TRACE(entry);
        Tap(entry);
        engine::GameObject* rules = Dialog(name);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(UIMgr::S().OpenUIDialog(name), rules) << "no second copy";
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 2);

        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 2);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + entry + ".png");
        }
        // Dark words on the panel's paper across the body.
        int ink = 0;
        for (int y = 290; y < 700; y += 2) {
            for (int x = 70; x < 460; x += 2) {
                const auto pixel = shot.Pixel(x, y);
                ink += pixel.r < 140 && pixel.g < 120 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 400) << "the body text is drawn";
        EXPECT_GT(shot.Pixel(60, 480).r, 200) << "on the paper";

        host().PressKey(engine::KeyCode::Escape);
        EXPECT_TRUE(RunUntil([&] { return Dialog(name) == nullptr; }, 2));
        EXPECT_NE(Dialog(), nullptr) << "the settings stay below";
    }
    Tap("Rules");
    Tap("Close", UIDialogName::GameRuleDialog);
    EXPECT_EQ(Dialog(UIDialogName::GameRuleDialog), nullptr) << "its own close button";
}

}  // namespace
}  // namespace spider_app
