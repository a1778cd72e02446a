/*
 * Checks the theme block: which backgrounds, card backs, effects, card faces and win animations
 * are owned, new or selected, and how they are bought, drawn, stored and reported. The fixture
 * loads the shipped definitions and records native game events, refresh messages and coin-bar
 * messages. Item statuses are kept as text in the preferences, and Restart makes a new block read
 * them again. Changes made through the block are therefore checked in memory, in the stored text,
 * in the messages sent and, for some, in the card game's own data.
 */
#include "data/theme/theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/vel_game_plugin.h"
#include "cards/data/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/theme/theme_color.h"
#include "engine/core/game_object.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "tests/data/blocks/data_blocks_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using Status = ThemeItem::ItemStatus;
using Type = ThemeItem::ItemType;

// The tests read the prefabs from the source tree, so changing list lengths, prices or ids there
// changes the numbers expected below.
const std::string kPrefabs = std::string(SPIDER_SOURCE_DIR) + "/assets/bundles/prefabs/";

// Reduces a list to its statuses, so that one comparison covers every item and its position. It
// works for any item type with a status member.
template <class T>
std::vector<Status> Statuses(const std::vector<T>& list) {
    std::vector<Status> statuses;
    for (const T& item : list) {
        statuses.push_back(item.status);
    }
    return statuses;
}

// Short names keep the expected lists readable. In the stored text 1 is Normal, 2 is Selected and
// 3 is NewAvailable; a locked item is left out when a list is saved.
constexpr Status L = Status::Locked;
constexpr Status N = Status::Normal;
constexpr Status S = Status::Selected;
constexpr Status A = Status::NewAvailable;

// The shipped game defines and card-game definitions, with the game-event and coin-bar messages
// kept.
class ThemeBlockTest : public DataBlocksTest {
protected:
    void SetUp() override {
        // The base goes first, as the steps below use what it sets up.
        DataBlocksTest::SetUp();
        torJni.Define("getAppVersionCode", [] { return std::int32_t{90}; });
        game.Define("onGameEvent", [this](const NativeText& id, const NativeText& extra) {
            events.push_back(id.value_or("") + " " + extra.value_or(""));
        });
        // The component types are registered before the prefabs that contain them are loaded and
        // instantiated.
        engine::RegisterType<GameDefines>();
        engine::RegisterType<UIDialogNameGroup>();
        engine::RegisterType<BasicSoundGroup>();
        engine::RegisterType<GameSoundGroup>();
        engine::RegisterType<EffectSoundGroup>();
        engine::RegisterType<UIThemeInfoRecord>();
        // The card game's definitions are only put in the library under their name, while the
        // GameDefines prefab is instantiated here at once.
        PrefabLibrary::S().Add(CardGame::DataMgr::kDefinesPrefab,
                               engine::Prefab::Load(kPrefabs + "CardGameDefines.json"));
        auto defines = engine::Prefab::Load(kPrefabs + "GameDefines.json");
        ASSERT_TRUE(defines && defines->Instantiate());
        Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTheme,
                                        Vorn::OnEvent(this, &ThemeBlockTest::OnRefresh));
        Vorn::EventSystem::S().Register(UICommonMessage::RefreshCoins,
                                        Vorn::OnEvent(this, &ThemeBlockTest::OnCoins));
    }

    void OnRefresh(int, const Vorn::EventParams& param) {
        // The value is 0 after a background is selected or its new marks are cleared, and -1 after
        // a bag draw. Both at and any_cast throw, so a message without a leading int fails the
        // test.
        refreshes.push_back(std::any_cast<int>(param.at(0)));
    }
    void OnCoins(int, const Vorn::EventParams& param) {
        // The value is the change in coins, not the balance: a purchase for 500 arrives as -500.
        coinBar.push_back(std::any_cast<int>(param.at(0)));
    }

    static Theme& theme() { return DataMgr::S().theme(); }
    static Player& player() { return DataMgr::S().player(); }
    // A new block from the stored values, as after a restart.
    static void Restart() { DataMgr::S().Reset(); }
    // Whether a super property was pushed with this JSON member text.
    bool Pushed(const std::string& member) const {
        // Searches every pushed text for a fragment, so a test need not know the other members or
        // when the push happened.
        for (const std::string& text : Analytics("setSuperProperties")) {
            if (text.find(member) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The raw stored text of one kind, such as 0-2;1-1, read past the block to show what was
    // really saved.
    static std::string Stored(const char* kind) {
        return PlayerPrefsMgr::GetString(Theme::Key(kind));
    }

    native::ScriptedNative game{VelGamePlugin_Android::kClassName};
    std::vector<std::string> events;
    std::vector<int> refreshes;
    std::vector<int> coinBar;
};

TEST_F(ThemeBlockTest, FreshInstallDefaultsFollowTheListPosition) {
    // With nothing stored, a status depends on the position alone: the first item is selected, the
    // second background and card back are owned, and the rest are locked.
    EXPECT_EQ(Statuses(theme().GetAllBackgrounds()), (std::vector{S, N, L, L, L, L, L, L}));
    EXPECT_EQ(Statuses(theme().GetAllCardBacks()), (std::vector{S, N, L, L, L, L, L, L}));
    EXPECT_EQ(Statuses(theme().GetAllEffects()), (std::vector{S, L, L, L}));
    EXPECT_EQ(Statuses(theme().GetAllCardFaces()), (std::vector{S, L, L, L, L, L}));
    // Unlike the other kinds, several win animations may be selected together, and the first three
    // start that way.
    EXPECT_EQ(Statuses(theme().GetAllWinAnimations()), (std::vector{S, S, S, L, L, L}));
    EXPECT_EQ(theme().GetAllCardBacks()[3].cardGameThemeIndex, 3);
    EXPECT_EQ(theme().GetAllWinAnimations()[5].price, 1200);
    EXPECT_EQ(theme().GetAllCardFaces()[1].price, 1000);
    EXPECT_EQ(theme().forcedWinAnimation(), -1);
    EXPECT_EQ(theme().unlockCardFaceIndex(), 1);
    EXPECT_EQ(theme().randomBagItemIndex(), 0);

    // Only the two items that are not locked are written, as index, dash and status.
    Theme::SaveUserItems(std::optional(theme().GetAllBackgrounds()), Type::Background);
    EXPECT_EQ(Stored("Background"), "0-2;1-1");
    EXPECT_EQ(Theme::GetItemCount(Type::Background), 2);
    // No effects were saved, so the count is 0 although the defaults include a selected one: it
    // counts stored entries.
    EXPECT_EQ(Theme::GetItemCount(Type::Effect), 0);
}

TEST_F(ThemeBlockTest, StoredTextsLoadWithDefaultsAfterTheStoredEntries) {
    struct Case {
        Type kind;
        const char* text;
        std::vector<Status> statuses;
        bool logged;
    };
    // Entries are matched by position, not by the index written in them: 5-1;4-3 gives the first
    // card back status 1 and the second status 3. As no card back is then selected, the first
    // becomes so. The six entries for four effects show that surplus ones are dropped without a
    // log. Unreadable or out-of-range ones are logged and leave the default.
    const std::vector<Case> cases{
        {Type::Background, "0-1", {S, N, L, L, L, L, L, L}, false},
        {Type::WinAnimation, "0-1", {N, S, S, L, L, L}, false},
        {Type::Effect, "0-1;1-3;2-1;3-2;0-1;1-1", {N, A, N, S}, false},
        {Type::CardBack, "5-1;4-3", {S, A, L, L, L, L, L, L}, false},
        {Type::Effect, "0-2;1;2-x;3-9", {S, L, L, L}, true},
        {Type::CardFace, "0-1;1-2;2--1", {N, S, L, L, L, L}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture must begin before the list is read, since the bad entries are logged while
        // it loads.
        LogCapture log;
        Theme::SetUserItemsInfo(c.kind, c.text);
        // The text is stored behind the block's back, so a new block is needed to read it.
        Restart();
        switch (c.kind) {
            case Type::Background:
                EXPECT_EQ(Statuses(theme().GetAllBackgrounds()), c.statuses);
                break;
            case Type::WinAnimation:
                EXPECT_EQ(Statuses(theme().GetAllWinAnimations()), c.statuses);
                break;
            case Type::Effect:
                EXPECT_EQ(Statuses(theme().GetAllEffects()), c.statuses);
                break;
            case Type::CardBack:
                EXPECT_EQ(Statuses(theme().GetAllCardBacks()), c.statuses);
                break;
            // The remaining kind in the table is the card face.
            default:
                EXPECT_EQ(Statuses(theme().GetAllCardFaces()), c.statuses);
                break;
        }
        EXPECT_EQ(log.Contains(engine::LogType::Error, "Theme: bad stored"), c.logged);
        // Clears the text, so the next case loads this kind from its defaults.
        Theme::SetUserItemsInfo(c.kind, "");
    }
}

TEST_F(ThemeBlockTest, SelectingABackgroundStoresSyncsAndReports) {
    auto& backgrounds = theme().GetAllBackgrounds();
    theme().GeneratorNewBagItem();  // the third background becomes new
    ASSERT_EQ(backgrounds[2].status, A);
    // The draw itself sent a refresh of -1, which would spoil the exact list expected below.
    refreshes.clear();
    EXPECT_TRUE(theme().GetBackgroundsHasNew());

    // The former selection falls back to Normal and the new mark turns into Selected, so nothing
    // is new any more.
    theme().SetSelectedBackground(&backgrounds[2]);
    EXPECT_EQ(Statuses(backgrounds), (std::vector{N, N, S, L, L, L, L, L}));
    EXPECT_FALSE(theme().GetBackgroundsHasNew());
    EXPECT_EQ(Stored("Background"), "0-1;1-1;2-2");
    EXPECT_EQ(refreshes, std::vector<int>{0});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0],
              R"(theme_change {"theme_type":"bg","theme_currentId":"0","theme_changeId":"2"})");
    // The card game has its own ids; here index 2 corresponds to bg03.
    EXPECT_EQ(CardGame::DataMgr::S().GetUsingTableTheme()->id, "bg03");
    EXPECT_TRUE(Pushed(R"("current_bg_inuse":3)"));
    EXPECT_TRUE(Pushed(R"("current_bg_id":2)"));

    // Selected again, locked or foreign: nothing happens.
    theme().SetSelectedBackground(&backgrounds[2]);
    theme().SetSelectedBackground(&backgrounds[5]);
    theme().SetSelectedBackground(nullptr);
    theme().SetSelectedEffect(&backgrounds[1]);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(refreshes.size(), 1u);

    auto& backs = theme().GetAllCardBacks();
    theme().SetSelectedCardBack(&backs[1]);
    EXPECT_EQ(
        events.back(),
        R"(theme_change {"theme_type":"cardback","theme_currentId":"0","theme_changeId":"1"})");
    EXPECT_EQ(CardGame::DataMgr::S().GetUsingCardBackTheme()->id, "0102");

    // The selections must come back from the stored texts, as the new block shares no state with
    // the old one.
    Restart();
    EXPECT_EQ(theme().GetSelectedBackground()->index, 2);
    EXPECT_EQ(theme().GetSelectedCardBack()->index, 1);
}

TEST_F(ThemeBlockTest, ClearingNewMarksAlwaysReports) {
    // Nothing is new yet, but the refresh is sent all the same.
    theme().SetBackgroundsNormal();
    EXPECT_EQ(refreshes, std::vector<int>{0});
    // The first draw marks a background and the second an effect. Clearing the effects therefore
    // leaves the overall mark on until the backgrounds are cleared too.
    theme().GeneratorNewBagItem();
    theme().GeneratorNewBagItem();
    EXPECT_TRUE(theme().GetThemeHasNewV());
    theme().SetEffectNormal();
    EXPECT_EQ(Statuses(theme().GetAllEffects()), (std::vector{S, N, L, L}));
    EXPECT_EQ(Stored("Effect"), "0-2;1-1");
    EXPECT_TRUE(theme().GetThemeHasNewV());
    theme().SetBackgroundsNormal();
    EXPECT_FALSE(theme().GetThemeHasNewV());
}

TEST_F(ThemeBlockTest, WinAnimationsBuyAddAndRemove) {
    auto& wins = theme().GetAllWinAnimations();
    // One coin below the price of 500: the purchase must fail without changing status or coins and
    // without an event.
    player().coins(499);
    EXPECT_FALSE(theme().GetWinAnimationsHasNew());
    EXPECT_FALSE(theme().SetSelectedWinAnimation(&wins[3]));
    EXPECT_EQ(wins[3].status, L);
    EXPECT_EQ(player().coins(), 499);
    EXPECT_TRUE(events.empty());

    player().coins(500);
    // For win animations this answers whether a locked one can be paid for, so it changes with the
    // coins alone.
    EXPECT_TRUE(theme().GetWinAnimationsHasNew());
    // One call both buys and selects: 500 coins become 0, and the bought animation becomes the
    // forced one.
    EXPECT_TRUE(theme().SetSelectedWinAnimation(&wins[3]));
    EXPECT_EQ(player().coins(), 0);
    EXPECT_EQ(coinBar, std::vector<int>{-500});
    EXPECT_EQ(wins[3].status, S);
    EXPECT_EQ(theme().forcedWinAnimation(), 3);
    EXPECT_EQ(theme().GetSpecifiedWinAnimation(), &wins[3]);
    EXPECT_EQ(
        events.back(),
        R"(theme_change {"theme_type":"winanimation","theme_id":3,"theme_changeType":"setSelected"})");
    EXPECT_EQ(Analytics("track").back(), R"(coin_cost {"cost":500,"cost_type":"animation"})");
    // The card game's animation is checked after this explicit call.
    theme().SyncWinAnimationData();
    EXPECT_EQ(CardGame::DataMgr::S().GetUsingAnimationTheme()->id, "win04");

    // On a selected animation the same call deselects it. It stays owned as Normal, and the forced
    // animation goes back to -1.
    EXPECT_TRUE(theme().SetSelectedWinAnimation(&wins[3]));
    EXPECT_EQ(wins[3].status, N);
    EXPECT_EQ(theme().forcedWinAnimation(), -1);
    EXPECT_EQ(
        events.back(),
        R"(theme_change {"theme_type":"winanimation","theme_id":3,"theme_changeType":"setNormal"})");
    EXPECT_EQ(Stored("WinAnimation"), "0-2;1-2;2-2;3-1");

    // Re-adding an owned one costs nothing.
    player().coins(900);
    EXPECT_TRUE(theme().SetSelectedWinAnimation(&wins[3]));
    EXPECT_EQ(player().coins(), 900);

    // These three are selected, so each call turns one off and leaves the fourth alone.
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE(theme().SetSelectedWinAnimation(&wins[static_cast<size_t>(i)]));
    }
    const size_t sent = events.size();
    // The last selected animation cannot be turned off. The call still answers true, but the
    // status stays and no event is sent.
    EXPECT_TRUE(theme().SetSelectedWinAnimation(&wins[3]));  // the only one left
    EXPECT_EQ(wins[3].status, S);
    EXPECT_EQ(events.size(), sent);
    // Counts owned animations whether selected or not: the three given at the start and the bought
    // one.
    EXPECT_EQ(theme().GetUnlockWinAnimationsNum(), 4);
}

TEST_F(ThemeBlockTest, WinAnimationPricesRepeatTheLastEntry) {
    // The prices are replaced before the list is first asked for, since it takes them over when it
    // is built. With two prices for six animations, indexes 1 to 5 get 70.
    GameDefines::S()
        ->gameObject()
        ->GetComponentsInChildren<ThemeItemWinAnimationInfo>(true)
        .front()
        ->prices = {0, 70};
    auto& wins = theme().GetAllWinAnimations();
    EXPECT_EQ(wins[0].price, 0);
    for (size_t i = 1; i < wins.size(); ++i) {
        EXPECT_EQ(wins[i].price, 70) << i;
    }
}

TEST_F(ThemeBlockTest, CardFacesAreBoughtOnceAndMarkedNewOnlyWhileForSale) {
    auto& faces = theme().GetAllCardFaces();
    // One coin short of the price of 1000, so the face is neither announced nor sold.
    player().coins(999);
    EXPECT_FALSE(theme().GetCardFaceHasNew());
    EXPECT_FALSE(theme().UnlockCardFace(&faces[1]));
    EXPECT_EQ(faces[1].status, L);

    player().coins(1200);
    EXPECT_TRUE(theme().GetCardFaceHasNew());
    // Buying also selects: 1200 coins become 200, the old face falls back to Normal and the next
    // face for sale is index 2.
    EXPECT_TRUE(theme().UnlockCardFace(&faces[1]));
    EXPECT_EQ(player().coins(), 200);
    EXPECT_EQ(Statuses(faces), (std::vector{N, S, L, L, L, L}));
    // The bought face costs nothing in memory; the stored text keeps only its status, so a restart
    // brings the price back.
    EXPECT_EQ(faces[1].price, 0);
    EXPECT_EQ(theme().unlockCardFaceIndex(), 2);
    EXPECT_EQ(Analytics("track").back(), R"(coin_cost {"cost":1000,"cost_type":"cardface"})");
    EXPECT_EQ(
        events.front(),
        R"(theme_change {"theme_type":"cardface","theme_currentId":"0","theme_changeId":"1"})");
    EXPECT_EQ(CardGame::DataMgr::S().GetUsingCardFaceTheme(0)->id, "face02");
    EXPECT_EQ(CardGame::DataMgr::S().GetUsingCardFaceTheme(51)->id, "face02");

    // After a restart the owned face has its price back, but it is neither new nor charged.
    theme().SetSelectedCardFace(&faces[0], false);
    Restart();
    auto& reloaded = theme().GetAllCardFaces();
    player().coins(1100);
    EXPECT_EQ(reloaded[1].price, 1000);
    EXPECT_EQ(theme().unlockCardFaceIndex(), 2);
    // The 1100 coins would cover the 1000 asked for face 1, so this shows that an owned face is
    // not counted as for sale.
    EXPECT_FALSE(theme().GetCardFaceHasNew());
    EXPECT_TRUE(theme().UnlockCardFace(&reloaded[1]));
    EXPECT_EQ(player().coins(), 1100);
    EXPECT_EQ(reloaded[1].status, S);
    EXPECT_EQ(theme().unlockCardFaceIndex(), 2);
    // A single entry proves that only the first unlock was paid for.
    EXPECT_EQ(coinBar, std::vector<int>{-1000});
}

TEST_F(ThemeBlockTest, StoredValuesOutOfRangeAreLoggedAndReplaced) {
    // The values are stored before the block is first used in this test. The six win animations
    // have indexes 0 to 5, so 6 is just past the end.
    PlayerPrefsMgr::SetInt(Theme::Key("forcedWinAnimation"), 6, true);
    PlayerPrefsMgr::SetInt(Theme::Key("UnlockingCardFaceIndex"), -4, true);
    PlayerPrefsMgr::SetInt(Theme::Key("randomBagItemIndex"), -3, true);
    LogCapture log;
    EXPECT_EQ(theme().GetSpecifiedWinAnimation(), nullptr);
    // The replacement is written back to the preferences, not merely used in memory.
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Theme::Key("forcedWinAnimation")), -1);
    // The card faces are loaded before the index is asked for, as the index is checked against
    // them.
    theme().GetAllCardFaces();
    EXPECT_EQ(theme().unlockCardFaceIndex(), 1);
    EXPECT_EQ(theme().randomBagItemIndex(), 0);
    // With the draw position back at 0, the order starts again at its first kind, a background.
    EXPECT_EQ(theme().GeneratorNewBagItem()->itemType(), Type::Background);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "forcedWinAnimation 6"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "UnlockingCardFaceIndex -4"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "randomBagItemIndex -3"));

    // Too large a value is brought down instead of going back to 1: with six card faces, 40
    // becomes 7.
    PlayerPrefsMgr::SetInt(Theme::Key("UnlockingCardFaceIndex"), 40, true);
    Restart();
    theme().GetAllCardFaces();
    EXPECT_EQ(theme().unlockCardFaceIndex(), 7);
}

TEST_F(ThemeBlockTest, BagDrawsFollowTheFixedOrderThenChooseAmongWhatIsLeft) {
    std::vector<Type> kinds;
    std::vector<int> indexes;
    for (int draw = 0; draw < 11; ++draw) {
        // A draw turns a locked item into a new one and returns it. Within a kind the lowest
        // locked index goes first, which is why the first background drawn is index 2.
        ThemeItem* item = theme().GeneratorNewBagItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->status, A);
        kinds.push_back(item->itemType());
        indexes.push_back(item->index);
    }
    using enum ThemeItem::ItemType;
    EXPECT_EQ(kinds, (std::vector{Background, Effect, CardBack, Background, Effect, CardBack,
                                  Background, Effect, CardBack, Background, Background}));
    // Effects ran out at the eighth draw, so the eleventh, an effect's turn, gave a background.
    EXPECT_EQ(indexes, (std::vector{2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 6}));
    EXPECT_EQ(theme().randomBagItemIndex(), 11);
    // Each draw sends one refresh, and its value is -1 whatever kind was drawn.
    EXPECT_EQ(refreshes, std::vector<int>(11, -1));
    EXPECT_EQ(Stored("Effect"), "0-2;1-3;2-3;3-3");
    // Card backs 0 and 1 are owned from the start and three were drawn, which makes five.
    EXPECT_TRUE(Pushed(R"("current_faceback_own":5)"));
    // Owned items never turn new.
    EXPECT_EQ(theme().GetAllBackgrounds()[1].status, N);

    std::vector<Type> later;
    // Ends when a draw returns null. Eight backgrounds less two owned and five drawn leave one;
    // eight card backs less two owned and three drawn leave three.
    while (ThemeItem* item = theme().GeneratorNewBagItem()) {
        later.push_back(item->itemType());
    }
    EXPECT_EQ(later.size(), 1u + 3u);  // one background and three card backs were left
    EXPECT_EQ(theme().randomBagItemIndex(), 15);
    const size_t reported = refreshes.size();
    // An empty draw must move neither the position nor the refresh count, or a used-up bag would
    // go on changing stored state.
    EXPECT_EQ(theme().GeneratorNewBagItem(), nullptr);
    EXPECT_EQ(theme().randomBagItemIndex(), 15);
    EXPECT_EQ(refreshes.size(), reported);
}

TEST_F(ThemeBlockTest, UpgradeFromAnOldVersionRebuildsTheWinAnimations) {
    struct Case {
        int lastVersionCode;
        std::vector<Status> statuses;
    };
    // The two versions lie on either side of the limit: coming from 80 rebuilds the list, coming
    // from 81 keeps what is stored. In the second case 0-1;1-2 gives N and S, and the third
    // animation takes its default.
    for (const Case& c : {Case{80, {S, S, S, S, S, L}}, Case{81, {N, S, S, L, L, L}}}) {
        SCOPED_TRACE(c.lastVersionCode);
        Theme::SetUserItemsInfo(Type::WinAnimation, "0-1;1-2");
        theme().forcedWinAnimation(2);
        Restart();
        theme().OnAppUpgrade(c.lastVersionCode);
        EXPECT_EQ(Statuses(theme().GetAllWinAnimations()), c.statuses);
        // A second restart shows that the result was saved and did not live only in the block that
        // handled the upgrade.
        Restart();
        EXPECT_EQ(Statuses(theme().GetAllWinAnimations()), c.statuses);
    }
    EXPECT_EQ(theme().forcedWinAnimation(), 2);  // the version-81 case kept it
    // Version 12 is also below the limit, so this call clears the forced animation that the case
    // before had kept.
    theme().OnAppUpgrade(12);
    EXPECT_EQ(theme().forcedWinAnimation(), -1);
    EXPECT_EQ(Statuses(theme().GetAllWinAnimations()), (std::vector{S, S, S, S, S, L}));
}

TEST_F(ThemeBlockTest, WithoutTheGameDefinesNothingStoredIsLost) {
    Theme::SetUserItemsInfo(Type::Background, "0-1;1-2");
    Theme::SetUserItemsInfo(Type::WinAnimation, "0-2;1-2;2-2;3-2");
    // Without this object there are no item lists, so any save made from the empty lists would
    // wipe the texts stored above.
    engine::Object::DestroyImmediate(GameDefines::S()->gameObject());
    // The new block has to build its lists without the definitions, instead of keeping ones built
    // earlier.
    Restart();
    LogCapture log;
    EXPECT_TRUE(theme().GetAllBackgrounds().empty());
    EXPECT_EQ(theme().GetSelectedBackground(), nullptr);
    theme().SetBackgroundsNormal();
    // Version 10 would normally rebuild the win animations; without definitions the stored text
    // must stay as it is.
    theme().OnAppUpgrade(10);
    EXPECT_EQ(theme().GeneratorNewBagItem(), nullptr);
    EXPECT_EQ(Stored("Background"), "0-1;1-2");
    EXPECT_EQ(Stored("WinAnimation"), "0-2;1-2;2-2;3-2");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "upgrade reset is skipped"));
}

TEST_F(ThemeBlockTest, ThemeColourFollowsTheSelectedBackground) {
    auto* object = engine::GameObject::Create("Button");
    auto* image = object->AddComponent<engine::Image>();
    // The grey and the half alpha are chosen so that a change of colour and a kept alpha can be
    // told apart.
    image->SetColor({0.2f, 0.2f, 0.2f, 0.5f});
    auto* colour = object->AddComponent<ThemeColor>();
    colour->m_type = UITheme::ThemeType::PlayBtn;
    // Called by hand, as no theme message has been sent yet for this component.
    colour->OnRefreshTheme(0, {});
    const engine::Color classic =
        theme().GetUIThemeInfo()->GetColorByType(UITheme::ThemeType::PlayBtn);
    EXPECT_FLOAT_EQ(image->color().r, classic.r);
    // By default the image keeps its own alpha and takes just the colour from the theme.
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);

    auto& backgrounds = theme().GetAllBackgrounds();
    // No direct refresh follows, so the new colour below must have reached the component through
    // the message sent by the selection.
    theme().SetSelectedBackground(&backgrounds[1]);
    const engine::Color blue =
        theme().GetUIThemeInfo()->GetColorByType(UITheme::ThemeType::PlayBtn);
    EXPECT_NE(blue.b, classic.b);
    EXPECT_FLOAT_EQ(image->color().b, blue.b);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);

    // With this flag set, the image's own alpha is replaced by the theme's.
    colour->m_ignoreAlpha = true;
    colour->OnRefreshTheme(0, {});
    EXPECT_FLOAT_EQ(image->color().a, blue.a);

    // A background without a colour theme leaves the colours and logs.
    auto* labelObject = engine::GameObject::Create("Label");
    auto* text = labelObject->AddComponent<engine::Text>();
    text->SetColor({0, 0, 0, 1});
    GameDefines* defines = GameDefines::S();
    engine::Object::DestroyImmediate(defines->gameObject());
    // The capture starts before the component is added, because adding it is enough to look up the
    // colour and log.
    LogCapture log;
    labelObject->AddComponent<ThemeColor>();
    // The label was black before, so a red of 0 means that no colour was applied.
    EXPECT_EQ(text->color().r, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "当前背景未配置主题色"));
}

}  // namespace
