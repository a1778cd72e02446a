/*
 * Drives the language dialog from opening to OK, close or back key, and checks its rows, check
 * mark, sounds and callbacks. The fixture loads the real GameDefines and LanguagesDialog prefabs,
 * but supplies its own small language package, silent sound clips and a scene callback that just
 * counts reloads. A test first calls MakePackage, which sets the languages and the device code,
 * and then Open, which builds a canvas and shows the dialog. Results are read from the dialog,
 * from the recorded plays and from the four counters, which show whether OK took the cancel path
 * or the change path.
 */
#include "shell/ui/languages_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/i18n/localization.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "native/scripted_native.h"
#include "shell/ui/ui_mgr.h"
#include "tests/framework/engine_fixture.h"

namespace {

using CellType = LanguagesDialog::CellType;

const std::string kPrefabs = std::string(SPIDER_SOURCE_DIR) + "/assets/bundles/prefabs/";

// Builds a complete WAV file in memory: a 44-byte header and 200 bytes of zero samples. At 8000
// mono 16-bit samples a second that is 100 samples, or 12.5 ms.
std::vector<std::uint8_t> SilentWav() {
    std::vector<std::uint8_t> bytes;
    // Copies exactly four characters without the terminator, which is why "fmt " needs its
    // trailing space.
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    // WAV numbers are little-endian, so the lowest byte goes first: 236 is written as EC 00 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 44 + 200 - 8 = 236.
    u32(36 + 200);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second, which must agree with the fields around it: 8000 samples * 1 channel * 2
    // bytes = 16000.
    u32(16000);
    u16(2);
    u16(16);
    text("data");
    u32(200);
    // The length added here must equal the data size written just before and the 200 counted in
    // the RIFF size.
    bytes.resize(bytes.size() + 200, 0);
    return bytes;
}

// GoogleTest builds a new fixture for each test, so the counters start at zero. The scene
// callback, the save hook and the main localization are global, however, and refer to this object
// or its members.
class LanguagesDialogTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // UIMgr calls this native method when the back gesture is switched as dialogs open and
        // close; the answer does nothing.
        nexo.Define("setEnableSlideBack", [](bool) {});
        // The types must be known before the prefabs below are instantiated, because the JSON
        // names its components by type.
        engine::RegisterUiTypes();
        engine::RegisterType<GameDefines>();
        engine::RegisterType<UIDialogNameGroup>();
        engine::RegisterType<BasicSoundGroup>();
        engine::RegisterType<GameSoundGroup>();
        engine::RegisterType<EffectSoundGroup>();
        engine::RegisterType<UIThemeInfoRecord>();
        engine::RegisterType<LanguagesDialog>();
        engine::RegisterType<LanguageTableCell>();
        // Headless mode still records the plays that Played() reads. The record is global, so
        // entries left by earlier tests are cleared.
        engine::AudioDevice::SetMode(engine::AudioMode::Headless);
        engine::AudioDevice::ClearRecordedPlays();

        auto defines = engine::Prefab::Load(kPrefabs + "GameDefines.json");
        ASSERT_TRUE(defines);
        // Marked to outlive scene loads, since choosing another language loads kReloadScene.
        engine::Object::DontDestroyOnLoad(defines->Instantiate());
        PrefabLibrary::S().Add("LanguagesDialog",
                               engine::Prefab::Load(kPrefabs + "LanguagesDialog.json"));
        // These are the clip names the tests expect in Played(): one for a tap, one for opening
        // and one for closing.
        for (const char* clip : {"BasicTap", "BasicOpenDialog", "BasicCloseDialog"}) {
            SFXMgr::S().AddClip(clip, engine::AudioClip::FromWav(clip, SilentWav()));
        }
        engine::SceneManager::RegisterScene(LanguagesDialog::kReloadScene, [this] { ++reloads; });
        // A static hook that captures this, so TearDown has to clear it before the fixture goes
        // away.
        LanguagesDialog::saveGameBeforeReload = [this] { ++saves; };
    }

    void TearDown() override {
        LanguagesDialog::saveGameBeforeReload = nullptr;
        // Users go before what they use. The UI system holds the engine and a raw renderer
        // pointer, the main localization points to the package, and the package was given a raw
        // pointer to the store.
        ui.reset();
        engine::Localization::SetMain(nullptr);
        package.reset();
        store.reset();
        engine::AudioDevice::SetMode(engine::AudioMode::Auto);
        EngineTest::TearDown();
    }

    // Makes a new screen, renderer, UI system and canvas of the given size and hands the canvas to
    // UIMgr, which must have it before a dialog can open. At 540x960 both sides are half of the
    // 1080x1920 reference, so the UI scale is 0.5 however width and height are weighted.
    void MakeCanvas(int width, int height) {
        engine::Screen::SetSize(width, height);
        renderer = std::make_unique<engine::render::SoftwareRenderer>(width, height);
        ui = std::make_unique<engine::UiSystem>(engine(), renderer.get());
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        auto* canvas = root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(0.5f);
        root->AddComponent<engine::AudioSource>();
        UIMgr::S().uiCanvas = canvas;
    }

    // English in use on a German device, French and Spanish also offered.
    void MakePackage(const std::string& current = "English", const std::string& device = "de") {
        // The store comes first because the package receives a raw pointer to it.
        store = std::make_unique<engine::PreferenceStore>(dataFolder());
        package = std::make_unique<engine::Localization>(store.get(), [device] { return device; });
        // English alone has all the terms used here. German translates just the title, and the
        // other languages have no terms, so a missing text shows up in the tests.
        const char* english = R"({"code": "en", "terms": {"Language": "Language",
            "LanguageLabel1": "Current Language", "LanguageLabel2": "Device Language",
            "LanguageLabel3": "Other Languages"}})";
        package->AddLanguage("English", english);
        package->AddLanguage("German", R"({"code": "de", "terms": {"Language": "Sprache"}})");
        package->AddLanguage("French", R"({"code": "fr", "terms": {}})");
        package->AddLanguage("Spanish", R"({"code": "es", "terms": {}})");
        package->AddLanguage("Thai", R"({"code": "th", "terms": {}})");
        package->SetCurrentLanguage(current);
        engine::Localization::SetMain(package.get());
    }

    // Call MakePackage first: the dialog builds its rows from the main localization. The first
    // callback counts cancels and the second counts language changes.
    LanguagesDialog* Open() {
        MakeCanvas(540, 960);
        return LanguagesDialog::Show([this] { ++cancels; }, [this] { ++changes; });
    }

    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const engine::RecordedPlay& play : engine::AudioDevice::recordedPlays()) {
            names.push_back(play.clip);
        }
        return names;
    }

    // The rows as "type:name[*]", * marking the selected language.
    static std::vector<std::string> Rows(const LanguagesDialog& dialog) {
        // In the result, titles alone carry a prefix: a language is its own name, with * when
        // selected, and a separator is "-".
        std::vector<std::string> rows;
        for (const LanguagesDialog::Cell& cell : dialog.cellInfos()) {
            switch (cell.type) {
                case CellType::GroupTitle:
                    rows.push_back("title:" + cell.name);
                    break;
                case CellType::Language:
                    rows.push_back(cell.languageInfo->languageRealName +
                                   (cell.isSelected ? "*" : ""));
                    break;
                case CellType::Separator:
                    rows.push_back("-");
                    break;
            }
        }
        return rows;
    }

    // The check marks shown, by row.
    static std::vector<int> Checked(LanguagesDialog& dialog) {
        std::vector<int> rows;
        for (int i = 0; i < dialog.NumberOfCells(); ++i) {
            LanguageTableCell* cell = dialog.CellForIndex(i);
            // The checker reference is tested before use, since a title or separator row need not
            // have one.
            if (cell->m_goChecker.get() && cell->m_goChecker->activeSelf()) {
                rows.push_back(i);
            }
        }
        return rows;
    }

    native::ScriptedNative nexo{"com.nexo.velmo.NexoSystem"};
    // Members are destroyed in reverse order, so this order frees the UI system before the
    // renderer and the package before the store even if TearDown has not reset them.
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::Localization> package;
    std::unique_ptr<engine::render::SoftwareRenderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    int reloads = 0;
    int saves = 0;
    int cancels = 0;
    int changes = 0;
};

TEST_F(LanguagesDialogTest, RowsListCurrentDeviceAndOtherLanguages) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Indices used by the other tests with this package: 1 English, 3 Deutsch, 5 Français, 6 a
    // separator, 7 Español. Thai is in the package but gets no row.
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{
                                 "title:Current Language", "English*", "title:Device Language",
                                 "Deutsch", "title:Other Languages", "Français", "-", "Español"}));
    EXPECT_EQ(dialog->lastSelectedIndex(), 1);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{1});
    // The title is in the device's language, German, while the group titles are in English, the
    // language in use.
    EXPECT_EQ(dialog->m_textTitle->text(), "Sprache");
    // A language row is 124 high and a separator 2.
    EXPECT_EQ(dialog->HeightForIndex(1), 124);
    EXPECT_EQ(dialog->HeightForIndex(6), 2);
    EXPECT_EQ(dialog->CellForIndex(3)->m_textName->text(), "Deutsch");
    EXPECT_EQ(Played(), std::vector<std::string>{"BasicOpenDialog"});
}

TEST_F(LanguagesDialogTest, DeviceLanguageInUseHasNoGroup) {
    MakePackage("English", "en");
    LanguagesDialog* dialog = Open();
    // With the device set to "en" the device group disappears and Deutsch moves to the other
    // languages. Separators stand between languages, not after the last one.
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"title:Current Language", "English*",
                                                       "title:Other Languages", "Deutsch", "-",
                                                       "Français", "-", "Español"}));
}

TEST_F(LanguagesDialogTest, TappingMovesTheCheckMark) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    // Drops the opening sound, so the empty list below is about the taps alone.
    engine::AudioDevice::ClearRecordedPlays();
    dialog->CellClickedAtIndex(1);  // already checked
    dialog->CellClickedAtIndex(0);  // a title
    dialog->CellClickedAtIndex(6);  // a separator
    // Far past the 8 rows; an index out of range has to be ignored like a title.
    dialog->CellClickedAtIndex(99);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(dialog->lastSelectedIndex(), 1);

    // Through the row's own button.
    dialog->CellForIndex(5)->OnMainButtonClicked();
    EXPECT_EQ(Played(), std::vector<std::string>{"BasicTap"});
    EXPECT_EQ(dialog->lastSelectedIndex(), 5);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{5});
}

TEST_F(LanguagesDialogTest, OkWithTheCurrentLanguageClosesAndContinues) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    // Moves the choice to Français and back. OK goes by the final choice, not by whether anything
    // was tapped, so it counts as a cancel without a reload.
    dialog->CellClickedAtIndex(5);
    dialog->CellClickedAtIndex(1);
    dialog->OnClickOK();
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(package->CurrentLanguage(), "English");
}

TEST_F(LanguagesDialogTest, OkWithAnotherLanguageSwitchesAndReloads) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    dialog->CellClickedAtIndex(3);
    // Drops the opening and tap sounds, so the check at the end shows that OK adds none of its own
    // when it reloads.
    engine::AudioDevice::ClearRecordedPlays();
    dialog->OnClickOK();
    EXPECT_EQ(package->CurrentLanguage(), "German");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(TaskLanguageSetting::S().hasAppLaunchNotificationUI());
    EXPECT_TRUE(Played().empty());
}

TEST_F(LanguagesDialogTest, CloseAndBackKeyCancel) {
    MakePackage();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        // Both rounds share one fixture, so the counter has to start again.
        cancels = 0;
        LanguagesDialog* dialog = Open();
        engine::AudioDevice::ClearRecordedPlays();
        if (backKey) {
            UIMgr::S().OnBackKeyReleased();
        } else {
            dialog->OnClickClose();
        }
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
        EXPECT_EQ(Played(), std::vector<std::string>{"BasicCloseDialog"});
        EXPECT_EQ(cancels, 1);
        // Open makes a canvas with the same name in the next round; removing this one keeps Find
        // unambiguous.
        engine::Object::DestroyImmediate(engine::GameObject::Find("Canvas"));
    }
}

TEST_F(LanguagesDialogTest, WithoutARowForTheCurrentLanguageNothingPointsOutside) {
    MakePackage("Thai", "de");  // Thai is not offered
    LanguagesDialog* dialog = Open();
    // -1 stands for no selection. It must not fall back to row 1, which holds Deutsch here.
    EXPECT_EQ(dialog->lastSelectedIndex(), -1);
    // Thai has no terms, so the group titles show their raw keys.
    EXPECT_EQ(Rows(*dialog),
              (std::vector<std::string>{"title:LanguageLabel2", "Deutsch", "title:LanguageLabel3",
                                        "English", "-", "Français", "-", "Español"}));
    EXPECT_TRUE(Checked(*dialog).empty());

    // Row 1 is the device's language here, not the one in use: choosing it switches.
    dialog->CellClickedAtIndex(1);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{1});
    dialog->OnClickOK();
    EXPECT_EQ(package->CurrentLanguage(), "German");
    EXPECT_EQ(reloads, 1);
}

TEST_F(LanguagesDialogTest, OkWithNothingChosenJustCloses) {
    MakePackage("Thai", "de");
    LanguagesDialog* dialog = Open();
    // With the selection at -1, OK must take the cancel path without looking up a row, and Thai
    // stays in use.
    dialog->OnClickOK();
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(package->CurrentLanguage(), "Thai");
}

TEST_F(LanguagesDialogTest, RendersInBothOrientations) {
    MakePackage();
    struct Case {
        const char* file;
        int width;
        int height;
    };
    for (const Case& shot : {Case{"languages_dialog_portrait.png", 540, 960},
                             Case{"languages_dialog_landscape.png", 960, 540}}) {
        SCOPED_TRACE(shot.file);
        MakeCanvas(shot.width, shot.height);
        ASSERT_NE(LanguagesDialog::Show({}, {}), nullptr);
        // A frame has to run before the pixels are read, since opening the dialog does not draw it
        // by itself.
        Step(0.02);
        // The name is relative, so the picture lands in the working directory of the test run.
        ASSERT_TRUE(renderer->SavePng(shot.file));
        // The light panel fills the middle of the darkened screen.
        const auto middle = renderer->screen().Pixel(shot.width / 2, shot.height / 2);
        EXPECT_GT(middle.r, 200);
        // A point just inside the corner lies outside the panel, so it shows the darkened
        // background.
        const auto corner = renderer->screen().Pixel(2, 2);
        EXPECT_LT(corner.r, 60);
        UIMgr::S().CloseUIDialog(UIDialogName::LanguagesDialog);
        Step(0.02);
        engine::Object::DestroyImmediate(engine::GameObject::Find("Canvas"));
        // The UI system points to the renderer that the next MakeCanvas replaces, so it is dropped
        // first.
        ui.reset();
    }
}

}  // namespace
