/*
 * Renders cards, piles and whole Spider tables on a software renderer, writes the picture as PNG
 * files and checks the colours of a few chosen pixels. The base fixture builds the host, the
 * screen and a canvas with a stretched table background, and tears them down again. Tests put
 * views on that canvas, step the host so that they start and draw, then save and sample through
 * PixelOf and the colour predicates. The table fixture adds the game defines and a canvas of full
 * size, and its landscape variant changes the screen size alone. The tests are skipped when the
 * packed theme art is absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/spider_piles.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/singleton.h"
#include "tests/cards/spider/table_builder.h"
#include "tests/framework/adapt/native_stand_in.h"

namespace CardGame::Spider {
namespace {

// Card views and a tableau column drawn with the packed theme art on a software screen.
class CardViewScreenshotTest : public ::testing::Test {
protected:
    // Skipping returns from this method before anything is built, so m_canvas stays null and a
    // derived SetUp must check for the skip before it goes on.
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        if (!std::filesystem::exists(std::string(SPIDER_STREAMING_ASSETS_DIR) + "/cardface")) {
            GTEST_SKIP() << "the theme bundles are not packed";
        }
        engine::TestHostSettings settings;
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        m_host = std::make_unique<engine::TestHost>(settings);
        // The tween manager is static and outlives one host, so it is emptied before its frame
        // stage is hooked into the new engine.
        engine::TweenManager::Clear();
        engine::TweenManager::InstallFrameStage(m_host->engine());
        // ScreenSize is virtual, and by the time SetUp runs the derived fixture is complete, so an
        // override decides the size of both renderer and screen.
        const auto [width, height] = ScreenSize();
        m_renderer = std::make_unique<engine::render::SoftwareRenderer>(width, height);
        engine::Screen::SetSize(width, height);
        m_ui = std::make_unique<engine::UiSystem>(m_host->engine(), m_renderer.get());
        // The defines are read from the source tree, while the theme art comes from the streaming
        // assets path given to the host.
        PrefabLibrary::S().Add(
            DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        m_canvas = root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();

        engine::GameObject* background = engine::GameObject::Create("Background", m_canvas);
        auto* rect = background->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the background over the
        // canvas, so it also follows when a derived fixture resizes the canvas later. As the
        // canvas's first child it lies behind the views added afterwards.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* image = background->AddComponent<engine::Image>();
        if (const TableTheme* table = DataMgr::S().GetUsingTableTheme()) {
            // The picture is kept in a member because the image below is handed just the pointer
            // taken from it.
            m_background = table->tableBg.bgResource();
        }
        image->SetSprite(m_background.get());
    }

    // Objects go first, while the engine they belong to is still there, and the UI system goes
    // before the renderer whose raw pointer it was given. GoogleTest calls this after a skipped
    // SetUp too, hence the null check; resetting the empty pointers then does nothing.
    void TearDown() override {
        if (m_canvas != nullptr) {
            engine::Object::DestroyImmediate(m_canvas->gameObject());
        }
        engine::TweenManager::Clear();
        m_ui.reset();
        m_renderer.reset();
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

    // The number of cards made so far serves as the card's id, so ids are distinct within one
    // test. The returned pointer stays valid as the vector grows, because each card has its own
    // heap allocation.
    Card* MakeCard(Card::Suit suit, Card::Value value, bool faceUp, bool touchable) {
        auto card = std::make_unique<Card>(suit, value, static_cast<int>(m_cards.size()));
        card->faceUp = faceUp;
        card->beCanTouch = touchable;
        m_cards.push_back(std::move(card));
        return m_cards.back().get();
    }

    CardUI* MakeView(Card* card) {
        CardUI* view = CardUI::Create(m_canvas);
        view->cardInfo = card;
        return view;
    }

    virtual std::pair<int, int> ScreenSize() const { return {600, 900}; }

    // A failed save is a fatal assertion, but that leaves just this helper; the calling test runs
    // on to its pixel checks.
    void Save(const std::string& file) {
        ASSERT_TRUE(m_renderer->SavePng(file));
        std::cout << "wrote " << std::filesystem::absolute(file) << "\n";
    }

    // The colour drawn at a point of a view, given as fractions of its width and height from
    // its bottom-left corner.
    engine::render::Rgba8 PixelOf(const engine::RectTransform& view, float across, float up) const {
        // Corner 0 is the bottom left and corner 2 the top right. The fractions are not clamped,
        // so a value above 1 samples beside the view.
        const auto corners = view.GetWorldCorners();
        const float x = corners[0].x + across * (corners[2].x - corners[0].x);
        const float y = corners[0].y + up * (corners[2].y - corners[0].y);
        // World y grows upwards while pixel rows count down from the top. On a screen 900 high, y
        // = 0 reads row 899 and y = 899 reads row 0.
        return m_renderer->screen().Pixel(static_cast<int>(x),
                                          m_renderer->height() - 1 - static_cast<int>(y));
    }

    static bool Light(engine::render::Rgba8 p) { return p.r > 215 && p.g > 215 && p.b > 200; }
    // Accepts a middling red from 121 to 199 with blue less than 30 away from it, which keeps out
    // both a bright face and a strongly blue back.
    static bool Greyed(engine::render::Rgba8 p) {
        return p.r < 200 && p.r > 120 && std::abs(p.r - p.b) < 30;
    }
    static bool Blue(engine::render::Rgba8 p) { return p.b > p.r + 40 && p.b > p.g + 20; }
    static bool Green(engine::render::Rgba8 p) { return p.g > p.r + 40 && p.g > p.b + 20; }

    NativeStandIn m_native;
    std::unique_ptr<engine::render::SoftwareRenderer> m_renderer;
    std::unique_ptr<engine::TestHost> m_host;
    std::unique_ptr<engine::UiSystem> m_ui;
    engine::RectTransform* m_canvas = nullptr;
    Picture m_background;
    // Owns the cards that the views refer to by raw pointer. It is destroyed with the fixture,
    // after TearDown has taken down the canvas and its views.
    std::vector<std::unique_ptr<Card>> m_cards;
};

TEST_F(CardViewScreenshotTest, CardsAndAColumnOverFaceDownCards) {
    struct Shown {
        Card::Suit suit;
        Card::Value value;
        bool faceUp;
        bool touchable;
    };
    const std::vector<Shown> row{{Card::Spade, Card::VA, true, true},
                                 {Card::Heart, Card::VK, true, true},
                                 {Card::Club, Card::VQ, true, false},
                                 {Card::Diamond, Card::V7, false, false}};
    std::vector<CardUI*> rowViews;
    for (size_t i = 0; i < row.size(); ++i) {
        CardUI* view =
            MakeView(MakeCard(row[i].suit, row[i].value, row[i].faceUp, row[i].touchable));
        // The four cards sit at x = -210, -70, 70 and 210, symmetric about the middle of the
        // canvas.
        view->SetPosition(-210 + 140 * static_cast<float>(i), 330);
        rowViews.push_back(view);
    }

    // With centred rects both containers have their top edge at y = 180, since -120 + 300 and 15 +
    // 165 agree. The two columns therefore differ in the room below them and not in where they
    // start.
    SpiderTableauPile* pile = SpiderTableauPile::Create(m_canvas, {120, 600});
    pile->rectTransform()->SetAnchoredPosition({-120, -120});
    SpiderTableauPile* squeezed = SpiderTableauPile::Create(m_canvas, {120, 330});
    squeezed->rectTransform()->SetAnchoredPosition({120, 15});
    m_host->Step();  // starts the views

    // Listed from the bottom card up: four backs, one buried face that cannot be moved, then a
    // movable run of three. Each pile gets its own cards and views for it.
    const std::vector<Shown> column{
        {Card::Spade, Card::V2, false, false}, {Card::Heart, Card::V9, false, false},
        {Card::Club, Card::V4, false, false},  {Card::Diamond, Card::VJ, false, false},
        {Card::Heart, Card::V3, true, false},  {Card::Spade, Card::V10, true, true},
        {Card::Spade, Card::V9, true, true},   {Card::Spade, Card::V8, true, true}};
    for (SpiderTableauPile* target : {pile, squeezed}) {
        target->ClearCards();
        for (const Shown& shown : column) {
            target->AddCard(
                MakeView(MakeCard(shown.suit, shown.value, shown.faceUp, shown.touchable)));
        }
        target->Relayout();
    }
    m_host->Step(2);

    Save("card_views.png");
    // A face in play is light, one out of play greyed, a back blue, the table green between.
    EXPECT_TRUE(Light(PixelOf(*rowViews[0]->rectTransform(), 0.85f, 0.1f)));
    EXPECT_TRUE(Greyed(PixelOf(*rowViews[2]->rectTransform(), 0.85f, 0.1f)));
    EXPECT_TRUE(Blue(PixelOf(*rowViews[3]->rectTransform(), 0.2f, 0.3f)));
    // A fifth of a card's width past the right edge of the first card falls in the gap before the
    // second.
    EXPECT_TRUE(Green(PixelOf(*rowViews[0]->rectTransform(), 1.2f, 0.5f)));
    // The column's top card lies over the rest, light down to its bottom edge.
    EXPECT_TRUE(Light(PixelOf(*pile->cardUIs().back()->rectTransform(), 0.85f, 0.05f)));
    // The bottom card shows just the strip the next card leaves free. With a step of 20 on a card
    // 167 high that is the part above 0.88 of its height, so the sample is taken at 0.9.
    EXPECT_TRUE(Blue(PixelOf(*pile->cardUIs().front()->rectTransform(), 0.2f, 0.9f)));
    // The tall column keeps its full steps; the short one folds backs and the buried card to
    // their minimum before it closes up the run.
    EXPECT_FLOAT_EQ(pile->faceInterval(), 58);
    // Cards run downwards, so subtracting the next card's y gives a positive step. Indices count
    // from the bottom card: 0 to 3 are backs and 4 is the buried face.
    const auto step = [&](int below) {
        return squeezed->cardUIs()[below]->rectTransform()->anchoredPosition().y -
               squeezed->cardUIs()[below + 1]->rectTransform()->anchoredPosition().y;
    };
    EXPECT_FLOAT_EQ(step(0), 10);
    EXPECT_FLOAT_EQ(step(4), 20);
    // Of the 330 available, the top card takes 167, four backs 40 and the buried face 20. The
    // remaining 103 is shared by the two steps inside the run of three, 51.5 each.
    EXPECT_FLOAT_EQ(squeezed->faceInterval(), 51.5f);
}

// The whole table on the reference canvas of each orientation, with the game defines' card
// scale for the screen.
class TableScreenshotTest : public CardViewScreenshotTest {
protected:
    void SetUp() override {
        CardViewScreenshotTest::SetUp();
        // The skip in the base method returns from that method alone. Without this check the code
        // below would use a null canvas.
        if (IsSkipped()) {
            return;
        }
        AdaptMgr::S()->CheckOrientation(true);
        engine::GameObject::Create(GameDefines::kObjectName)->AddComponent<GameDefines>();
        m_canvas->SetSizeDelta(
            {static_cast<float>(ScreenSize().first), static_cast<float>(ScreenSize().second)});
    }

    std::pair<int, int> ScreenSize() const override { return {1080, 1920}; }

    // A fresh deal, then a table later in a game.
    void ShootDealAndMidGame(const std::string& name, Setting::Hand hand, Setting::CardSize size) {
        // The settings are written before the table is created and laid out, so each call
        // photographs its own combination of hand and card size.
        DataMgr::S().settings().hand = hand;
        DataMgr::S().settings().cardSize = size;
        SpiderTableCanvas* table = SpiderTableCanvas::Create(m_canvas);
        Round round;
        ASSERT_TRUE(round.InitByDatas(MixedDeal(), GameMode::TwoSuit));
        table->SetGameRound(&round);
        m_host->Step();
        table->Reload();
        table->ShowAll();
        m_host->Step(2);
        Save("table_fresh_" + name + ".png");
        ExpectTopFaceUpAndStockBack(*table);

        // The same round is rearranged in place, and the table picks up the new layout through
        // Reload without being given the round again.
        LayOutMidGame(*round.table());
        table->Reload();
        m_host->Step(2);
        Save("table_midgame_" + name + ".png");
        ExpectTopFaceUpAndStockBack(*table);
        const auto& collected = table->GetPileUI(SpiderRegion::Type::Collection, 0)->cardUIs();
        ASSERT_FALSE(collected.empty());
        EXPECT_TRUE(Light(PixelOf(*collected.back()->rectTransform(), 0.85f, 0.1f)));
        // With two stock deals left, in piles 3 and 4, pile 1 has been dealt out and its object
        // must be hidden.
        EXPECT_FALSE(table->GetPileUI(SpiderRegion::Type::Hand, 1)->gameObject()->activeSelf());
        // The table goes while the local round it was given still exists, and before a second call
        // in the same test puts another table on the canvas.
        engine::Object::DestroyImmediate(table->gameObject());
    }

    // The first column's top card shows its face and the stock's top card its back.
    void ExpectTopFaceUpAndStockBack(const SpiderTableCanvas& table) const {
        // Column 0 and stock pile 4 hold cards both in the fresh deal and in the later layout, so
        // one check serves both pictures. The emptiness checks must come first, because back() on
        // an empty vector is undefined.
        const auto& column = table.GetPileUI(SpiderRegion::Type::Tableau, 0)->cardUIs();
        const auto& stock = table.GetPileUI(SpiderRegion::Type::Hand, 4)->cardUIs();
        ASSERT_FALSE(column.empty());
        ASSERT_FALSE(stock.empty());
        EXPECT_TRUE(Light(PixelOf(*column.back()->rectTransform(), 0.85f, 0.1f)));
        EXPECT_TRUE(Blue(PixelOf(*stock.back()->rectTransform(), 0.2f, 0.3f)));
    }

    // Later in a game: a run collected, a column emptied, one long enough to squeeze in
    // landscape, two stock deals left.
    static void LayOutMidGame(Table& table) {
        // Column 2 has no entry and is the emptied one. Column 6, with 14 cards listed, is the
        // longest spelled out here.
        testing::TableBuilder(table)
            .Collected(Card::Spade)
            .Tableau(0, "dKH dQS d9H 8S 7S 6H 5H 4H")
            .Tableau(1, "dJS d3H KS QS JS TS 9S 8H")
            .Tableau(3, "dAH d2S dTH 9H 8H 7H 6S 5S 4S 3S 2S")
            .Tableau(4, "d6H d7S QH JH")
            .Tableau(5, "d4S d5S d6S 7H")
            .Tableau(6, "dAS d2H d3S KH QH JH TH 9H 8S 7S 6S 5H 4H 3H")
            .Tableau(7, "dTS 9S")
            .Tableau(8, "d8S d4H 2H AH")
            .Tableau(9, "dKS dQH 5S 4S 3H")
            .Stock(3, "AH 2H 3H 4H 5H 6H 7H 8H 9H TH")
            .Stock(4, "JH QH KH 2S 3S 9S TS JS QS KS")
            .RestUnder(7);
    }

    // A deal of both suits in a fixed order.
    static Table::Deal MixedDeal() {
        Table::Deal deal{};
        for (int i = 0; i < Table::kCardCount; ++i) {
            // Steps of 37 modulo the card count reach each value once, since 37 is prime, provided
            // the count is no multiple of it. With the 104 cards of two decks the deal begins 0,
            // 37, 74, 7, 44.
            deal[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37) % Table::kCardCount);
        }
        return deal;
    }
};

// Inherits the whole setup; the renderer, the screen and the canvas all take their size from this
// override.
class LandscapeTableScreenshotTest : public TableScreenshotTest {
protected:
    std::pair<int, int> ScreenSize() const override { return {1920, 1080}; }
};

TEST_F(TableScreenshotTest, PortraitForEitherHandAndCardSize) {
    ShootDealAndMidGame("portrait_right_medium", Setting::Hand::Right, Setting::CardSize::Medium);
    ShootDealAndMidGame("portrait_left_large", Setting::Hand::Left, Setting::CardSize::Large);
}

TEST_F(LandscapeTableScreenshotTest, LandscapeForEitherHandAndCardSize) {
    ShootDealAndMidGame("landscape_right_medium", Setting::Hand::Right, Setting::CardSize::Medium);
    ShootDealAndMidGame("landscape_left_large", Setting::Hand::Left, Setting::CardSize::Large);
}

TEST_F(TableScreenshotTest, TableEffectFollowsTheEffectTheme) {
    SpiderTableCanvas* table = SpiderTableCanvas::Create(m_canvas);
    engine::Transform* effects = table->transform()->Find("TableEffect");
    ASSERT_NE(effects, nullptr);
    // Behind everything else of the table.
    EXPECT_EQ(effects->GetSiblingIndex(), 0);
    // Switching twice shows that a reload replaces the previous effect: a second child would mean
    // the old one was left behind. Index 2 comes last because the name check and the picture below
    // expect its petals.
    for (int index : {0, 2}) {
        DataMgr::S().SetUsingEffectThemeIndex(index);
        table->ReloadTheme(Theme::Type::TableEffect);
        ASSERT_EQ(effects->childCount(), 1) << index;
    }
    EXPECT_EQ(effects->GetChild(0)->gameObject()->name(), "Petals(Clone)");
    table->HideAll();
    // Ten frames of 0.1 seconds give the effect one second to spread before the picture is taken.
    m_host->SetFrameDelta(0.1);
    m_host->Step(10);
    Save("table_effect_petals.png");
}

}  // namespace
}  // namespace CardGame::Spider
