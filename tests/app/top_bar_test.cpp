/*
 * Checks the shell's top bar in a booted game with a dealt table: coin gains that fly a token and
 * count up, spends that count down, flights that are closed early, and how the top and status bars
 * are drawn. The tests set the player's coins first and then ask for the change through UIMgr or
 * the event system, since the booked total and the shown count are separate. They then step frames
 * and read the bar's height, its text, the flight and the order of callbacks. Rendered pixels
 * confirm that the parts are really on the screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_system.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "shell/bars/coin_bar.h"
#include "shell/bars/game_status_bar.h"
#include "shell/bars/tokens_fly_effect.h"
#include "shell/bars/top_bar.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// Each test calls BootToBar first. The accessors look the bar up afresh on the current GamePage at
// every call and keep no pointer between calls.
class TopBarTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        // The flag is static, so it is set again for each test and does not depend on what an
        // earlier one left behind.
        TopBar::bShow = true;
    }
    // Bar() is checked before Coins() and Container(), because both of those dereference it
    // without a test of their own.
    void BootToBar() {
        BootToDealtTable();
        ASSERT_NE(Bar(), nullptr);
        ASSERT_NE(Coins(), nullptr);
        // The bar waits above the screen.
        EXPECT_EQ(Container()->anchoredPosition().y, TopBar::kHiddenY);
    }
    // Gives nullptr when the page has no child of that name or the child has no TopBar;
    // GamePage::S() itself must exist already.
    static TopBar* Bar() {
        engine::Transform* bar = GamePage::S()->transform()->Find("TopBar");
        return bar != nullptr ? bar->gameObject()->GetComponent<TopBar>() : nullptr;
    }
    static engine::RectTransform* Container() { return Bar()->m_rtContainer.get(); }
    static CoinBar* Coins() { return Bar()->m_coinBar.get(); }
    static std::string Shown() { return Coins()->m_textCoins->text(); }
    static Player& ThePlayer() { return DataMgr::S().player(); }
    // Books a gain as the features do, then asks the bar to show it.
    static void Gain(int coins, std::vector<std::string>& log, const std::string& name) {
        // The total is raised before the bar is asked, so the player already owns the coins while
        // the bar still shows the old count. The callback keeps `name` by copy but `log` by
        // reference, so the log must outlive the flight.
        ThePlayer().coins(ThePlayer().coins() + coins);
        UIMgr::S().AddCoins(
            coins, {100, 100, 0}, [&log, name] { log.push_back(name); }, true);
    }
    // The first flight found below the UI canvas, or nullptr when there is none. The tests use it
    // both to wait for a flight and to prove that it is gone.
    static TokensFlyEffect* Flight() {
        engine::Canvas* canvas = UIMgr::S().uiCanvas.get();
        for (TokensFlyEffect* effect :
             canvas->gameObject()->GetComponentsInChildren<TokensFlyEffect>(false)) {
            // Leaves in the first pass: one effect is enough, and the return below is reached only
            // for an empty list.
            return effect;
        }
        return nullptr;
    }
};

TEST_F(TopBarTest, ACoinGainSlidesTheBarInFliesTheTokenCountsUpAndSlidesOut) {
    BootToBar();
    ThePlayer().coins(100);
    // The bar's count is set to match the player's 100, so that the gain of 20 has a known start
    // and must end at 120.
    Coins()->ShowCoin(100);
    std::vector<std::string> log;
    Gain(20, log, "gain");
    ASSERT_TRUE(RunUntil([] { return Flight() != nullptr; }, 1)) << "the flight follows the bar";
    EXPECT_EQ(Container()->anchoredPosition().y, 0) << "the bar has arrived first";
    EXPECT_TRUE(UIMgr::S().isflyEffectDisplay());
    // A raw pointer into the running flight. It is last used for the picture below, before the
    // flight is allowed to end.
    FlyToken* token = Flight()->m_contentCoinObj.get();
    Step(kFrame, 1);
    EXPECT_EQ(token->m_tokensNumText->text(), "+20");
    EXPECT_EQ(Coins()->currentDisplayedCoins(), 100) << "no count before the token lands";

    // Look at the token in flight over the shown bar.
    ASSERT_TRUE(RunUntil([&] { return token->m_display->alpha() == 1; }, 1));
    {
        // Lives for this block only, so that the frames inside it are laid out and drawn into
        // m_renderer; the rest of the test needs no picture.
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 2);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/top_bar_flight.png");
        }
        const auto at = [&](engine::Transform* part) {
            const engine::Vector3 p = part->position();
            // Positions count y upwards from the bottom while image rows count down from the top,
            // hence the flip: in a picture 960 high, y = 900 is read from row 59.
            return shot.Pixel(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
        };
        const auto coin = at(Coins()->m_imageCoin->transform());
        EXPECT_GT(coin.r, 200) << "the bar's gold coin";
        EXPECT_GT(coin.g, 150);
        // Gold means that blue lies more than 50 below red; a white or grey pixel, with equal
        // channels, fails this.
        EXPECT_LT(coin.b + 50, coin.r);
        const auto pill = at(Coins()->m_textCoins->transform());
        EXPECT_LT(pill.b + pill.g, 2 * 255) << "white digits or the dark pill";
        const auto flying = at(token->m_token.get());
        EXPECT_GT(flying.r, 180) << "the flying coin";
        EXPECT_LT(flying.b + 50, flying.r);
    }

    // The count's target and the text are awaited separately: currentDisplayedCoins() reads 120 as
    // soon as the token lands, while the text is still given time to run up to it.
    ASSERT_TRUE(RunUntil([] { return Coins()->currentDisplayedCoins() == 120; }, 2))
        << "the token's arrival starts the count";
    EXPECT_TRUE(log.empty()) << "the count runs for the rest of the flight";
    ASSERT_TRUE(RunUntil([] { return Shown() == "120"; }, 1));
    EXPECT_TRUE(log.empty()) << "the bar slides out before the caller hears of it";
    ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 1));
    // Checked in the very frame in which the callback was noticed, which fixes the order: the bar
    // is out, the flight flag is cleared and the effect is gone by the time the caller hears of
    // it.
    EXPECT_EQ(Container()->anchoredPosition().y, TopBar::kHiddenY);
    EXPECT_FALSE(UIMgr::S().isflyEffectDisplay());
    EXPECT_EQ(Flight(), nullptr) << "the effect closed itself";
    // Two long frames give a repeated callback the time to show up in the log.
    Step(1.0, 2);
    EXPECT_EQ(log, std::vector<std::string>{"gain"}) << "once";
}

TEST_F(TopBarTest, OverlappingGainsShareOneSlideAndSpendsOnlyCountDown) {
    BootToBar();
    ThePlayer().coins(50);
    Coins()->ShowCoin(50);
    std::vector<std::string> log;
    Gain(10, log, "first");
    // One frame of 0.2 s leaves the bar part of the way in, so the second gain meets a slide that
    // is still running.
    Step(0.2, 1);
    Gain(5, log, "second");
    EXPECT_EQ(Bar()->showCount(), 2);
    // The bar is on its way in: the second token flies at once and lands first; the bar
    // stays in until the first has landed too, and leaves before that caller hears of it.
    int reentries = 0;
    // Starts from the height in mid-slide, so the slide already under way is not counted as a
    // re-entry.
    float last = Container()->anchoredPosition().y;
    std::vector<float> heardAt;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Runs after each frame and adds the bar's height when the log has grown. The front
            // entry thus belongs to "second" and the back one to "first".
            if (heardAt.size() < log.size()) {
                heardAt.push_back(Container()->anchoredPosition().y);
            }
            const float y = Container()->anchoredPosition().y;
            // Hidden is the higher position, so a move from exactly kHiddenY to a smaller y is the
            // start of another slide in.
            reentries += last == TopBar::kHiddenY && y < TopBar::kHiddenY ? 1 : 0;
            last = y;
            return log.size() == 2;
        },
        5));
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(heardAt.front(), 0) << "the bar is still in for the first flight";
    EXPECT_EQ(heardAt.back(), TopBar::kHiddenY) << "out after the last";
    // 50 + 10 + 5: both gains have been counted, whichever token landed first.
    EXPECT_EQ(Shown(), "65");
    EXPECT_EQ(reentries, 0) << "one slide in for both";

    // A spend never moves the bar and counts down in 0.3 s.
    ThePlayer().coins(35);
    // From 65 down to 35. The total is booked before the call, as with a gain, but no start
    // position is needed because nothing flies.
    UIMgr::S().AddCoins(
        -30, {}, [&] { log.push_back("spend"); }, true);
    Step(0.1, 1);
    EXPECT_EQ(Flight(), nullptr) << "no token for a spend";
    EXPECT_NE(Shown(), "35");
    // With the frame before, this makes 0.4 s, past the 0.3 s of the count; after the first 0.1 s
    // the text had to differ from 35 still.
    Step(0.1, 3);
    EXPECT_EQ(Shown(), "35");
    EXPECT_EQ(log.back(), "spend");
    EXPECT_EQ(Container()->anchoredPosition().y, TopBar::kHiddenY);

    // A change of the wrong form is ignored, its callback too.
    Vorn::EventSystem::S().Send(
        UICommonMessage::RefreshCoins,
        {5, engine::Vector3{}, UIMgr::Callback([&] { log.push_back("x"); })});
    Step(2.0, 2);
    // The entries are "second", "first" and "spend"; an "x" would make a fourth.
    EXPECT_EQ(log.size(), 3U);
    EXPECT_EQ(Shown(), "35");
}

TEST_F(TopBarTest, AClosedOrUnknownFlightFreesTheBackKeyWithoutCallingBack) {
    BootToBar();
    int arrived = 0;
    int finished = 0;
    // Starts a flight directly, without UIMgr::AddCoins, and counts both of its callbacks, so a
    // sum of zero at the end proves that neither ran.
    const auto fly = [&](TokensFlyEffect::TextType type) {
        return TokensFlyEffect::Show(
            type, 3, nullptr, {10, 10, 0}, Coins()->m_imageCoin->transform(), {0, 0},
            [&] { ++finished; }, [&](float) { ++arrived; }, {0, 0}, EffectSound::AddCoin, true);
    };
    ASSERT_NE(fly(TokensFlyEffect::TextType::EXP), nullptr);
    Step(kFrame, 3);
    EXPECT_TRUE(UIMgr::S().isflyEffectDisplay());
    Vorn::EventSystem::S().Send(UICommonMessage::CloseTokensFlyEffect);
    // Read with no frame in between: the flag must fall while the message is being sent, although
    // the object itself is given two more frames to go.
    EXPECT_FALSE(UIMgr::S().isflyEffectDisplay()) << "the back key works again at once";
    Step(kFrame, 2);
    EXPECT_EQ(Flight(), nullptr);

    // A value outside the types the effect knows. Show still returns an effect, which has to end
    // by its own timeout.
    ASSERT_NE(fly(static_cast<TokensFlyEffect::TextType>(7)), nullptr);
    // After 0.4 s the effect must still be there; the next two frames bring it to 0.8 s, past the
    // 0.5 s limit.
    Step(0.2, 2);
    EXPECT_NE(Flight(), nullptr);
    Step(0.2, 2);
    EXPECT_EQ(Flight(), nullptr) << "an unknown token closes after 0.5 s";
    EXPECT_FALSE(UIMgr::S().isflyEffectDisplay());
    Step(2.0, 2);
    EXPECT_EQ(arrived + finished, 0) << "neither callback runs";
}

TEST_F(TopBarTest, TheTopAndStatusBarsAreDrawnInBothOrientationsAndHands) {
    BootToBar();
    ThePlayer().coins(1234);
    Coins()->ShowCoin(1234);
    GameStatusBar* status = GamePage::S()->m_gameStatusBar.get();
    ASSERT_NE(status, nullptr);
    // The pictures below need the status bar at rest, and it comes in only after the deal, hence
    // the long limit of 8 s.
    ASSERT_TRUE(RunUntil([&] { return status->m_rtContainerP->anchoredPosition().y == 0; }, 8))
        << "the status bar slides in after the deal";
    engine::UiSystem ui(engine(), &m_renderer);
    // Both hands in both orientations make four passes, all on the same table.
    for (const bool left : {false, true}) {
        CardGame::DataMgr::S().settings().hand =
            left ? CardGame::Setting::Hand::Left : CardGame::Setting::Hand::Right;
        // Writing the setting is not enough: the message tells the listeners to apply the new
        // hand.
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings,
                                    {static_cast<int>(CardGame::Setting::Type::Hand)});
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
            const std::string name =
                std::to_string(width) + "x" + std::to_string(height) + (left ? "_left" : "_right");
            SCOPED_TRACE(name);
            // The screen and the renderer are resized together, or the layout and the picture
            // would disagree; the frames that follow let the bars settle in the new size.
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            Step(kFrame, 3);
            {
                const engine::render::Image& bars = m_renderer.screen();
                // The icon is reached as a sibling of the time text, so the check follows the
                // status bar's layout wherever the hand and the orientation put it.
                const engine::Vector3 p =
                    status->m_textTime->transform()->parent()->Find("Icon")->position();
                const auto clock =
                    bars.Pixel(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
                // The three channels add up to 765 at most, so more than 600 asks for a bright
                // pixel, above 200 on average.
                EXPECT_GT(clock.r + clock.g + clock.b, 600) << "the status bar's white clock";
                // On the screen, and clear of the columns' tops.
                const auto strip = status->m_rtContainerP->GetWorldCorners();
                EXPECT_GE(strip[0].x, 0);
                EXPECT_GE(strip[0].y, 0);
                EXPECT_LE(strip[2].x, static_cast<float>(width));
                // Corner 0 is used as the lower left and corner 2 as the upper right; one unit of
                // slack at the top allows for rounding.
                EXPECT_LE(strip[2].y, static_cast<float>(height) + 1);
                for (int pile = 0; pile < 10; ++pile) {
                    const engine::Vector3 top =
                        GameMgr::S()
                            ->playingTableUI
                            ->GetPileUI(CardGame::Spider::SpiderRegion::Type::Tableau, pile)
                            ->transform()
                            ->position();
                    // Tests the position of each of the ten columns, not its whole area: the point
                    // may touch the strip's edge but not lie within it.
                    EXPECT_FALSE(top.x > strip[0].x && top.x < strip[2].x && top.y > strip[0].y &&
                                 top.y < strip[2].y)
                        << "column " << pile;
                }
            }
            // Shown directly and without a callback, since no coins change here; the wait makes
            // sure that the slide is over before the picture.
            Bar()->TopBarShow(nullptr);
            ASSERT_TRUE(RunUntil([] { return Container()->anchoredPosition().y == 0; }, 1));
            Step(kFrame, 2);
            const engine::render::Image& shot = m_renderer.screen();
            if (const char* folder = std::getenv("SPIDER_SHOTS")) {
                shot.SavePng(std::string(folder) + "/top_bar_" + name + ".png");
            }
            const auto corners = Container()->GetWorldCorners();
            EXPECT_GE(corners[0].x, 0) << "the top bar is on the screen";
            EXPECT_LE(corners[2].x, static_cast<float>(width));
            EXPECT_LE(corners[2].y, static_cast<float>(height) + 1);
            // `height` is a structured binding, which C++17 lambdas cannot capture directly, so it
            // is copied in under the same name.
            const auto at = [&, height = height](engine::Transform* part) {
                const engine::Vector3 p = part->position();
                return shot.Pixel(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
            };
            const auto coin = at(Coins()->m_imageCoin->transform());
            EXPECT_GT(coin.r, 200) << "the gold coin";
            EXPECT_LT(coin.b + 50, coin.r);
            EXPECT_EQ(Shown(), "1234");
            // Each pass leaves the bar hidden again, so the next one looks at the status bar
            // without the top bar over it.
            Bar()->TopBarHide(nullptr);
            ASSERT_TRUE(
                RunUntil([] { return Container()->anchoredPosition().y == TopBar::kHiddenY; }, 1));
        }
    }
}

}  // namespace
}  // namespace spider_app
