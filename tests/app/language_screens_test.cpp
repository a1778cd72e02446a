// The game page, the settings, the result dialog and the calendar booted in other languages:
// no text shows English or a missing glyph, every text fits its box, and the titles are drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/record.h"
#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/i18n/localize.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/utf8.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/stored_prefs.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/home/setting_dialog.h"
#include "tests/app/game_start_fixture.h"
#include "tests/app/text_fit.h"
#include "tests/data/language/term_markup.h"

namespace spider_app {
namespace {

// Texts carry the UI's style enum while the font library takes the renderer's, and the two name
// the combined style differently. Any style not listed is drawn as normal.
engine::render::FontStyle RenderStyle(engine::FontStyle style) {
    switch (style) {
        case engine::FontStyle::Bold:
            return engine::render::FontStyle::Bold;
        case engine::FontStyle::Italic:
            return engine::render::FontStyle::Italic;
        case engine::FontStyle::BoldAndItalic:
            return engine::render::FontStyle::BoldItalic;
        default:
            return engine::render::FontStyle::Normal;
    }
}

// Markup tags steer the drawing but are not drawn, so the checks for glyphs and for empty texts
// look at what remains. A text made of tags alone counts as empty.
std::string Plain(const std::string& text) {
    return term_markup::WithoutMarkup(text);
}

// Each test runs once per language, given by the parameter. The fixture boots in that language,
// collects the faults of a screen's texts and measures in the drawn picture whether a title is
// really there.
class LanguageScreensTest : public GameStartTest, public testing::WithParamInterface<const char*> {
protected:
    // The UI system was built on the engine and the renderer, so it has to go before the base
    // class takes the game down.
    void TearDown() override {
        m_ui.reset();
        GameStartTest::TearDown();
    }
    // The language is stored before the boot, because the game picks it up while starting; the
    // assertion then confirms that it took effect. The UI system is built on the renderer last, so
    // that the frames stepped from then on reach the screen Shot reads.
    void BootIn(const std::string& language) {
        Vorn::StoredPrefs::Store().SetString(engine::Localization::kStoredLanguageKey, language);
        BootToDealtTable();
        ASSERT_EQ(Package().CurrentLanguage(), language);
        m_ui = std::make_unique<engine::UiSystem>(engine(), &m_renderer);
    }
    static engine::Localization& Package() { return LocalizationMgr::S().Package(); }

    // Every fault of the texts that show under `root`, one per line.
    std::string TextFaults(engine::GameObject* root) {
        engine::Localization& package = Package();
        const std::string language = package.CurrentLanguage();
        // Faults are gathered as text and not asserted one by one. The tests compare the result
        // with an empty string, so a single failure lists everything wrong on that screen.
        std::string faults;
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
            // Texts that are inactive, disabled or empty do not reach the player and are passed
            // over.
            if (!text->isActiveAndEnabled() || Plain(text->text()).empty()) {
                continue;
            }
            const std::string at = text->gameObject()->path() + " \"" + text->text() + "\"";
            // A text tied to a term must show exactly that term's translation in the current
            // language. A term without any translation is a fault too.
            if (auto* localize = text->gameObject()->GetComponent<engine::Localize>();
                localize != nullptr && !localize->term.empty()) {
                const auto translation = package.GetTranslation(localize->term);
                if (!translation || *translation != text->text()) {
                    faults += "\n" + at + ": not the translation of " + localize->term;
                }
            }
            // The settings show their language label in the device's language.
            const auto device = package.GetTranslation("Language", package.DeviceLanguage());
            // The exception is by content: a text equal to the device language's own word for
            // "Language" is let through even when that word is English.
            if (ShowsEnglish(text->text()) && !(device && *device == text->text())) {
                faults += "\n" + at + ": English";
            }
            // The font is fetched at the size and style the text really uses, after best fit has
            // chosen the size, so the glyph check asks the same face that draws it.
            engine::render::Font* font = engine::UiFontLibrary().Get(
                text->font(), text->fontSizeUsedForBestFit(), RenderStyle(text->fontStyle()));
            for (char32_t c : engine::render::DecodeUtf8(Plain(text->text()))) {
                // Spaces and control characters need no glyph. A missing font counts as lacking
                // all the others, and the first missing character ends the search, so a text adds
                // at most one such line.
                if (c > U' ' && (font == nullptr || !font->Draws(c))) {
                    faults += "\n" + at + ": no glyph for U+" + std::to_string(int(c));
                    break;
                }
            }
            // Adds its own description of any overflow, or nothing when the text fits.
            faults += TextOverflow(*text, at);
            if (text->brokenWords() > 0) {
                faults += "\n" + at + ": a word broken across lines";
            }
        }
        return faults;
    }

    // Whether the text is an English term's text that this language translates otherwise.
    bool ShowsEnglish(const std::string& shown) {
        engine::Localization& package = Package();
        for (const auto& [term, english] : EnglishTerms()) {
            if (english == shown && term_markup::HasLatinWord(english, 3)) {
                const auto own = package.GetTranslation(term);
                return own && *own != english;
            }
        }
        return false;
    }
    // Filled on the first call, when the package is loaded, and kept for the rest of the test.
    // Terms without an English text are left out.
    const std::map<std::string, std::string>& EnglishTerms() {
        if (m_english.empty()) {
            engine::Localization& package = Package();
            for (const char* term : kScreenTerms) {
                if (auto english = package.GetTranslation(term, "English")) {
                    m_english[term] = *english;
                }
            }
        }
        return m_english;
    }

    // Shares of the text's box drawn in its colour: its letters are on the screen.
    double InkOf(const engine::render::Image& shot, engine::GameObject* root,
                 const std::string& path) {
        engine::Transform* found = root->transform()->Find(path);
        // A wrong path fails the test by name and returns 0, so the caller's threshold fails as
        // well instead of a null being followed.
        if (found == nullptr) {
            ADD_FAILURE() << path;
            return 0;
        }
        auto* text = found->gameObject()->GetComponent<engine::Text>();
        const auto c = static_cast<engine::RectTransform*>(found)->GetWorldCorners();
        // Colour channels run from 0 to 1 and pixels from 0 to 255, hence the factor below. A
        // channel of 0.5 stands for 127.5 and accepts pixel values from 88 to 167.
        const engine::Color colour = text->color();
        int ink = 0;
        int all = 0;
        for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
            for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y) {
                // Pixels off the screen enter neither count, so a box that is partly outside is
                // judged by the part that can be seen.
                if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) {
                    continue;
                }
                // World y grows upward and picture rows grow downward, so the row is counted from
                // the bottom.
                const auto p = shot.Pixel(x, shot.height() - 1 - y);
                ++all;
                ink += std::abs(p.r - colour.r * 255) < 40 && std::abs(p.g - colour.g * 255) < 40 &&
                       std::abs(p.b - colour.b * 255) < 40;
            }
        }
        // A box that is empty or wholly off the screen has no pixels to divide by and gives 0.
        return all > 0 ? static_cast<double>(ink) / all : 0;
    }

    // Steps three frames first, so the picture shows the dialog just opened. The result refers to
    // the renderer's own screen and not to a copy, so read it before stepping on.
    const engine::render::Image& Shot(const std::string& name) {
        Step(kFrame, 3);
        const engine::render::Image& shot = m_renderer.screen();
        // Pictures are written only when the variable names a folder. The language is part of the
        // file name, as in game_German.png, so the runs do not overwrite each other.
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + name + "_" + GetParam() + ".png");
        }
        return shot;
    }

    // The terms of the screens looked at here, whose English must not show in another language.
    static constexpr const char* kScreenTerms[] = {"Play",
                                                   "Settings",
                                                   "Magic",
                                                   "Hint",
                                                   "Undo",
                                                   "Score",
                                                   "Time",
                                                   "Moves",
                                                   "Suits",
                                                   "Card size",
                                                   "Medium",
                                                   "Large",
                                                   "Animation",
                                                   "Slow",
                                                   "Normal",
                                                   "Fast",
                                                   "Sound",
                                                   "Right hand",
                                                   "Auto hints",
                                                   "Rules",
                                                   "Scoring",
                                                   "Statistics",
                                                   "Privacy",
                                                   "Rate us",
                                                   "Contact",
                                                   "Reminders",
                                                   "Done",
                                                   "Share",
                                                   "Victory",
                                                   "Today",
                                                   "Language",
                                                   "Replay",
                                                   "Daily Challenge",
                                                   "Themes",
                                                   "Reward reminders",
                                                   "Other reminders",
                                                   "Vibration"};

    std::unique_ptr<engine::UiSystem> m_ui;
    std::map<std::string, std::string> m_english;
};

// Visits the game page, the settings, the result and the calendar in one boot. Each dialog is
// closed before the next opens, so a fault or a title belongs to the screen named in the message.
TEST_P(LanguageScreensTest, TheScreensShowTheirLanguageInFullAndWithinTheirBoxes) {
    using namespace std::chrono_literals;
    // Set before the boot, so the calendar shows the same day in every run.
    host().SetUtcOffset(0s);
    host().SetLocalTime(std::chrono::local_days{std::chrono::year{2026} / 3 / 7} + 12h);
    BootIn(GetParam());

    // The game page with its bars.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        EXPECT_EQ(TextFaults(root), "") << "the game page";
    }
    Shot("game");

    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    engine::GameObject* settings = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(TextFaults(settings), "") << "the settings";
    // More than 2 percent of the title's box must be in its colour: for 200 by 40 pixels, over
    // 160. This catches a title that is set correctly but never drawn.
    EXPECT_GT(InkOf(Shot("settings"), settings, "Panel/Header/Title"), 0.02)
        << "the settings' title is drawn";
    UIMgr::S().CloseUIDialog(UIDialogName::SettingDialog);
    Step(kFrame, 2);

    // Comes before the dialog is shown, so the result has a won round to report.
    RecordAWonRound();
    ResultDialog::Show([](bool) {});
    Step(kFrame, 60);
    engine::GameObject* result = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ResultDialog);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(TextFaults(result), "") << "the result";
    EXPECT_GT(InkOf(Shot("result"), result, "Panel/Info/Score/Label"), 0.02)
        << "the score's label is drawn";
    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
    Step(kFrame, 2);

    UIDailyChallengeDialog::Show(-1, nullptr);
    Step(kFrame, 30);
    engine::GameObject* calendar = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::DailyChallenge);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(TextFaults(calendar), "") << "the calendar";
    EXPECT_GT(InkOf(Shot("calendar"), calendar, "Panel/Header/Title"), 0.02)
        << "the calendar's title is drawn";
}

// The shops, offers, cloud, account, rate and guide dialogs, as their templates open them.
TEST_P(LanguageScreensTest, TheDialogsOfTheShopsAccountsAndGuidesToo) {
    // The clock is left alone here; only the first test opens the calendar.
    BootIn(GetParam());
    for (UIDialogName name :
         {UIDialogName::CoinShopDialogNoIAP, UIDialogName::CoinShopDialog,
          UIDialogName::IAPBundleDialog, UIDialogName::FBRecoverSelectDialog,
          UIDialogName::NameDialog, UIDialogName::FBMessengerInviteDialog,
          UIDialogName::MoreGameDialog, UIDialogName::RateDialog, UIDialogName::GuideSuitDialog}) {
        // Opened by name alone, without the dialog's own Show and its arguments, so the texts
        // checked are those the template starts with.
        UIMgr::S().OpenUIDialog(name);
        Step(kFrame, 30);
        engine::GameObject* dialog = UIMgr::S().GetOpenedUIDialogByName(name);
        // Must hold before the dialog is used below. With no dialog to ask for its name, the
        // message gives the enum's number.
        ASSERT_NE(dialog, nullptr) << static_cast<int>(name);
        EXPECT_EQ(TextFaults(dialog), "") << dialog->name();
        Shot(dialog->name());  // looked at with SPIDER_SHOTS set
        UIMgr::S().CloseUIDialog(name);
        // Lets the closing finish before the next dialog opens.
        Step(kFrame, 30);
    }
}

// The generator puts the language into the test's name, so one language can be run by filter. Test
// names allow only letters, digits and underscores here, so a language with a space or hyphen
// would need converting.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreensTest,
                         testing::Values("English", "German", "Russian", "Japanese", "Chinese",
                                         "Thai"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace spider_app
