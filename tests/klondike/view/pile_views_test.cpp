/*
 * Checks how pile views place their card views: a tableau column's falling steps, the waste's fan,
 * the centred foundation, and the animation pile that leaves a card's world place alone. The
 * fixture owns the cards and lends them to the views through cardInfo. The tests add views to a
 * pile, have it laid out and read the anchored positions. The last two tests follow the
 * foundation's collection effect and the stock's blinking light with its end callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/game_object.h"
#include "klondike/view/solitaire_piles.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame::Solitaire {
namespace {

using engine::Vector2;

// Pile views under a test root, with card views over cards made here.
class PileViewsTest : public ViewTest {
protected:
    // Card views of `count` cards, face up from position `firstUp`, each `height` tall.
    std::vector<CardUI*> MakeCards(int count, int firstUp, float height = 167) {
        std::vector<CardUI*> views;
        for (int i = 0; i < count; ++i) {
            // The view borrows a bare pointer to its card, so the card must not move in memory;
            // holding it by unique_ptr keeps its address when m_cards grows.
            m_cards.push_back(std::make_unique<Card>(i));
            m_cards.back()->faceUp = i >= firstUp;
            CardUI* view = CardUI::Create(root());
            view->cardInfo = m_cards.back().get();
            view->rectTransform()->SetSizeDelta({108, height});
            views.push_back(view);
        }
        return views;
    }

    static float Y(const CardUI* view) { return view->rectTransform()->anchoredPosition().y; }
    static float X(const CardUI* view) { return view->rectTransform()->anchoredPosition().x; }

    std::vector<std::unique_ptr<Card>> m_cards;
};

TEST_F(PileViewsTest, TableauColumnsFallFromTheTopAndSqueezeWhenTheyWouldOverflow) {
    struct Case {
        int downs;
        int ups;
        float height;
        float back;
        float face;
    };
    // Needed 200 + 30 + 770 = 1000 in 800: both steps shrink by a quarter.
    for (const Case& c : {Case{1, 12, 800, 22.5f, 52.5f}, Case{2, 3, 800, 30, 70}}) {
        SCOPED_TRACE(c.downs);
        SolitaireTableauPile* pile = SolitaireTableauPile::Create(root());
        pile->rectTransform()->SetSizeDelta({150, c.height});
        for (CardUI* view : MakeCards(c.downs + c.ups, c.downs, 200)) {
            pile->AddCard(view);
        }
        pile->Relayout();
        const auto& views = pile->cardUIs();
        EXPECT_FLOAT_EQ(Y(views[0].get()), c.height / 2 - 100);
        float y = c.height / 2 - 100;
        for (size_t i = 1; i < views.size(); ++i) {
            // The step to card i depends on the card it covers, i - 1, which is face down while i
            // <= downs. With 1 down and 12 up that is one back step and eleven face steps: 22.5 +
            // 11 * 52.5 = 600, the 800 less one card's height.
            y -= static_cast<int>(i) <= c.downs ? c.back : c.face;
            EXPECT_NEAR(Y(views[i].get()), y, 1e-3) << i;
        }
        // A face step under 70 marks the squeezed case. The other needs 200 + 2 * 30 + 2 * 70 =
        // 400 of its 800 and keeps its full steps.
        if (c.face < 70) {
            // The top card's bottom edge meets the container's.
            EXPECT_NEAR(Y(views.back().get()) - 100, -c.height / 2, 1e-3);
        }
    }
}

TEST_F(PileViewsTest, AColumnRelaysOnlyWhenItsSizeChanges) {
    SolitaireTableauPile* pile = SolitaireTableauPile::Create(root());
    pile->rectTransform()->SetSizeDelta({150, 800});
    for (CardUI* view : MakeCards(2, 0)) {
        pile->AddCard(view);
    }
    CardUI* top = pile->cardUIs().back().get();
    top->SetPosition(0, 999);
    Step(0.02, 3);
    EXPECT_FLOAT_EQ(Y(top), 999);
    pile->rectTransform()->SetSizeDelta({150, 600});
    Step(0.02);
    // Height 600 puts the container's top edge at 300; less half of a 167-tall card and one face
    // step, the second card lands at 146.5.
    EXPECT_FLOAT_EQ(Y(top), 300 - 167.0f / 2 - 70);
}

TEST_F(PileViewsTest, TheWasteFansItsTopThreeCardsToTheRight) {
    // The top card rests at 54 in these three cases and the cards below step left by 54, down to
    // -54. With five cards the lowest three share -54.
    const std::vector<std::vector<float>> expected{{54}, {0, 54}, {-54, -54, -54, 0, 54}};
    for (const auto& xs : expected) {
        SolitaireWastePile* waste = SolitaireWastePile::Create(root());
        for (CardUI* view : MakeCards(static_cast<int>(xs.size()), 0)) {
            waste->AddCard(view);
        }
        waste->Relayout();
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_FLOAT_EQ(X(waste->cardUIs()[i].get()), xs[i]) << xs.size() << " " << i;
            EXPECT_FLOAT_EQ(Y(waste->cardUIs()[i].get()), 0);
        }
    }
}

TEST_F(PileViewsTest, StacksCentreTheirCardsAndTheAnimationPileKeepsThemWhereTheyAre) {
    SolitaireFoundationPile* foundation = SolitaireFoundationPile::Create(root());
    SolitaireAnimationPile* animation = SolitaireAnimationPile::Create(root());
    // Moved off the root's centre, so that keeping the world place and keeping the local
    // coordinates give different results.
    animation->rectTransform()->SetAnchoredPosition({300, -200});
    std::vector<CardUI*> views = MakeCards(2, 0);
    views[0]->SetPosition(40, 50);
    foundation->AddCard(views[0]);
    EXPECT_EQ(views[0]->rectTransform()->anchoredPosition(), (Vector2{0, 0}));
    views[1]->SetPosition(40, 50);
    const engine::Vector3 world = views[1]->transform()->position();
    animation->AddCard(views[1]);
    EXPECT_EQ(views[1]->transform()->parent(), animation->pileBaseUI());
    EXPECT_NEAR(views[1]->transform()->position().x, world.x, 1e-3);
    EXPECT_NEAR(views[1]->transform()->position().y, world.y, 1e-3);
}

TEST_F(PileViewsTest, TheCollectionEffectPlaysOnlyOnAFoundationWithCardsAndAnEffect) {
    SolitaireFoundationPile* foundation = SolitaireFoundationPile::Create(root());
    Pile pile(nullptr, 0);
    foundation->pileInfo = &pile;
    foundation->PlayCollectionEffect();
    EXPECT_FALSE(foundation->collectionEffect()->gameObject()->activeSelf());

    m_cards.push_back(std::make_unique<Card>(Card::Heart, Card::VA));
    // The card enters the model pile and no card view is added, so the effect has to go by
    // pileInfo, not by the view's own cards.
    pile.AddCard(m_cards.back().get());
    CollectionEffect* effect = foundation->collectionEffect();
    foundation->SetCollectionEffect(nullptr);
    foundation->PlayCollectionEffect();
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    foundation->SetCollectionEffect(effect);
    foundation->PlayCollectionEffect();
    EXPECT_TRUE(effect->gameObject()->activeSelf());
}

TEST_F(PileViewsTest, TheStockBlinksSixPhasesAndACancelledBlinkNeverCallsBack) {
    SolitaireHandPile* hand = SolitaireHandPile::Create(root());
    engine::Image* light = hand->pileLight();
    int ends = 0;
    hand->DoBlinkAnimation(3.0f, [&ends] { ++ends; });
    EXPECT_TRUE(light->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(light->color().a, 0);
    // The phases end at 1, 0.3, 1, 0.3, 1 and 0, half a second each.
    const std::vector<float> peaks{1, 0.3f, 1, 0.3f, 1};
    for (const float peak : peaks) {
        Step(0.01, 50);
        EXPECT_NEAR(light->color().a, peak, 0.05f);
    }
    Step(0.01, 51);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(light->gameObject()->activeSelf());

    // Cancelled half-way; then a blink started over a running one cancels that one.
    hand->DoBlinkAnimation(3.0f, [&ends] { ends += 10; });
    Step(0.01, 150);
    hand->CancelAnimation();
    EXPECT_FALSE(light->gameObject()->activeSelf());
    hand->DoBlinkAnimation(1.0f, [&ends] { ends += 100; });
    hand->DoBlinkAnimation(1.0f, [&ends] { ends += 1000; });
    // Four seconds outlast what was left of the cancelled blinks, so a late callback from either
    // would show in the sum.
    Step(0.01, 400);
    EXPECT_EQ(ends, 1001);
}

}  // namespace
}  // namespace CardGame::Solitaire
