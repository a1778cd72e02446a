// The soak: rounds of every suit count played through the test host by random taps, drags,
// stock deals, undos, hints and wand uses. Each run of the game is a child process that the soak
// kills (SIGKILL) at a random moment of its processor time; the next run resumes what the last one
// stored. After every kill the stored round must resume with each card once, undo back to its deal,
// and keep its stored score and moves; a run that finds a save the game could resume must resume
// it. SPIDER_SOAK_ROUNDS sets the number of rounds (3 by default), SPIDER_SOAK_SEED the seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_start.h"
#include "bridge/platform.h"
#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/settings.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/singleton.h"
#include "native/desktop_native.h"
#include "native/standin_settings.h"
#include "shell/bars/game_control_bar.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/game/game_mgr.h"
#include "shell/round/game_page.h"
#include "shell/ui/ui_mgr.h"

namespace spider_app {
namespace {

using CardGame::Spider::Round;
using CardGame::Spider::SavedRound;
using CardGame::Spider::SpiderRegion;
using CardGame::Spider::Table;

// How a run of the game ends when the soak does not kill it first.
enum RunExit : int { kPlayedOut = 0, kSaveNotResumed = 3, kNoTable = 4 };

constexpr double kFrame = 1.0 / 30;
constexpr int kActionsPerDeal = 30;

int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

// The stored round as the store on disk holds it.
std::optional<std::string> StoredRecord(const std::filesystem::path& dataFolder) {
    const engine::PreferenceStore store(dataFolder);
    if (!store.HasKey(GameMgr::kSaveKey)) {
        return std::nullopt;
    }
    return store.GetString(GameMgr::kSaveKey);
}

// One run of the game over the data folder, from its first scene: plays until killed.
class GameRun {
public:
    GameRun(std::filesystem::path dataFolder, unsigned seed)
        : m_dataFolder(std::move(dataFolder)), m_random(seed) {}

    [[noreturn]] void PlayUntilKilled() {
        const std::optional<std::string> stored = StoredRecord(m_dataFolder);
        Boot();
        if (!RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 30)) {
            std::_Exit(kNoTable);
        }
        if (stored && !ResumedFrom(*stored)) {
            std::_Exit(kSaveNotResumed);
        }
        for (int actions = 0;; ++actions) {
            if (actions % kActionsPerDeal == kActionsPerDeal - 1) {
                NewDealOfAnySuitCount();
            } else {
                PlayOneAction();
            }
            Settle();
        }
    }

private:
    void Boot() {
        Vorn::Singletons::ResetAll();
        engine::TestHostSettings settings;
        settings.persistentDataPath = m_dataFolder.string();
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        m_host = std::make_unique<engine::TestHost>(settings);
        engine::NativeMessages::InstallFrameStage(m_host->engine());
        engine::TweenManager::InstallFrameStage(m_host->engine());
        engine::Screen::SetSize(540, 960);
        m_input = std::make_unique<engine::InputSystem>(m_host->engine());
        m_ui = std::make_unique<engine::UiSystem>(m_host->engine());  // lays out and ray casts
        Ostra::DynamicAtlasMgr::S().SetRenderer(&m_renderer);
        Platform::isInited = false;
        std::ofstream(m_dataFolder / native::StandInSettings::kFileName) << "{}";
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{m_dataFolder, nullptr});
        StartApp();
        StartGame();
    }

    void Step(int frames = 1) {
        m_host->SetFrameDelta(kFrame);
        m_host->Step(frames);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            Step();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    static int Blockers() {
        return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock);
    }

    // A save the game can resume must come back as the round in play, with its counters.
    static bool ResumedFrom(const std::string& stored) {
        const auto saved = SavedRound::Parse(stored);
        if (!saved) {
            return true;  // unreadable: the game deals anew, as it should
        }
        Round probe;
        if (!probe.InitDataBySavedObj(*saved) || probe.status() == Round::Status::Autocompleting ||
            probe.status() == Round::Status::Win) {
            return true;
        }
        const Round* round = GameMgr::S()->playingRound();
        return round != nullptr && round->defaultDatas() == saved->m_defaultDatas &&
               round->score() == saved->m_scores && round->moves() == saved->m_moves;
    }

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    static CardGame::Spider::SpiderTableCanvas* TableView() {
        return GameMgr::S() != nullptr ? GameMgr::S()->playingTableUI.get() : nullptr;
    }
    static GameControlBar* Bar() {
        return GamePage::S() != nullptr ? GamePage::S()->m_gameControlBar.get() : nullptr;
    }
    static engine::Vector2 ScreenOf(const engine::Transform* view) {
        return engine::TestHost::CentreOnScreen(*view->gameObject());
    }

    // A random touchable tableau card's view, or null.
    engine::Transform* TouchableCard() {
        const Round* round = GameMgr::S()->playingRound();
        CardGame::Spider::SpiderTableCanvas* table = TableView();
        if (round == nullptr || round->table() == nullptr || table == nullptr) {
            return nullptr;
        }
        std::vector<engine::Transform*> views;
        for (const auto& pile : round->table()->tableau.piles) {
            for (const CardGame::Card* card : pile->cards) {
                if (card->beCanTouch) {
                    views.push_back(table->GetCardUI(card->cardID)->transform());
                }
            }
        }
        return views.empty() ? nullptr
                             : views[static_cast<size_t>(Below(static_cast<int>(views.size())))];
    }

    void PlayOneAction() {
        CardGame::Spider::SpiderTableCanvas* table = TableView();
        if (table == nullptr) {
            return;
        }
        // Out of 21: taps 6, drags 4, stock deals 3, undos 3, hints 2, a wand 1, a switch away
        // or a wait 2.
        const int roll = Below(21);
        if (roll < 6) {
            if (engine::Transform* card = TouchableCard()) {
                m_host->Tap(ScreenOf(card));
            }
        } else if (roll < 10) {
            Drag();
        } else if (roll < 13) {
            m_host->Tap(ScreenOf(table->GetPileUI(SpiderRegion::Type::Hand, 0)->transform()));
        } else if (roll < 16) {
            TapButton(Bar() != nullptr ? Bar()->m_buttonUndo.get() : nullptr);
        } else if (roll < 18) {
            TapButton(Bar() != nullptr ? Bar()->m_buttonHint.get() : nullptr);
        } else if (roll < 19) {
            UseWand();
        } else {
            SwitchAway();
        }
    }

    // The player leaves the app for a moment, which stores the round, and comes back; or only
    // waits, and the idle hint may show.
    void SwitchAway() {
        if (Below(2) == 0) {
            Step(Below(60));
            return;
        }
        m_host->SetFocused(false);
        m_host->SetPaused(true);
        Step(2);
        m_host->SetPaused(false);
        m_host->SetFocused(true);
    }

    // Drags a touchable card onto a random column, over a few frames.
    void Drag() {
        engine::Transform* card = TouchableCard();
        CardGame::Spider::SpiderTableCanvas* table = TableView();
        if (card == nullptr || table == nullptr) {
            return;
        }
        const engine::Vector2 from = ScreenOf(card);
        const engine::Vector2 to =
            ScreenOf(table->GetPileUI(SpiderRegion::Type::Tableau, Below(10))->transform());
        m_host->PointerDown(from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4;
            m_host->PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Step();
        }
        m_host->PointerUp(to);
    }

    void UseWand() {
        TapButton(Bar() != nullptr ? Bar()->m_buttonMagic.get() : nullptr);
        Step(4);
        engine::GameObject* open =
            UIMgr::S().GetOpenedUIDialogByName(UIDialogName::MagicWandDialog);
        if (auto* dialog = open != nullptr ? open->GetComponent<MagicWandDialog>() : nullptr) {
            for (engine::Button* button : {dialog->m_buttonUse.get(), dialog->m_buttonCoin.get(),
                                           dialog->m_buttonVideo.get()}) {
                if (button != nullptr && button->gameObject()->activeInHierarchy()) {
                    TapButton(button);
                    return;
                }
            }
        }
    }

    // A finger on the button where it is drawn; whatever lies on top there takes the tap.
    void TapButton(const engine::Button* button) {
        if (button != nullptr && button->gameObject()->activeInHierarchy()) {
            m_host->Tap(ScreenOf(button->transform()));
        }
    }

    // The menu's new deal, in a random suit count.
    void NewDealOfAnySuitCount() {
        DataMgr::S().settings().suit(Below(4));
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
    }

    // Lets animations end and answers whatever a round brings up (win flow, offers) with the
    // back key, as a player who only wants to play on.
    void Settle() {
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            if (UIMgr::S().GetOpenedUIDialogCount() > 0) {
                m_host->PressKey(engine::KeyCode::Escape);
            } else if (Blockers() == 0 && frame > 2) {
                return;
            }
        }
    }

    std::filesystem::path m_dataFolder;
    std::mt19937 m_random;
    engine::render::SoftwareRenderer m_renderer{540, 960};
    std::unique_ptr<engine::TestHost> m_host;
    std::unique_ptr<engine::InputSystem> m_input;
    std::unique_ptr<engine::UiSystem> m_ui;
    std::unique_ptr<native::DesktopNative> m_desktop;
};

// The processor time a child has used so far.
std::chrono::milliseconds ProcessorTime(pid_t child) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Past the command name in brackets, utime and stime are the 12th and 13th fields.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skipped;
    for (int field = 0; field < 11; ++field) {
        fields >> skipped;
    }
    long userTicks = 0;
    long systemTicks = 0;
    fields >> userTicks >> systemTicks;
    return std::chrono::milliseconds((userTicks + systemTicks) * 1000 / ::sysconf(_SC_CLK_TCK));
}

// Lets the child run until it has used `life` of processor time, so that a busy machine does
// not kill every run before it plays; false while it still runs, true when it ended by itself
// (its `status` filled in).
bool LiveFor(pid_t child, std::chrono::milliseconds life, int& status) {
    const auto giveUp = std::chrono::steady_clock::now() + life * 30;
    while (ProcessorTime(child) < life && std::chrono::steady_clock::now() < giveUp) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// What the stored round must keep after a kill.
void CheckStoredRound(const std::string& record, std::set<std::string>& deals, long& moves) {
    const auto saved = SavedRound::Parse(record);
    ASSERT_TRUE(saved) << "the game stored a record it cannot read:\n" << record;
    Round round;
    ASSERT_TRUE(round.InitDataBySavedObj(*saved)) << record;
    EXPECT_EQ(round.score(), saved->m_scores);
    EXPECT_EQ(round.moves(), saved->m_moves);
    Table copy(nullptr, round.gameMode());
    EXPECT_TRUE(copy.Deserialize(round.table()->Serialize())) << "each card once";
    while (round.Undo()) {
    }
    if (round.userSteps().empty()) {
        EXPECT_EQ(round.table()->Serialize(),
                  Table(&saved->m_defaultDatas, saved->m_gameMode).Serialize())
            << "undo leads back to the deal";
    }
    moves += saved->m_moves;
    deals.insert(std::to_string(static_cast<int>(saved->m_gameMode)) + ":" +
                 std::string(saved->m_defaultDatas.begin(), saved->m_defaultDatas.end()));
}

TEST(Soak, KilledRunsResumeTheirRoundsIntact) {
    const int rounds = EnvironmentNumber("SPIDER_SOAK_ROUNDS", 3);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("SPIDER_SOAK_SEED", 20261228));
    const std::filesystem::path dataFolder =
        std::filesystem::path(::testing::TempDir()) /
        ("spider_soak_" + std::to_string(seed) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    // A player past the tutorial and the first questions.
    {
        engine::PreferenceStore store(dataFolder);
        store.SetInt("FirstStepGuidePassed", 1);
        store.SetInt("FirstLevelGuidePassed", 1);
        store.SetInt("Player_playerAbility", 1);
        store.SetInt("14.0.0UpdateFlag", 1);  // past the once-only wipe that would clear these
        store.Save();
    }

    std::mt19937 random(seed);
    std::set<std::string> deals;
    long storedMoves = 0;
    int runs = 0;
    for (; static_cast<int>(deals.size()) < rounds + 1 && runs < rounds * 40; ++runs) {
        const unsigned runSeed = static_cast<unsigned>(random());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameRun(dataFolder, runSeed).PlayUntilKilled();
        }
        const auto life =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(500, 9000)(random));
        int status = 0;
        if (!LiveFor(child, life, status)) {
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "run " << runs << " (seed " << runSeed << ") ended by itself: "
            << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status)));
        if (const auto record = StoredRecord(dataFolder)) {
            CheckStoredRound(*record, deals, storedMoves);
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "after run " << runs << " (seed " << runSeed << ")";
                break;
            }
        }
    }
    std::printf("soak: %zu rounds over %d killed runs; the stored rounds held %ld moves\n",
                deals.size() - 1, runs, storedMoves);
    EXPECT_GE(static_cast<int>(deals.size()), rounds + 1) << "rounds dealt in " << runs << " runs";
    std::filesystem::remove_all(dataFolder);
}

}  // namespace
}  // namespace spider_app
