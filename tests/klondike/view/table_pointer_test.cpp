#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/framework/finger.h"
#include "tests/klondike/view/klondike_view_fixture.h"

namespace CardGame::Solitaire::Testing {
namespace {

using engine::Vector2;

// The table played through injected touches, every animation run to its end between them.
class TablePointerTest : public KlondikeViewTest {
protected:
    void SetUp() override {
        KlondikeViewTest::SetUp();
        m_renderer = std::make_unique<engine::render::SoftwareRenderer>(1080, 1920);
        m_input = std::make_unique<engine::InputSystem>(host().engine());
        m_ui = std::make_unique<engine::UiSystem>(host().engine(), m_renderer.get());
        root()->gameObject()->AddComponent<engine::Canvas>();
        Step(0.02);
    }

    void TearDown() override {
        DestroyTable();
        m_ui.reset();
        m_input.reset();
        m_renderer.reset();
        KlondikeViewTest::TearDown();
    }

    static Vector2 ScreenOf(const engine::Transform* view) {
        return engine::TestHost::CentreOnScreen(*view->gameObject());
    }

    // A point on the strip of a card that the card above it leaves uncovered.
    Vector2 UncoveredOf(std::string_view name) const {
        return ScreenOf(ViewNamed(name)->transform()) + Vector2{0, 75};
    }

    void TapCard(std::string_view name) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(TapThrough(host(), ViewNamed(name)->gameObject()));
        Step(0.02);
        Settle();
    }

    void Drag(Vector2 from, Vector2 to) {
        host().PointerDown(from);
        Step(0.02);
        for (int i = 1; i <= 8; ++i) {
            host().PointerMove(from + (to - from) * (static_cast<float>(i) / 8));
            Step(0.02);
        }
        host().PointerUp(to);
        Step(0.02);
        Settle();
    }

    std::unique_ptr<engine::render::SoftwareRenderer> m_renderer;
    std::unique_ptr<engine::InputSystem> m_input;
    std::unique_ptr<engine::UiSystem> m_ui;
};

TEST_F(TablePointerTest, TapsDrawsAndADragWinTheRoundThroughEveryAnimation) {
    Bind(NearlyWon());
    canvas->ShowGame(true);
    Settle();
    ASSERT_EQ(finishedTags, (std::vector<std::string>{"StartedFold", "Licensing"}));
    ASSERT_TRUE(ViewNamed("XS")->movable());

    TapCard("XS");
    EXPECT_EQ(CardNamed("XS").pile, &round->table().foundation.piles[0]);
    TapCard("XH");
    // A drag takes the jack of hearts onto its foundation.
    Drag(ScreenOf(ViewNamed("JH")->transform()),
         ScreenOf(PileView(Type::Foundation, 1)->pileBaseUI()));
    EXPECT_EQ(CardNamed("JH").pile, &round->table().foundation.piles[1]);
    EXPECT_EQ(PileView(Type::Foundation, 1)->cardUIs().back().get(), ViewNamed("JH"));
    TapCard("JS");
    // Two draws from the stock, each card then tapped home from the waste.
    for (const char* name : {"XC", "XD"}) {
        TapCard(name);
        ASSERT_EQ(CardNamed(name).pile, &round->table().waste.pile) << name;
        EXPECT_TRUE(CardNamed(name).faceUp);
        TapCard(name);
    }
    EXPECT_TRUE(round->table().hand.pile.Empty());
    for (const char* name : {"JD", "JC", "QS", "QH", "QC", "QD", "KS", "KH", "KD"}) {
        TapCard(name);
        ASSERT_TRUE(SolitaireRegion::Is(*CardNamed(name).pile, Type::Foundation)) << name;
    }
    EXPECT_EQ(moves, 17);
    finishedTags.clear();
    TapCard("KC");

    // The last move, the falling cards, the gathering into the hand and the end of the round.
    EXPECT_EQ(finishedTags, (std::vector<std::string>{"UserOperationSucceed", "Win", "EndWin",
                                                      "UserOperationSucceed"}));
    EXPECT_EQ(canvas->gameRound(), nullptr);
    EXPECT_EQ(round->status(), Round::Status::Standby);
    EXPECT_EQ(PileView(Type::Hand)->cardUIs().size(), 52u);
    for (int i = 0; i < Table::kCardCount; ++i) {
        EXPECT_FALSE(canvas->GetCardUI(i)->isFaceUp()) << i;
        EXPECT_FALSE(canvas->GetCardUI(i)->isAnimating()) << i;
    }
    EXPECT_EQ(moves, 19);
    EXPECT_EQ(invalids, 1);  // the drag's start
}

TEST_F(TablePointerTest, ADropOnNoLegalPileFliesTheRunBackAndAKingFindsTheEmptyColumn) {
    Layout layout = NearlyWon();
    layout.foundation[3] = "AD 2D 3D 4D";
    layout.hand = "_9D _8D _7D _XD _XC";
    layout.tableau = {"_KS QH JS", "XS", "_KH JH XH", "_6D QC JD", "_KC QD JC", "_5D KD QS", ""};
    Bind(layout);
    Step(0.02);
    const engine::Vector3 before = ViewNamed("QS")->transform()->position();
    // The king and the queen on it dragged onto the ten of spades: no legal drop.
    Drag(UncoveredOf("KD"), ScreenOf(ViewNamed("XS")->transform()));
    EXPECT_EQ(CardNamed("KD").pile, &round->table().tableau.piles[5]);
    EXPECT_EQ(PileView(Type::Tableau, 5)->cardUIs().size(), 3u);
    EXPECT_EQ(ViewNamed("QS")->transform()->parent(), ViewNamed("KD")->transform()->parent());
    EXPECT_NEAR(ViewNamed("QS")->transform()->position().y, before.y, 0.5f);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(invalids, 1);

    // Onto the empty column, found by its base rectangle; the card left behind turns over.
    Drag(UncoveredOf("KD"), ScreenOf(PileView(Type::Tableau, 6)->pileBaseUI()));
    EXPECT_EQ(CardNamed("KD").pile, &round->table().tableau.piles[6]);
    EXPECT_EQ(CardNamed("QS").pile, &round->table().tableau.piles[6]);
    EXPECT_TRUE(ViewNamed("5D")->isFaceUp());
    EXPECT_EQ(PileView(Type::Tableau, 6)->cardUIs().size(), 2u);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(invalids, 2);
}

}  // namespace
}  // namespace CardGame::Solitaire::Testing
