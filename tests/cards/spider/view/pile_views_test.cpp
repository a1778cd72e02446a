/*
 * Tests how a tableau column divides its container's height among its cards, and how the pile
 * views place, adopt and animate card views. The squeeze tests call the static FitSteps with plain
 * numbers and need no scene. The PileViewTest cases build a pile 1000 high under the view
 * fixture's root, fill it from a short string and advance frames by hand, because starting, size
 * watching, blinking and the particle burst happen over frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/spider_piles.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame::Spider {
namespace {

using engine::Vector2;
using engine::Vector3;
using Steps = SpiderTableauPile::Steps;

// In order: the default and minimum step of a back, then the default and minimum step of a face.
constexpr SpiderTableauPile::Intervals kMedium{20, 10, 58, 20};
// Height of one card. The top card takes all of it, and each card beneath adds just its step.
constexpr float kCard = 167;

// One column and the steps it should get. The top card counts among the touchables but needs no
// step, so four touchables contribute three steps.
struct FitCase {
    const char* what;
    float height;
    int backs;
    int untouchables;
    int touchables;
    Steps expected;
};

TEST(TableauSqueezeTest, StepsShrinkInTheirOrder) {
    // The cases walk through the stages of the squeeze. In the second, the full column is 167 +
    // 100 + 116 = 383, 23 too tall for 360, and that excess is spread over the 216 of back and
    // buried steps. In the third, the same ratio would take backs below 10, so they stop there and
    // the two buried faces share the 51 left.
    const std::vector<FitCase> cases{
        {"tall", 1000, 5, 0, 1, {20, 58, 58}},
        {"backs and buried faces by one ratio",
         360,
         5,
         2,
         1,
         {20 * (1 - 23.0f / 216), 58 * (1 - 23.0f / 216), 58}},
        {"buried faces alone", 268, 5, 2, 1, {10, 25.5f, 58}},
        {"movable faces", 357, 5, 2, 4, {10, 20, 58 - 74.0f / 3}},
        {"all together", 257, 5, 2, 4, {6, 12, 12}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool force = false;
        const Steps steps = SpiderTableauPile::FitSteps(kMedium, kCard, c.height, c.backs,
                                                        c.untouchables, c.touchables, force);
        EXPECT_NEAR(steps.back, c.expected.back, 1e-3f);
        EXPECT_NEAR(steps.untouchable, c.expected.untouchable, 1e-3f);
        EXPECT_NEAR(steps.touchable, c.expected.touchable, 1e-3f);
    }
}

// Whatever the counts, a column that can fit at the minimum steps fits its container, and no
// step grows past its default or below nothing.
TEST(TableauSqueezeTest, ColumnFitsWheneverTheMinimumDoes) {
    for (const float height : {250.0f, 420.0f, 700.0f, 1100.0f}) {
        for (int backs = 0; backs <= 6; ++backs) {
            for (int buried = 0; buried <= 6; ++buried) {
                for (int movable = 1; movable <= 8; ++movable) {
                    bool force = false;
                    const Steps s = SpiderTableauPile::FitSteps(kMedium, kCard, height, backs,
                                                                buried, movable, force);
                    const float used = kCard + s.back * backs + s.untouchable * buried +
                                       s.touchable * (movable - 1);
                    // The tallest minimum among these counts is 167 + 60 + 260 = 487, so the fit
                    // is required of every column at heights 700 and 1100, and of the shorter ones
                    // at 250 and 420.
                    const float minimum = kCard + 10.0f * backs + 20.0f * (buried + movable - 1);
                    SCOPED_TRACE(std::to_string(height) + " " + std::to_string(backs) + "/" +
                                 std::to_string(buried) + "/" + std::to_string(movable));
                    if (minimum <= height) {
                        EXPECT_LE(used, height + 1e-2f);
                    }
                    // These bounds hold even where the column cannot fit. The small tolerances
                    // absorb float rounding, and the last check keeps a movable card from showing
                    // less than a buried one.
                    EXPECT_GE(s.back, 0);
                    EXPECT_LE(s.back, 20 + 1e-4f);
                    EXPECT_GE(s.untouchable, 0);
                    EXPECT_LE(s.untouchable, 58 + 1e-4f);
                    EXPECT_LE(s.touchable, 58 + 1e-4f);
                    EXPECT_GE(s.touchable + 1e-4f, s.untouchable);
                }
            }
        }
    }
}

TEST(TableauSqueezeTest, ContainerShorterThanOneCardStacksTheColumn) {
    bool force = false;
    // A lone card has no steps to share the height among, yet the result must be zero steps and
    // not the defaults.
    const Steps steps = SpiderTableauPile::FitSteps(kMedium, kCard, 100, 0, 0, 1, force);
    EXPECT_FLOAT_EQ(steps.back, 0);
    EXPECT_FLOAT_EQ(steps.touchable, 0);
    const Steps many = SpiderTableauPile::FitSteps(kMedium, kCard, 100, 4, 1, 3, force);
    EXPECT_FLOAT_EQ(many.back, 0);
    EXPECT_FLOAT_EQ(many.untouchable, 0);
    EXPECT_FLOAT_EQ(many.touchable, 0);
}

TEST(TableauSqueezeTest, ForcedCompactionFoldsBuriedFacesUntilItClearsItself) {
    // The flag is passed by reference and carries over from call to call. At height 2000 the full
    // column needs just 555, so it is the flag alone that folds the backs and buried faces here.
    bool force = true;
    Steps steps = SpiderTableauPile::FitSteps(kMedium, kCard, 2000, 2, 4, 3, force);
    EXPECT_EQ((std::vector<float>{steps.back, steps.untouchable, steps.touchable}),
              (std::vector<float>{10, 20, 58}));
    EXPECT_TRUE(force);

    // With three buried faces instead of four the call clears the flag itself and returns the
    // default steps at once.
    steps = SpiderTableauPile::FitSteps(kMedium, kCard, 2000, 2, 3, 3, force);
    EXPECT_FALSE(force);
    EXPECT_EQ((std::vector<float>{steps.back, steps.untouchable, steps.touchable}),
              (std::vector<float>{20, 58, 58}));

    // Movable cards already squeezed: the flag clears and the squeeze stands.
    force = true;
    // Backs and buried faces at their minimum leave 100 for four movable steps, about 25 each.
    steps = SpiderTableauPile::FitSteps(kMedium, kCard, 357, 5, 2, 5, force);
    EXPECT_FALSE(force);
    EXPECT_LT(steps.touchable, 58);
}

// Supplies a tableau pile tall enough that short columns keep their default steps, together with
// cards that outlive a single Fill.
class PileViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_pile = SpiderTableauPile::Create(root(), {120, 1000});
    }

    // Card views over cards described bottom first: 'b' face down, 'u' face up buried, 't'
    // face up movable.
    std::vector<CardUI*> Fill(const std::string& column) {
        // Each call empties the pile and builds new views, so views returned earlier no longer
        // belong to its column. Their cards stay in m_cards, which keeps the views' pointers valid
        // and the ids distinct.
        std::vector<CardUI*> views;
        m_pile->ClearCards();
        for (const char kind : column) {
            auto card =
                std::make_unique<Card>(Card::Spade, Card::V5, static_cast<int>(m_cards.size()));
            // Any letter other than 'b' gives a face-up card, and 't' alone makes it movable.
            card->faceUp = kind != 'b';
            card->beCanTouch = kind == 't';
            CardUI* view = CardUI::Create(root(), true);
            view->cardInfo = card.get();
            m_pile->AddCard(view);
            views.push_back(view);
            m_cards.push_back(std::move(card));
        }
        return views;
    }

    static std::vector<float> Ys(const std::vector<CardUI*>& views) {
        std::vector<float> ys;
        for (CardUI* view : views) {
            ys.push_back(view->rectTransform()->anchoredPosition().y);
        }
        return ys;
    }

    SpiderTableauPile* m_pile = nullptr;
    // Owns the cards; the views are given raw pointers to them.
    std::vector<std::unique_ptr<Card>> m_cards;
};

TEST_F(PileViewTest, RelayoutPlacesCardsDownFromTheTop) {
    Step(0.01);  // starts the pile
    const std::vector<CardUI*> views = Fill("bbbbbt");
    m_pile->Relayout();
    // Positions are measured from the container's centre to the card's centre, so the first card
    // lies at 500 - 83.5 = 416.5.
    const float top = 500 - kCard / 2;
    EXPECT_EQ(Ys(views),
              (std::vector<float>{top, top - 20, top - 40, top - 60, top - 80, top - 100}));
    EXPECT_FLOAT_EQ(m_pile->faceInterval(), 58);

    // The new card size takes effect at the next Relayout. The face step grows from 58 to 80 while
    // the back step stays 20, so the third card lies 100 below the first.
    DataMgr::S().settings().cardSize = Setting::CardSize::Large;
    const std::vector<CardUI*> run = Fill("btt");
    m_pile->Relayout();
    EXPECT_EQ(Ys(run), (std::vector<float>{top, top - 20, top - 100}));
    EXPECT_FLOAT_EQ(m_pile->faceInterval(), 80);
}

TEST_F(PileViewTest, SizeWatchSkipsTheFirstFrameAndFollowsLaterChanges) {
    const std::vector<CardUI*> views = Fill("bt");
    // Position 0 serves as a marker: a layout would move this card to 396.5, so finding it unmoved
    // after three frames shows that none took place.
    views[1]->SetPosition(0, 0);
    Step(0.01, 3);
    EXPECT_FLOAT_EQ(views[1]->rectTransform()->anchoredPosition().y, 0);

    m_pile->rectTransform()->SetSizeDelta({120, 800});
    Step(0.01);
    // Half of the new height 800 less half a card and one back step gives 296.5, reached in a
    // single frame without a call to Relayout.
    EXPECT_FLOAT_EQ(views[1]->rectTransform()->anchoredPosition().y, 400 - kCard / 2 - 20);
}

TEST_F(PileViewTest, AddingPutsTableauCardsOnTopAndAnimationCardsWhereTheyWere) {
    std::vector<CardUI*> views = Fill("tt");
    views[0]->transform()->SetAsLastSibling();
    m_pile->ClearCards();
    m_pile->AddCard(views[1]);
    m_pile->AddCard(views[0]);
    EXPECT_EQ(views[0]->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(m_pile->cardUIs().size(), 2u);

    SpiderAnimationPile* flying = SpiderAnimationPile::Create(root());
    // The animation pile is moved off centre so that a card keeping its local position instead of
    // its world position would visibly jump.
    flying->rectTransform()->SetAnchoredPosition({-200, 300});
    const Vector3 onScreen = views[1]->transform()->position();
    flying->AddCard(views[1]);
    EXPECT_LT(Vector3::Distance(views[1]->transform()->position(), onScreen), 1e-3f);

    SpiderCollectionPile* foundation = SpiderCollectionPile::Create(root());
    foundation->AddCard(views[0]);
    // A collection pile does the opposite: the card drops its old place and snaps to the origin of
    // the pile's base.
    EXPECT_EQ(views[0]->rectTransform()->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(views[0]->transform()->parent(), foundation->pileBaseUI());
}

TEST_F(PileViewTest, BlinkRunsSixPhasesAndLeavesTheLightOut) {
    Step(0.01);
    int finished = 0;
    m_pile->DoBlinkAnimation(3, [&] { ++finished; });
    std::vector<float> alphas;
    // Three blinks are six phases of half a second. Fifty frames of 0.01 seconds bring each sample
    // to the end of its phase, where the light has reached that phase's target.
    for (int phase = 0; phase < 6; ++phase) {
        Step(0.01, 50);
        alphas.push_back(m_pile->pileLight()->color().a);
    }
    // Two spare frames let the sequence finish; the callback must then have run exactly once.
    Step(0.01, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(m_pile->pileLight()->gameObject()->activeSelf());
    const std::vector<float> expected{1, 0.3f, 1, 0.3f, 1, 0};
    // Compares the first five phases; the end of the last one is covered by the light's object
    // being inactive.
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_NEAR(alphas[i], expected[i], 0.05f) << i;
    }
}

TEST_F(PileViewTest, BottomCentreLiesOneContainerHeightBelowTheBackground) {
    Step(0.01);
    const Vector3 background = m_pile->pileBaseUI()->position();
    const Vector3 bottom = m_pile->GetBottomCenterWorldPosition();
    EXPECT_FLOAT_EQ(bottom.x, background.x);
    EXPECT_FLOAT_EQ(bottom.y, background.y - 1000);
    // Asking for the bottom centre must leave the background where it was.
    EXPECT_EQ(m_pile->pileBaseUI()->position(), background);
}

TEST_F(PileViewTest, CollectionBurstTakesTheBottomSuitsTintAndStartsAFrameLater) {
    SpiderCollectionPile* foundation = SpiderCollectionPile::Create(root());
    CollectionEffect* effect = foundation->collectionEffect();
    ASSERT_NE(effect, nullptr);
    Step(0.01);
    // An empty foundation has nothing to celebrate.
    Pile pile(nullptr, 0);
    foundation->pileInfo = &pile;
    foundation->PlayCollectionEffect();
    EXPECT_FALSE(effect->gameObject()->activeSelf());

    Card king(Card::Heart, Card::VK, 0);
    Card ace(Card::Spade, Card::VA, 1);
    // The king goes in first and is the bottom card. King and ace differ in suit, so the tint
    // shows which of the two decides: material 1 belongs to the king's hearts.
    pile.AddCard(&king);
    pile.AddCard(&ace);
    foundation->PlayCollectionEffect();
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_EQ(effect->m_particleRender->sharedMaterial.get(), effect->m_materials[1].get());
    // The object is activated at once but the particles wait: one frame later the system plays,
    // and after another it has emitted.
    EXPECT_FALSE(effect->m_particleSystem->isPlaying());
    Step(0.01);
    EXPECT_TRUE(effect->m_particleSystem->isPlaying());
    Step(0.01);
    EXPECT_GT(effect->m_particleSystem->particleCount(), 0);
    // Each suit has its own tint.
    EXPECT_NE(effect->m_materials[0]->color, effect->m_materials[1]->color);
}

}  // namespace
}  // namespace CardGame::Spider
