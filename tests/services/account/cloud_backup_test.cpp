/*
 * Runs the cloud save through the real dialogs: log in from the in-game settings, upload or
 * download, confirm, and compare the player data afterwards. The cloud is a JSON file below the
 * test's data folder, so a test can check that an upload wrote it or plant one of its own before a
 * download. A confirmed download restarts the game through the loading scenes, and data is read
 * again only once the table is back. The remaining tests cover backups that must be refused, a
 * failed log-in and a cancelled download, where the local coins or the missing file show that
 * nothing changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/res/localization_mgr.h"
#include "framework/stored_prefs.h"
#include "services/account/fb_recover_dialogs.h"
#include "services/cloud/task_backup.h"
#include "shell/home/setting_dialog.h"
#include "shell/startup/pre_loading_scene.h"
#include "tests/services/account/account_fixture.h"

namespace spider_app {
namespace {

constexpr UIDialogName kSelect = UIDialogName::FBRecoverSelectDialog;
constexpr UIDialogName kConfirm = UIDialogName::FBRecoverConfirmDialog;

class CloudBackupTest : public AccountScreensTest {
protected:
    // Tests that plant a backup must create the parent folder first, because opening a file for
    // writing does not create it.
    std::filesystem::path CloudFile() const { return dataFolder() / "cloud" / "save.json"; }
    // Fetched anew on each use, so no reference is carried across the restart that follows a
    // recovery.
    static Player& ThePlayer() { return DataMgr::S().player(); }

    // Downloads from the open cloud dialog, checks that the confirmation shows 777 coins at
    // level 4, confirms, and checks what the restarted game holds.
    void DownloadAndRecoverTheLevel4PlayerWith777Coins() {
        Press(kSelect, "Download");
        ASSERT_TRUE(RunUntil([] { return Dialog(kConfirm) != nullptr; }, 2));
        Step(kFrame, 2);
        EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Cloud/Coins"), "#coin# 777");
        EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Cloud/Rank"), "#level# 4");
        Press(kConfirm, "Confirm");
        // The restart passes through both loading scenes. The player's values are read only when
        // the game page exists and nothing blocks it any more.
        ASSERT_TRUE(RunUntilScene(PreLoadingScene::kNextScene, 2)) << "the game starts again";
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 10));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
        EXPECT_EQ(ThePlayer().coins(), 777);
        EXPECT_EQ(ThePlayer().level(), 4);
    }

    // Opens the cloud save dialog from the in-game settings and logs in through its button.
    void OpenAndLogIn() {
        SettingDialog::Show(SettingDialog::SettingType::GAME);
        Step(kFrame, 12);
        ASSERT_TRUE(Shown(UIDialogName::InGameSettingDialog, "List/Content/Cloud"));
        Press(UIDialogName::InGameSettingDialog, "List/Content/Cloud");
        ASSERT_NE(Dialog(kSelect), nullptr);
        ASSERT_TRUE(Shown(kSelect, "Login"));
        // Logged out, the dialog offers only the log-in; afterwards Upload and Download take its
        // place. The change is waited for because the answer need not come in the same frame.
        EXPECT_FALSE(Shown(kSelect, "Upload"));
        Press(kSelect, "Login");
        ASSERT_TRUE(RunUntil([] { return Shown(kSelect, "Upload"); }, 2));
        EXPECT_TRUE(Shown(kSelect, "Download"));
        EXPECT_FALSE(Shown(kSelect, "Login"));
    }
};

TEST_F(CloudBackupTest, ABackupIsWrittenAndRestoresTheDataAfterAWipe) {
    BootLoggedOut();
    ASSERT_NE(TaskBackup::S(), nullptr) << "the task manager holds the backup task";
    ThePlayer().coins(777);
    // The level follows from the total experience, so level 4 is reached by storing the amount
    // that level needs.
    ThePlayer().totalExp(ThePlayer().GetLevelNeededTotalExp(4));
    ThePlayer().playerAbility(0);  // answered in play, so the backup holds it
    OpenAndLogIn();

    Press(kSelect, "Upload");
    ASSERT_TRUE(RunUntil([] { return Dialog(kConfirm) != nullptr; }, 2));
    Step(kFrame, 2);
    EXPECT_EQ(TextOf(kConfirm, "Header/Title"), Loc::Get("Upload to Cloud"));
    EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Local/Coins"), "#coin# 777");
    EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Local/Rank"), "#level# 4");
    // An empty cloud is shown as a new player, with no coins and level 1, rather than as an error.
    EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Cloud/Coins"), "#coin# 0") << "nothing in the cloud";
    EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Cloud/Rank"), "#level# 1");
    Press(kConfirm, "Confirm");
    ASSERT_TRUE(RunUntil([] { return Dialog(kConfirm) == nullptr; }, 2));
    EXPECT_EQ(AlertText(), Loc::Get("FBUploadDataSucceed"));
    EXPECT_EQ(Dialog(kSelect), nullptr) << "a confirmed upload closes the cloud dialog too";
    ASSERT_TRUE(std::filesystem::exists(CloudFile()));
    // The alert has to go before the restart, so that it cannot stand in the way of the later
    // steps.
    CloseAlert();

    // The data is lost and the game starts anew, as after a reinstall whose player has
    // answered the experience question again.
    Vorn::StoredPrefs::Store().DeleteAll();
    PlayerPrefsMgr::SetInt("Player_playerAbility", 0, false);
    PlayerPrefsMgr::SetInt(LoadingScene::kUpdateFlagKey, 1, false);
    engine::SceneManager::LoadScene(PreLoadingScene::kSceneName);
    ASSERT_TRUE(RunUntilScene(PreLoadingScene::kNextScene, 2));
    ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 10));
    ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    // Zero coins prove that the wipe worked, so the 777 found after the download can only have
    // come from the backup.
    ASSERT_EQ(ThePlayer().coins(), 0);

    FBRecoverSelectDialog::Show();
    Step(kFrame, 1);
    EXPECT_TRUE(Shown(kSelect, "Download")) << "still logged in";
    DownloadAndRecoverTheLevel4PlayerWith777Coins();
}

TEST_F(CloudBackupTest, ADamagedOrNewerBackupIsRefusedAndNothingIsLost) {
    struct Case {
        const char* what;
        std::string envelope;
    };
    // Four of these are valid JSON and one is cut off in the middle. They differ in what is wrong,
    // yet all of them must end in the same alert.
    const Case cases[] = {
        {"cut short", R"({"Player_coins": 5, "Player_totalExp": 90, "Public_Task_LastVer)"},
        {"empty", "{}"},
        {"no data version", R"({"Player_coins": 5, "Player_totalExp": 90})"},
        {"from a newer app",
         R"({"Player_coins": 5, "Player_totalExp": 90, "Public_Task_LastVersion": "99.0.0"})"},
        {"not an object", R"([1, 2, 3])"},
    };
    BootLoggedOut();
    // Differs from the 5 coins in the planted backups, so even a partial restore would show.
    ThePlayer().coins(321);
    std::filesystem::create_directories(CloudFile().parent_path());
    bool loggedIn = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the download reads it. Opening it also empties the file of the previous case.
        std::ofstream(CloudFile()) << c.envelope;
        // The log-in lasts for the whole test, so the Login button is there only in the first
        // round; later rounds open the dialog directly.
        if (!loggedIn) {
            OpenAndLogIn();
            loggedIn = true;
        } else {
            FBRecoverSelectDialog::Show();
            Step(kFrame, 1);
        }
        Press(kSelect, "Download");
        ASSERT_TRUE(RunUntil([] { return !AlertText().empty(); }, 2));
        EXPECT_EQ(AlertText(), Loc::Get("FBCloudDataIsNull"));
        EXPECT_EQ(Dialog(kConfirm), nullptr);
        EXPECT_EQ(ThePlayer().coins(), 321);
        // Calls the task without the dialog, to show that the refusal does not depend on the check
        // made before the confirmation.
        EXPECT_FALSE(TaskBackup::S()->FBRecover()) << "the task refuses it as well";
        EXPECT_EQ(ThePlayer().coins(), 321);
        CloseAlert();
        Press(kSelect, "Close");
        ASSERT_EQ(Dialog(kSelect), nullptr);
    }
}

TEST_F(CloudBackupTest, CoinsStoredAsARealRestoreAsTheDialogShowsThemOrNotAtAll) {
    BootLoggedOut();
    ThePlayer().coins(321);
    std::filesystem::create_directories(CloudFile().parent_path());
    // Writes a backup that is complete but for the spelling of the coins. It carries the running
    // app's own version, so a refusal cannot come from the version check.
    const auto write = [&](const char* coins) {
        std::ofstream(CloudFile())
            << R"({"Player_coins": )" << coins << R"(, "Player_totalExp": )"
            << ThePlayer().GetLevelNeededTotalExp(4) << R"(, "Player_playerAbility": 0, )"
            << R"("Public_Task_LastVersion": ")" << TorJni::GetAppVersion() << R"(", )"
            << R"("PlayerPrefsMgrCachedKeys": "Player_coins,1,Player_totalExp,1,)"
            << R"(Player_playerAbility,1,Public_Task_LastVersion,2,"})";
    };
    // A real with a fraction is no integer the coins could hold: the backup is refused.
    write("777.5");
    OpenAndLogIn();
    Press(kSelect, "Download");
    ASSERT_TRUE(RunUntil([] { return !AlertText().empty(); }, 2));
    EXPECT_EQ(AlertText(), Loc::Get("FBCloudDataIsNull"));
    EXPECT_EQ(Dialog(kConfirm), nullptr);
    EXPECT_FALSE(TaskBackup::S()->FBRecover());
    EXPECT_EQ(ThePlayer().coins(), 321);
    CloseAlert();
    Press(kSelect, "Close");
    ASSERT_EQ(Dialog(kSelect), nullptr);

    // A whole one is shown and restored as that integer.
    write("777.0");
    FBRecoverSelectDialog::Show();
    Step(kFrame, 1);
    DownloadAndRecoverTheLevel4PlayerWith777Coins();
}

TEST_F(CloudBackupTest, ALogInRefusedShowsTheErrorAndKeepsTheLogInButton) {
    // The settings leave out socialLogin, so the log-in attempt fails.
    BootLoggedOut("{}");
    FBRecoverSelectDialog::Show();
    Step(kFrame, 2);
    Press(kSelect, "Login");
    ASSERT_TRUE(RunUntil([] { return !AlertText().empty(); }, 2));
    EXPECT_EQ(AlertText(), Loc::Get("FBLoginError"));
    EXPECT_TRUE(Shown(kSelect, "Login"));

    // An upload without log-in asks for one, which fails: the upload ends once, with false.
    int calls = 0;
    // Starts as true, so the false checked below must have come from the callback, and the counter
    // shows that it ran exactly once.
    bool result = true;
    TaskBackup::S()->FBUpload([&](bool succeed) {
        ++calls;
        result = succeed;
    });
    Step(kFrame, 4);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(std::filesystem::exists(CloudFile())) << "nothing was sent";
}

TEST_F(CloudBackupTest, ClosingTheConfirmOfADownloadLeavesEverythingAsItWas) {
    BootLoggedOut();
    std::filesystem::create_directories(CloudFile().parent_path());
    std::ofstream(CloudFile())
        << R"({"Player_coins": 5, "Player_totalExp": 0, "Public_Task_LastVersion": "1.0.0"})";
    // The local 444 differs from the 5 in the cloud, so the coins show which side is in use.
    ThePlayer().coins(444);
    OpenAndLogIn();
    Press(kSelect, "Download");
    ASSERT_TRUE(RunUntil([] { return Dialog(kConfirm) != nullptr; }, 2));
    Step(kFrame, 2);
    EXPECT_EQ(TextOf(kConfirm, "Content/Sides/Cloud/Coins"), "#coin# 5");
    EXPECT_EQ(TextOf(kConfirm, "Content/Description"), Loc::Get("FBDownloadConfirmHint"));
    // Closing the confirmation returns to the cloud dialog, which stays open so that the player
    // can choose again. The downloaded data was shown but not applied.
    Press(kConfirm, "Close");
    EXPECT_EQ(Dialog(kConfirm), nullptr);
    EXPECT_NE(Dialog(kSelect), nullptr);
    EXPECT_EQ(ThePlayer().coins(), 444);
}

}  // namespace
}  // namespace spider_app
