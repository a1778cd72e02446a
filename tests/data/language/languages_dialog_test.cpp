/*
 * Drives the language picker as a player would: taps and scrolls go through the input system to a
 * rendered canvas, and the tests read back rows, check marks, sounds, pixels and the language in
 * use. A test first sets up the languages with MakePackage, then opens the picker on a new canvas
 * and steps a frame so that the table fills its rows. The fixture counts saves, scene reloads and
 * the two closing callbacks, which shows by which way the picker was left. The launch task is
 * tested as a second way in, including the cases where the picker cannot open or has no task to
 * ask.
 */
#include "data/language/languages_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/i18n/localization.h"
#include "engine/i18n/localize.h"
#include "engine/input/input_system.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "native/scripted_native.h"
#include "progression/tasks/base_task.h"
#include "shell/ui/ui_mgr.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/finger.h"
#include "tools/sounds/synth.h"

namespace {

using CellType = LanguagesDialog::CellType;

const std::string kPrefabs = std::string(SPIDER_SOURCE_DIR) + "/assets/bundles/prefabs/";

// The picker's template and its art come from the packed bundles, as in the game.
class LanguagesDialogTest : public PackedAssetsTest {
protected:
    void SetUp() override {
        PackedAssetsTest::SetUp();
        // Native calls get scripted answers: the first does nothing and the second returns zero,
        // so no platform code has to run.
        nexo.Define("setEnableSlideBack", [](bool) {});
        nexo.Define("getOSSetting", [](const engine::NativeText&) { return std::int32_t{0}; });
        tasks.push_back(std::make_unique<TaskLanguageSetting>());
        // The list is handed out by reference, so a test that clears `tasks` afterwards empties it
        // for the picker as well.
        BasicTaskSource::S().getAllBasicTasks = [this]() -> const BasicTaskList& { return tasks; };
        // Types are registered before the first template is loaded, because templates name their
        // components by type.
        engine::RegisterUiTypes();
        engine::RegisterType<engine::Localize>();
        engine::RegisterType<GameDefines>();
        engine::RegisterType<UIDialogNameGroup>();
        engine::RegisterType<BasicSoundGroup>();
        engine::RegisterType<GameSoundGroup>();
        engine::RegisterType<EffectSoundGroup>();
        engine::RegisterType<UIThemeInfoRecord>();
        engine::RegisterType<UITableView>();
        engine::RegisterType<LanguagesDialog>();
        engine::RegisterType<LanguageTableCell>();
        // Plays are recorded by clip name in this mode, and Played reads them back. Clearing the
        // record keeps sounds of earlier tests out of this one.
        engine::AudioDevice::SetMode(engine::AudioMode::Headless);
        engine::AudioDevice::ClearRecordedPlays();

        auto defines = engine::Prefab::Load(kPrefabs + "GameDefines.json");
        ASSERT_TRUE(defines);
        // Kept across scene changes, since the picker and the UI manager need these definitions
        // for as long as the test runs.
        engine::Object::DontDestroyOnLoad(defines->Instantiate());
        for (const char* clip : {"BasicTap", "BasicOpenDialog", "BasicCloseDialog"}) {
            // A hundred zero samples make a valid silent clip; the tests look at the names of the
            // clips and not at their sound.
            SFXMgr::S().AddClip(clip, engine::AudioClip::FromWav(
                                          clip, sounds::EncodeWav(std::vector<std::int16_t>(100))));
        }
        // The reload scene just counts, so a language change can be followed to its end without
        // loading the game.
        engine::SceneManager::RegisterScene(LanguagesDialog::kReloadScene, [this] { ++reloads; });
        LanguagesDialog::saveGameBeforeReload = [this] { ++saves; };
    }

    void TearDown() override {
        // The hook is static and its lambda holds `this`, so it must not outlive the fixture.
        LanguagesDialog::saveGameBeforeReload = nullptr;
        input.reset();
        ui.reset();
        // The main pointer is cleared before the package it points to is destroyed, and the store
        // goes last because the package was built on it.
        engine::Localization::SetMain(nullptr);
        package.reset();
        store.reset();
        engine::AudioDevice::SetMode(engine::AudioMode::Auto);
        PackedAssetsTest::TearDown();
    }

    // Builds the screen, the systems and a canvas at one size. The size is set first, the renderer
    // gets the same one, and the UI system receives a bare pointer to the renderer, which must
    // outlive it.
    void MakeCanvas(int width, int height) {
        engine::Screen::SetSize(width, height);
        renderer = std::make_unique<engine::render::SoftwareRenderer>(width, height);
        ui = std::make_unique<engine::UiSystem>(engine(), renderer.get());
        input = std::make_unique<engine::InputSystem>(engine());
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        auto* canvas = root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        // At 540 by 960 both sides are half of the reference, so the scale is 0.5 whatever the
        // match: a row of 124 units is 62 pixels high.
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(0.5f);
        root->AddComponent<engine::AudioSource>();
        // The UI manager opens dialogs on this canvas; as long as it has none, the picker cannot
        // open.
        UIMgr::S().uiCanvas = canvas;
        engine::Canvas::ForceUpdateCanvases();  // as a frame drawn before the picker opens
    }

    // English in use on a German device, French and Spanish also offered; `all` adds every
    // other language the game offers.
    void MakePackage(const std::string& current = "English", const std::string& device = "de",
                     bool all = false) {
        // Preferences go to the test's own data folder, so a language chosen here does not reach
        // another test's settings.
        store = std::make_unique<engine::PreferenceStore>(dataFolder());
        package = std::make_unique<engine::Localization>(store.get(), [device] { return device; });
        // The languages differ in the terms they have, which shows where a text was taken from.
        // German says "Sprache" for the title, and Thai has no terms, so with Thai in use the
        // group titles appear as their keys.
        const char* english = R"({"code": "en", "terms": {"Language": "Language",
            "LanguageLabel1": "Current Language", "LanguageLabel2": "Device Language",
            "LanguageLabel3": "Other Languages"}})";
        package->AddLanguage("English", english);
        package->AddLanguage("German", R"({"code": "de", "terms": {"Language": "Sprache"}})");
        package->AddLanguage("French", R"({"code": "fr", "terms": {}})");
        package->AddLanguage("Spanish", R"({"code": "es", "terms": {}})");
        package->AddLanguage("Thai", R"({"code": "th", "terms": {}})");
        // Thirteen more on top of English, German, French and Spanish make the 17 languages of the
        // picker; Thai is the eighteenth and is not offered.
        if (all) {
            for (const auto& [name, code] : std::vector<std::pair<std::string, std::string>>{
                     {"Portuguese", "pt"},
                     {"Russian", "ru"},
                     {"Swedish", "sv"},
                     {"Italian", "it"},
                     {"Norwegian", "no"},
                     {"Finnish", "fi"},
                     {"Dutch", "nl"},
                     {"Vietnamese", "vi"},
                     {"Korean", "ko"},
                     {"Japanese", "ja"},
                     {"Chinese", "zh-CN"},
                     {"Chinese (Traditional)", "zh-TW"},
                     {"Turkish", "tr"}}) {
                std::string terms = "{}";
                // Korean and Japanese get real words because the rendering test uses them as the
                // current and the device language.
                if (name == "Korean") {
                    terms = R"({"Language": "언어", "LanguageLabel1": "현재 언어",
                        "LanguageLabel2": "기기 언어", "LanguageLabel3": "다른 언어"})";
                } else if (name == "Japanese") {
                    terms = R"({"Language": "言語"})";
                }
                package->AddLanguage(name,
                                     R"({"code": ")" + code + R"(", "terms": )" + terms + "}");
            }
        }
        package->SetCurrentLanguage(current);
        engine::Localization::SetMain(package.get());
    }

    // Opens the picker and lets its table show the first rows.
    LanguagesDialog* Open() {
        MakeCanvas(540, 960);
        // The first callback runs when the picker closes with the language unchanged, the second
        // after a switch. Either count can thus be checked against the other.
        LanguagesDialog* dialog =
            LanguagesDialog::Show([this] { ++cancels; }, [this] { ++changes; });
        Step(0.02);
        return dialog;
    }

    TaskLanguageSetting& task() { return *TaskLanguageSetting::S(); }

    // A player's tap at the centre of `target` as drawn (the test fails when something else lies
    // on top there); the lift and its click come with the second frame.
    void TapOn(const engine::Component* target) {
        // Brings the layout up to date first, so that the tap lands where the target stands now
        // and not where it was before a scroll.
        ui->UpdateCanvases();
        TapThrough(host(), target != nullptr ? target->gameObject() : nullptr);
        Step(0.02);
    }
    // The row must be a language row with a cell on the screen, as its button is used directly;
    // scroll there first if it is out of sight.
    void TapRow(const LanguagesDialog& dialog, int row) {
        TapOn(Shown(dialog, row)->m_buttonMain.get());
    }
    // The screen as drawn now.
    engine::render::Image Drawn() {
        // The image is returned by value, so a picture taken before a tap can be compared with one
        // taken after it.
        ui->RenderFrame(*renderer);
        return renderer->screen();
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
        std::vector<std::string> rows;
        for (const LanguagesDialog::Cell& cell : dialog.cellInfos()) {
            switch (cell.type) {
                case CellType::GroupTitle:
                    rows.push_back("title:" + cell.name);
                    break;
                case CellType::Language:
                    // Language rows carry no prefix and use the language's own name: German reads
                    // "Deutsch", or "Deutsch*" when it is selected.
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

    // Titles, separators and languages are all LanguageTableCell objects in this table, which is
    // what makes the cast valid.
    static LanguageTableCell* Shown(const LanguagesDialog& dialog, int row) {
        return static_cast<LanguageTableCell*>(dialog.m_tableView->CellAtIndex(row));
    }

    // The check marks shown, by row, among the rows in sight.
    static std::vector<int> Checked(const LanguagesDialog& dialog) {
        std::vector<int> rows;
        for (const auto& shown : dialog.m_tableView->GetVisibleCells()) {
            auto* cell = static_cast<LanguageTableCell*>(shown.get());
            // The mark is tested for existence before its state, so a cell without one is passed
            // over.
            if (cell->m_goChecker.get() && cell->m_goChecker->activeSelf()) {
                // A recycled cell serves different rows over time; its index is the row it shows
                // at this moment.
                rows.push_back(cell->index);
            }
        }
        return rows;
    }

    // Scrolls the table to `y` and lets it update its rows.
    void ScrollTo(LanguagesDialog& dialog, float y) {
        dialog.m_tableView->ScrollToOffset({0, y});
        Step(0.02);
    }

    native::ScriptedNative nexo{"com.nexo.velmo.NexoSystem"};
    BasicTaskList tasks;
    // Declared in order of dependence: members are destroyed in reverse, so the package goes
    // before the store and the UI system before the renderer, even without TearDown.
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::Localization> package;
    std::unique_ptr<engine::render::SoftwareRenderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::InputSystem> input;
    // The framework builds a new fixture for each test, so the counts start at zero; a loop within
    // a test has to reset them itself.
    int reloads = 0;
    int saves = 0;
    int cancels = 0;
    int changes = 0;
};

TEST_F(LanguagesDialogTest, RowsListCurrentDeviceAndOtherLanguages) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Eight rows, numbered from 0: titles at 0, 4 and 2, languages at 1, 3, 5 and 7, and one
    // separator at 6. A separator stands between two languages of one group, so groups with a
    // single language have none.
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{
                                 "title:Current Language", "English*", "title:Device Language",
                                 "Deutsch", "title:Other Languages", "Français", "-", "Español"}));
    EXPECT_EQ(dialog->lastSelectedIndex(), 1);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{1});
    // The title is in the device's language while the group titles are in the one in use, hence
    // "Sprache" above "Current Language".
    EXPECT_EQ(dialog->m_textTitle->text(), "Sprache");
    // Heights depend on the kind of row: 124 units for a language and 2 for a separator line.
    EXPECT_EQ(dialog->HeightForIndex(*dialog->m_tableView, 1), 124);
    EXPECT_EQ(dialog->HeightForIndex(*dialog->m_tableView, 6), 2);
    EXPECT_EQ(Shown(*dialog, 3)->m_textName->text(), "Deutsch");
    EXPECT_EQ(Shown(*dialog, 0)->m_textName->text(), "Current Language");
    EXPECT_EQ(Shown(*dialog, 6)->identifier, "Separator");
    EXPECT_EQ(Played(), std::vector<std::string>{"BasicOpenDialog"});
}

TEST_F(LanguagesDialogTest, DeviceLanguageInUseHasNoGroup) {
    MakePackage("English", "en");
    LanguagesDialog* dialog = Open();
    // With English both in use and on the device, a second group would repeat the first row. It is
    // left out, and German moves to the other languages.
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"title:Current Language", "English*",
                                                       "title:Other Languages", "Deutsch", "-",
                                                       "Français", "-", "Español"}));
}

TEST_F(LanguagesDialogTest, TappingMovesTheCheckMark) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    // Drops the opening sound, so that a sound found below can only come from a tap.
    engine::AudioDevice::ClearRecordedPlays();
    const engine::render::Image before = Drawn();
    TapRow(*dialog, 1);             // already checked
    for (const int row : {0, 6}) {  // a title, a separator
        // These rows are tapped by position, because TapRow goes by the row's main button.
        host().Tap(engine::TestHost::CentreOnScreen(*Shown(*dialog, row)->gameObject()));
        Step(0.02);
    }
    // Far beyond the eight rows: an index outside the list must be ignored, not used to reach into
    // it.
    dialog->CellClickedAtIndex(99);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(dialog->lastSelectedIndex(), 1);
    // The recorded state could be right while the picture is not, so the screen is compared as
    // well.
    EXPECT_LT(ChangedShare(before, Drawn()), 0.001) << "nothing changed on the screen";

    TapRow(*dialog, 5);
    EXPECT_EQ(Played(), std::vector<std::string>{"BasicTap"});
    EXPECT_EQ(dialog->lastSelectedIndex(), 5);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{5});
    // The mark is drawn on the fifth row now and no longer on the first.
    const engine::render::Image after = Drawn();
    // Counts the pixels of one row that differ clearly between the two pictures, so each row is
    // judged apart from the rest of the screen.
    const auto changedIn = [&](int row) {
        const auto corners =
            static_cast<const engine::RectTransform*>(Shown(*dialog, row)->transform())
                ->GetWorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, so the loops cover the row's
        // rectangle from the bottom up.
        int changed = 0;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                // World y grows upwards and image rows grow downwards: in a picture 960 high, y =
                // 0 is pixel row 959.
                const auto a = before.Pixel(x, before.height() - 1 - y);
                const auto b = after.Pixel(x, after.height() - 1 - y);
                // The comparison adds 0 or 1. A difference of 20 in each channel sums to 60 and
                // does not count, while 21 in each does.
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            }
        }
        return changed;
    };
    EXPECT_GT(changedIn(1), 50) << "the first row's mark went";
    EXPECT_GT(changedIn(5), 50) << "the fifth row's mark came";
}

TEST_F(LanguagesDialogTest, OkWithTheCurrentLanguageClosesAndContinues) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    TapRow(*dialog, 5);
    // Going back to the first choice matters: OK compares the final selection with the language in
    // use, not whether anything was tapped on the way.
    TapRow(*dialog, 1);
    const engine::render::Image open = Drawn();
    TapOn(dialog->m_buttonOK.get());
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_GT(ChangedShare(open, Drawn()), 0.2) << "the picker is no longer drawn";
    // Closing without a change counts as a cancel, so whoever opened the picker still gets exactly
    // one call.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(package->CurrentLanguage(), "English");
}

TEST_F(LanguagesDialogTest, OkWithAnotherLanguageSwitchesAndReloads) {
    MakePackage();
    LanguagesDialog* dialog = Open();
    // Row 3 is the device's language, German.
    TapRow(*dialog, 3);
    engine::AudioDevice::ClearRecordedPlays();
    TapOn(dialog->m_buttonOK.get());
    EXPECT_EQ(package->CurrentLanguage(), "German");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(reloads, 1);
    // The switch marks the picker to be shown again at the next launch; the launch test below
    // starts from this state.
    EXPECT_TRUE(task().hasAppLaunchNotificationUI());
    // OK with a change plays neither the tap nor the closing sound.
    EXPECT_TRUE(Played().empty());
}

TEST_F(LanguagesDialogTest, CloseAndBackKeyCancel) {
    MakePackage();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        // Both rounds share one fixture, so the count from the button would otherwise carry over
        // to the back key.
        cancels = 0;
        LanguagesDialog* dialog = Open();
        engine::AudioDevice::ClearRecordedPlays();
        if (backKey) {
            // The key goes to the UI manager, which has to pass it to the open picker; sound and
            // callback must match those of the close button.
            UIMgr::S().OnBackKeyReleased();
        } else {
            TapOn(dialog->m_buttonClose.get());
        }
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
        EXPECT_EQ(Played(), std::vector<std::string>{"BasicCloseDialog"});
        EXPECT_EQ(cancels, 1);
        // The next Open builds another object named "Canvas", so the old one is removed at once
        // and not at the end of a frame.
        engine::Object::DestroyImmediate(engine::GameObject::Find("Canvas"));
    }
}

TEST_F(LanguagesDialogTest, WithoutARowForTheCurrentLanguageNothingPointsOutside) {
    MakePackage("Thai", "de");  // Thai is not offered
    LanguagesDialog* dialog = Open();
    // No row carries the selection, and -1 says so; code that uses the index has to check for it
    // first.
    EXPECT_EQ(dialog->lastSelectedIndex(), -1);
    // The group for the current language is missing altogether, title included, and English is
    // listed among the others. The titles show their keys because Thai has no terms.
    EXPECT_EQ(Rows(*dialog),
              (std::vector<std::string>{"title:LanguageLabel2", "Deutsch", "title:LanguageLabel3",
                                        "English", "-", "Français", "-", "Español"}));
    EXPECT_TRUE(Checked(*dialog).empty());

    // Row 1 is the device's language here, not the one in use: choosing it switches.
    TapRow(*dialog, 1);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{1});
    TapOn(dialog->m_buttonOK.get());
    EXPECT_EQ(package->CurrentLanguage(), "German");
    EXPECT_EQ(reloads, 1);
}

TEST_F(LanguagesDialogTest, OkWithNothingChosenJustCloses) {
    MakePackage("Thai", "de");
    LanguagesDialog* dialog = Open();
    TapOn(dialog->m_buttonOK.get());
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
    // A selection of -1 at OK is treated as no change: the picker closes, the caller is called
    // back, and Thai stays in use.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(package->CurrentLanguage(), "Thai");
}

TEST_F(LanguagesDialogTest, ScrollingReusesCellsAndKeepsOneCheckMark) {
    MakePackage("English", "de", true);
    LanguagesDialog* dialog = Open();
    const int rows = static_cast<int>(dialog->cellInfos().size());
    // One language is current and one is the device's, which leaves 15 others with 14 separators
    // between them.
    ASSERT_EQ(rows, 34);  // 3 titles, 17 languages, 14 separators
    // Holds the address of each cell ever seen. A reused cell adds nothing, so the size tells how
    // many cells were really made.
    std::set<const UITableViewCell*> made;
    std::size_t mostInSight = 0;
    auto collect = [&] {
        const auto& shown = dialog->m_tableView->GetVisibleCells();
        mostInSight = std::max(mostInSight, shown.size());
        for (const auto& cell : shown) {
            made.insert(cell.get());
        }
    };
    collect();
    const float bottom = dialog->m_tableView->MaxOffset().y;
    ASSERT_GT(bottom, 0);
    // A step of 150 units is little more than one row of 124, so no row is jumped over on the way
    // down.
    for (float y = 0; y <= bottom; y += 150) {
        ScrollTo(*dialog, y);
        collect();
    }
    // The loop can stop short of the end: with a bottom of 400 it visits 0, 150 and 300. This
    // brings the last row into sight.
    ScrollTo(*dialog, bottom);
    collect();
    EXPECT_EQ(dialog->m_tableView->MaxIndex(), rows - 1);
    // The cells of one screen, and a spare one of each kind, serve all 34 rows.
    EXPECT_LE(made.size(), mostInSight + 3);
    // States the point of reuse without the exact bound: fewer cells than rows.
    EXPECT_LT(made.size(), static_cast<std::size_t>(rows));

    // Choosing the last language, then going back up: the recycled cells show the mark only there.
    TapRow(*dialog, rows - 1);
    EXPECT_EQ(Checked(*dialog), std::vector<int>{rows - 1});
    EXPECT_EQ(Shown(*dialog, rows - 1)->m_textName->text(), "Türkçe");
    ScrollTo(*dialog, 0);
    EXPECT_EQ(dialog->m_tableView->MinIndex(), 0);
    // Row 1 had the mark when the picker opened. Its cell may have served other rows since, so the
    // mark has to be set anew for each row a cell takes on.
    EXPECT_TRUE(Checked(*dialog).empty());
    EXPECT_EQ(Shown(*dialog, 1)->m_textName->text(), "English");
    // The chosen row is out of sight now; the choice must come from the picker's own index and not
    // from a visible cell.
    TapOn(dialog->m_buttonOK.get());
    EXPECT_EQ(package->CurrentLanguage(), "Turkish");
}

TEST_F(LanguagesDialogTest, LaunchFlowShowsThePickerOnceAfterAChange) {
    MakePackage();
    MakeCanvas(540, 960);
    EXPECT_EQ(task().taskId, TaskID::LanguageSetting);
    EXPECT_EQ(task().taskName, "LanguageSetting");
    EXPECT_EQ(task().taskAppLaunchPriority, TaskAppLaunchPriority::LanguageSetting);
    EXPECT_TRUE(task().isAppLaunchForceToShow);
    EXPECT_FALSE(task().hasAppLaunchNotificationUI());

    // Setting a language raises the launch flag even when it is the one already in use, which
    // spares this test a reload.
    task().SetLanguage(*task().GetLanguageInfoOfLanguageEnName("English", true));
    ASSERT_TRUE(task().hasAppLaunchNotificationUI());
    int finished = 0;
    task().ShowAppLaunchNotificationUI([&] { ++finished; });
    // The flag falls as soon as the picker is shown, not when it closes, so one change brings it
    // up once.
    EXPECT_FALSE(task().hasAppLaunchNotificationUI());
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
    // The launch flow waits: its callback must not run while the picker is still open.
    EXPECT_EQ(finished, 0);

    // The task does not hand the dialog back, so it is fetched from the UI manager by name.
    auto* dialog = UIMgr::S()
                       .GetOpenedUIDialogByName(UIDialogName::LanguagesDialog)
                       ->GetComponent<LanguagesDialog>();
    // Open is not used here, so the frame that fills the table has to be stepped by hand before
    // the tap.
    Step(0.02);
    TapOn(dialog->m_buttonOK.get());  // the language in use: the flow goes on
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LanguagesDialog), nullptr);
}

TEST_F(LanguagesDialogTest, LaunchFlowGoesOnWhenThePickerCannotOpen) {
    MakePackage();  // no canvas: the UI manager opens nothing
    int finished = 0;
    task().ShowAppLaunchNotificationUI([&] { ++finished; });
    // The callback has to run at once in this case, or the launch would wait for a dialog that
    // never closes.
    EXPECT_EQ(finished, 1);
}

TEST_F(LanguagesDialogTest, WithoutTheTaskThePickerIsEmpty) {
    MakePackage();
    // The task source returns this list by reference, so the picker finds no language task when it
    // opens.
    tasks.clear();
    LanguagesDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->cellInfos().empty());
    // With no rows there is nothing selected, and OK takes the same way out as a cancel.
    TapOn(dialog->m_buttonOK.get());
    EXPECT_EQ(cancels, 1);
}

TEST_F(LanguagesDialogTest, RendersInBothOrientations) {
    // Korean in use on a Japanese device: the first rows need the fallback font.
    MakePackage("Korean", "ja", true);
    struct Case {
        const char* file;
        int width;
        int height;
        bool scrolled;
    };
    // Portrait, landscape and the end of the list: the first two check the layout at both shapes,
    // the third the rows made from recycled cells.
    for (const Case& shot : {Case{"languages_dialog_portrait.png", 540, 960, false},
                             Case{"languages_dialog_landscape.png", 960, 540, false},
                             Case{"languages_dialog_scrolled.png", 540, 960, true}}) {
        SCOPED_TRACE(shot.file);
        MakeCanvas(shot.width, shot.height);
        // Nothing here waits for an answer, so both callbacks are empty.
        LanguagesDialog* dialog = LanguagesDialog::Show({}, {});
        ASSERT_NE(dialog, nullptr);
        Step(0.02);
        if (shot.scrolled) {
            ScrollTo(*dialog, dialog->m_tableView->MaxOffset().y);
        }
        // Step has already drawn the frame into the renderer, so the picture is saved as it
        // stands. The file is kept for a person to look at, while the checks below look at two
        // pixels.
        ASSERT_TRUE(renderer->SavePng(shot.file));
        // The light panel fills the middle of the darkened screen.
        const auto middle = renderer->screen().Pixel(shot.width / 2, shot.height / 2);
        EXPECT_GT(middle.r, 200);
        const auto corner = renderer->screen().Pixel(2, 2);
        // The corner lies outside the panel, where the dimmed background must be dark.
        EXPECT_LT(corner.r, 60);
        UIMgr::S().CloseUIDialog(UIDialogName::LanguagesDialog);
        // One more frame lets the closing finish before the canvas beneath it is destroyed.
        Step(0.02);
        engine::Object::DestroyImmediate(engine::GameObject::Find("Canvas"));
        // The UI system points to the renderer that the next MakeCanvas replaces, so it is
        // released first.
        ui.reset();
    }
}

}  // namespace
