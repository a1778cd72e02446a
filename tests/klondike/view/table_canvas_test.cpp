/*
 * Checks the table canvas itself: which arrangement it picks for a screen shape, how it sets the
 * scaler, which pile each card view lies in, and how settings and themes reload. Most tests bind a
 * round, change one thing and read the piles and card views back, with a frame or a full settle
 * between where the layout has to follow. The last two cover letting go of a round: the canvas and
 * its views borrow the round's cards and piles, so those pointers must be cleared before the
 * fixture frees them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/movable_button.h"
#include "data/defines/game_defines.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "framework/atlas/dynamic_raw_image.h"
#include "tests/klondike/view/klondike_view_fixture.h"

namespace CardGame::Solitaire::Testing {
namespace {

class TableCanvasTest : public KlondikeViewTest {
protected:
    // Turns the screen and the table's rectangle to `width` by `height`.
    void Turn(int width, int height) {
        engine::Screen::SetSize(width, height);
        root()->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
        Step(0.02);
    }
};

TEST_F(TableCanvasTest, TheScreenShapePicksTheArrangementAndTurningMovesThePilesOnce) {
    ASSERT_TRUE(canvas->isPortrait());
    EXPECT_TRUE(canvas->portraitLayout()->activeSelf());
    EXPECT_FALSE(canvas->landscapeLayout()->activeSelf());
    engine::Transform* portraitSlot = PileView(Type::Tableau, 0)->transform()->parent();

    // A square screen counts as landscape.
    Turn(1200, 1200);
    EXPECT_FALSE(canvas->isPortrait());
    EXPECT_TRUE(canvas->landscapeLayout()->activeSelf());
    EXPECT_FALSE(canvas->portraitLayout()->activeSelf());
    engine::Transform* landscapeSlot = PileView(Type::Tableau, 0)->transform()->parent();
    EXPECT_NE(landscapeSlot, portraitSlot);
    // These piles must have left the portrait arrangement, which is switched off by now: one still
    // under it would fail here as inactive in the hierarchy.
    for (const Type type : {Type::Foundation, Type::Waste, Type::Hand}) {
        EXPECT_TRUE(PileView(type)->transform()->parent()->gameObject()->activeInHierarchy());
    }
    // The background turns with the screen.
    EXPECT_NEAR(canvas->background()->transform()->localRotation().eulerAngles().z, 90, 0.01f);

    // Frames without a turn move nothing.
    PileView(Type::Tableau, 0)->transform()->SetParent(portraitSlot, false);
    Step(0.02, 3);
    EXPECT_EQ(PileView(Type::Tableau, 0)->transform()->parent(), portraitSlot);
    Turn(1080, 1920);
    EXPECT_TRUE(canvas->isPortrait());
    EXPECT_EQ(PileView(Type::Tableau, 0)->transform()->parent(), portraitSlot);
}

TEST_F(TableCanvasTest, TheScalerMatchesTheHeightOnWideScreensAndTheWidthOnNarrowOnes) {
    DestroyTable();
    engine::GameObject* object = engine::GameObject::Create("Canvas2");
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    struct Case {
        int width;
        int height;
        float match;
        engine::Vector2 reference;
        float pixelScale;
    };
    // The order matters, as the one scaler keeps its reference from case to case. The pixel scale
    // is table units per screen pixel: 1080 / 720 = 1.5 with the width matched, and 1920 / 2048 =
    // 0.9375 = 1440 / 1536 with the height matched.
    const std::vector<Case> cases{
        {1080, 1920, 0, {1080, 1920}, 1},
        {720, 1600, 0, {1080, 1920}, 1.5f},
        // 3:4 is wider than 9:16: the height is matched and the width is 1440 units.
        {1536, 2048, 1, {1080, 1920}, 1440.0f / 1536},
        {1920, 1080, 0, {1920, 1080}, 1},
        // After a landscape table the scaler holds the turned reference: still read right.
        {2400, 1080, 1, {1920, 1080}, 1},
        {1080, 1920, 0, {1080, 1920}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Screen::SetSize(c.width, c.height);
        rect->SetSizeDelta({static_cast<float>(c.width), static_cast<float>(c.height)});
        SolitaireTableCanvas* table = SolitaireTableCanvas::Create(rect);
        Step(0.02);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match);
        EXPECT_EQ(scaler->referenceResolution(), c.reference);
        // This is a static of MovableButton, so a value left behind by the table before would show
        // up here as a wrong one.
        EXPECT_NEAR(MovableButton::kPixelScale, c.pixelScale, 1e-4);
        // The table goes, while the scaler stays with the reference this table gave it.
        engine::Object::DestroyImmediate(table->gameObject());
    }
    engine::Object::DestroyImmediate(object);
}

TEST_F(TableCanvasTest, WithoutARoundEveryCardLiesInTheHandInIndexOrderAndNoneDrags) {
    canvas->Reload(false);
    const auto& hand = PileView(Type::Hand)->cardUIs();
    ASSERT_EQ(hand.size(), 52u);
    for (int i = 0; i < Table::kCardCount; ++i) {
        EXPECT_EQ(hand[static_cast<size_t>(i)].get(), canvas->GetCardUI(i));
        EXPECT_FALSE(canvas->GetCardUI(i)->movable());
    }
    // A type without a view and an index past the seventh column give null, while the waste, being
    // a single pile, ignores its index. Card indices end at 51.
    EXPECT_EQ(canvas->GetPileUI(Type::Shuffle, 0), nullptr);
    EXPECT_EQ(canvas->GetPileUI(Type::Tableau, 7), nullptr);
    EXPECT_EQ(canvas->GetPileUI(Type::Waste, 5), PileView(Type::Waste));
    EXPECT_EQ(canvas->GetCardUI(52), nullptr);
}

TEST_F(TableCanvasTest, ABoundRoundLaysEachCardIntoItsPileAndOnlyMovableOnesDrag) {
    Bind(NearlyWon());
    EXPECT_EQ(PileView(Type::Tableau, 2)->cardUIs().back().get(), ViewNamed("XH"));
    EXPECT_TRUE(ViewNamed("XH")->movable());
    EXPECT_TRUE(ViewNamed("QS")->movable());
    EXPECT_FALSE(ViewNamed("KH")->movable());
    EXPECT_FALSE(ViewNamed("XC")->movable());
    // The nine of spades tops its foundation and may be dragged back; the eight under it may not.
    EXPECT_TRUE(ViewNamed("9S")->movable());
    EXPECT_FALSE(ViewNamed("8S")->movable());
    EXPECT_EQ(PileView(Type::Foundation, 0)->cardUIs().size(), 9u);
    EXPECT_EQ(ViewNamed("9S")->gameObject()->name(), "C_" + std::to_string(CardIndex("9S")));
}

TEST_F(TableCanvasTest, OnlyTheRunningAnimationsTagCancelsIt) {
    Bind(NearlyWon());
    canvas->OnCardDidClicked(ViewNamed("XS"));
    // A tag that is not running returns false and leaves the current animation alone, so a caller
    // can cancel its own animation without first checking what plays now.
    EXPECT_FALSE(canvas->CancelSpecifiedAnimation("Hint"));
    EXPECT_EQ(Running(), "UserOperationSucceed");
    EXPECT_TRUE(canvas->CancelSpecifiedAnimation("UserOperationSucceed"));
    EXPECT_EQ(canvas->tableAnimation(), nullptr);
}

TEST_F(TableCanvasTest, TheHandSettingPutsStockAndWasteOnThePlayingHandsSide) {
    Bind(NearlyWon());
    // The sides are told apart by the root's x. Both settings are applied in turn to one table, so
    // the second has to move the piles across, not just place them once.
    const float middle = root()->position().x;
    DataMgr::S().settings().hand = Setting::Hand::Right;
    canvas->ReloadSetting(Setting::Type::Hand);
    Step(0.02);
    EXPECT_GT(PileView(Type::Hand)->transform()->position().x, middle);
    EXPECT_LT(PileView(Type::Foundation, 0)->transform()->position().x, middle);
    DataMgr::S().settings().hand = Setting::Hand::Left;
    canvas->ReloadSetting(Setting::Type::Hand);
    Step(0.02);
    EXPECT_LT(PileView(Type::Hand)->transform()->position().x, middle);
    EXPECT_GT(PileView(Type::Foundation, 3)->transform()->position().x, middle);
    // The waste lies inwards of the stock.
    EXPECT_GT(PileView(Type::Waste)->transform()->position().x,
              PileView(Type::Hand)->transform()->position().x);
}

TEST_F(TableCanvasTest, AWinAnimationThemeReloadChangesNothing) {
    // The shipped theme definitions, every kind with one in use, and two card backs to show.
    PrefabLibrary::S().Add(DataMgr::kDefinesPrefab,
                           engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                                "/assets/bundles/prefabs/CardGameDefines.json"));
    DataMgr::S().PreloadDefines();
    WriteBundle("cardback/s01e01", {"card_back"});
    WriteBundle("cardback/s01e02", {"card_back"});
    // If a theme were not in use, the reloads below might have nothing to load and the comparison
    // would pass without meaning.
    ASSERT_NE(DataMgr::S().GetUsingAnimationTheme(), nullptr);
    ASSERT_NE(DataMgr::S().GetUsingCardFaceTheme(0), nullptr);
    ASSERT_NE(DataMgr::S().GetUsingCardBackTheme(), nullptr);
    ASSERT_NE(DataMgr::S().GetUsingCardBackTheme()->resource(), nullptr);
    BindDeal(7);
    canvas->ShowGame(true);
    Settle();
    // Mid-win, while the cards fall, with another card back chosen meanwhile: only a reload of
    // the cards would show it.
    canvas->TestWinDirectly();
    // At most 500 * 0.005 = 2.5 s of frames; the assertion after the loop tells a timeout from
    // success.
    for (int i = 0; i < 500 && Running() != "Win"; ++i) {
        Step(0.005);
    }
    ASSERT_EQ(Running(), "Win");
    Step(0.005, 40);
    DataMgr::S().SetUsingCardBackThemeIndex(1);
    struct Look {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
        bool faceUp;
        bool shown;
        std::vector<std::string> pictures;
        // Compares the members exactly, floats included, so both looks have to be taken with no
        // frame between them.
        bool operator==(const Look&) const = default;
    };
    const auto look = [this] {
        std::vector<Look> all;
        for (int i = 0; i < Table::kCardCount; ++i) {
            const CardUI* view = canvas->GetCardUI(i);
            Look card{view->transform()->position(),    view->transform()->rotation(),
                      view->transform()->localScale(),  view->isFaceUp(),
                      view->gameObject()->activeSelf(), {}};
            for (const auto* image :
                 view->gameObject()->GetComponentsInChildren<Ostra::DynamicRawImage>(true)) {
                card.pictures.push_back(image->textureName());
            }
            all.push_back(std::move(card));
        }
        return all;
    };
    const std::vector<Look> before = look();
    const int effects = canvas->effectContainer()->childCount();
    // The cards are still falling, but no frame runs between this call and the second look, so a
    // difference could come from the reload alone.
    canvas->ReloadTheme(Theme::Type::WinAnimation);
    EXPECT_TRUE(look() == before) << "every card where and as it was";
    EXPECT_EQ(canvas->effectContainer()->childCount(), effects);
    EXPECT_EQ(Running(), "Win") << "the win plays on";
    EXPECT_EQ(canvas->gameRound(), round.get());
    // The look sees a reload: the card backs' one shows the new back.
    canvas->ReloadTheme(Theme::Type::CardBack);
    EXPECT_FALSE(look() == before);
}

TEST_F(TableCanvasTest, EndingTheGameDropsTheRoundAndFoldsEveryCardFaceDown) {
    Bind(NearlyWon());
    canvas->EndGame();
    EXPECT_EQ(canvas->gameRound(), nullptr);
    // The round is in Standby as soon as EndGame returns, while the folding still has to play. The
    // canvas has let go of the round, but the fixture still owns it and can read it.
    EXPECT_EQ(round->status(), Round::Status::Standby);
    Settle();
    ASSERT_EQ(PileView(Type::Hand)->cardUIs().size(), 52u);
    for (int i = 0; i < Table::kCardCount; ++i) {
        EXPECT_FALSE(canvas->GetCardUI(i)->isFaceUp());
    }
    // Without a round nothing answers.
    canvas->Undo();
    canvas->Magic();
    canvas->Hint();
    // The card views are still there and can be tapped; the table has to drop the call without
    // starting an animation or counting a move.
    canvas->OnCardDidClicked(ViewNamed("XS"));
    EXPECT_EQ(canvas->tableAnimation(), nullptr);
    EXPECT_EQ(moves, 0);
}

TEST_F(TableCanvasTest, AnUnboundTableNeverReadsTheCardsOfAFreedRound) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "the round ended" : "no round bound");
        Bind(NearlyWon());
        // There are two ways to unbind, ending the game and setting a null round, and both must
        // clear the pointers borrowed by card and pile views.
        if (won) {
            canvas->EndGame();
        } else {
            canvas->SetGameRound(nullptr);
        }
        Settle();
        // Frees the cards and piles that the views pointed to. From here a pointer left in a view
        // would dangle, so the null checks come before the reloads that would follow it.
        round.reset();
        for (int i = 0; i < Table::kCardCount; ++i) {
            EXPECT_EQ(canvas->GetCardUI(i)->cardInfo, nullptr);
        }
        EXPECT_EQ(PileView(Type::Tableau, 0)->pileInfo, nullptr);
        EXPECT_EQ(PileView(Type::Hand)->pileInfo, nullptr);
        // A theme or card-size change reloads every view (ASan: no freed card read).
        canvas->ReloadTheme(Theme::Type::CardFace);
        canvas->ReloadSetting(Setting::Type::CardSize);
        Settle();
        // A view without a card shows its back.
        EXPECT_FALSE(canvas->GetCardUI(0)->isFaceUp());
    }
}

}  // namespace
}  // namespace CardGame::Solitaire::Testing
