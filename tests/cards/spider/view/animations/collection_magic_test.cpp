/*
 * Checks the timing, paths and final parents of the animations that fly completed runs to the
 * collection and line them up in a column. The fixture first shows the runs on the tableau and
 * then moves them in the model alone, so the views still stand at the start of their flight when
 * an animation begins. The flight style is drawn at random, so each test seeds the random source
 * to get the style it needs. Tests then look just before and just after an expected moment, which
 * fixes start and finish times to within a few frames. A scripted analytics class collects the
 * progress records that the animations send.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation_collection.h"
#include "cards/spider/view/animations/table_animation_magic.h"
#include "cards/spider/view/collection_effect.h"
#include "engine/core/random.h"
#include "framework/utils.h"
#include "native/scripted_native.h"
#include "tests/cards/spider/view/animations/animation_fixture.h"

namespace CardGame::Spider::testing {
namespace {

using engine::Vector3;
using Style = TableAnimationCollection::FlightStyle;

// Names run from the bottom of the pile to the top, so the king is the first view of a run and the
// ace is the thirteenth.
constexpr const char* kSpades = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS";
constexpr const char* kHearts = "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH";

// A seed of the engine's random source after which the collection picks `style`.
unsigned SeedFor(Style style) {
    // Tries seeds until the weighted draw gives the wanted style. The weights must equal those the
    // collection draws with, or the seed found here may select the other style.
    for (unsigned seed = 1;; ++seed) {
        engine::Random::InitState(seed);
        const int weights[] = {30, 70};
        if (Utils::RandomIndex(weights) == static_cast<int>(style)) {
            return seed;
        }
    }
}

// Adds scripted analytics and ready-made runs to the animation fixture. The usual order is
// CollectRuns, construct the animation on its views, then PlayWith.
class CollectionTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // Made after the table, which may bring up its own analytics class.
        ta = std::make_unique<native::ScriptedNative>("com.velmo.sdk.TA");
        for (const char* method : {"setSuperProperties", "userSet", "userSetOnce", "userAdd"}) {
            ta->Define(method, [](const std::string&) {});
        }
        // Keeps the record's text up to the first comma, so a payload starting with progress_id 5
        // is stored as {"progress_id":5 without a closing brace.
        ta->Define("track", [this](const std::string& name, const std::string& json) {
            if (name == "game_progress_record") {
                progress.push_back(json.substr(0, json.find(',')));
            }
        });
    }

    // Lays out completed runs on columns 0 and 9 (`runs` of them, spades first) over
    // `collected` full collection piles, shows them, then moves them into the next collection
    // piles of the model, as a collection step does.
    std::shared_ptr<std::vector<CardUI*>> CollectRuns(int runs, int collected = 0) {
        // The builder empties the table first. The two-suit deal has four spades of each value, so
        // three collected spade runs plus the one on column 0 use up the whole suit.
        TableBuilder builder(*round.table());
        for (int i = 0; i < collected; ++i) {
            builder.Collected(Card::Spade);
        }
        builder.Tableau(0, kSpades);
        if (runs > 1) {
            builder.Tableau(9, kHearts);
        }
        // The views must be reloaded before the model changes below. Reloading afterwards would
        // show the cards in the collection already and leave nothing to fly.
        ReloadAndSave();
        auto views = std::make_shared<std::vector<CardUI*>>();
        for (int i = 0; i < runs; ++i) {
            Pile& column = round.table()->tableau[i == 0 ? 0 : 9];
            Pile& collection = round.table()->collection[collected + i];
            for (Card* card : column.cards) {
                card->pile = &collection;
                collection.AddCard(card);
                // Views are gathered bottom card first, run after run: index 0 is the king of
                // spades, 12 the ace of spades and 13 the king of hearts.
                views->push_back(ViewOf(card));
            }
            // The column is emptied after the loop because the loop is still walking its card
            // list.
            column.ClearCards();
        }
        // The list is shared with the animations, and the magic animation reorders it in place.
        return views;
    }

    // Starts the collection with the given flight style.
    void PlayWith(Style style, TableAnimation& animation) {
        // Seeds again because the search has already used up the draw. The style must be the first
        // thing the animation draws from the random source after this.
        engine::Random::InitState(SeedFor(style));
        ResetClock();
        Play(animation);
    }

    CollectionEffect* Burst(int pile) const {
        return static_cast<SpiderCollectionPile*>(canvas->GetPileUI(Type::Collection, pile))
            ->collectionEffect();
    }

    const engine::Transform* ContainerOf(Type type, int index) const {
        return canvas->GetPileUI(type, index)->pileBaseUI();
    }

    std::unique_ptr<native::ScriptedNative> ta;
    std::vector<std::string> progress;
};

TEST_F(CollectionTest, StraightFlightsLeave003SecondsApart) {
    const auto views = CollectRuns(1);
    const Vector3 start = Where(views->at(0));
    const Vector3 lastStart = Where(views->at(12));
    const Vector3 end = canvas->GetPileUI(Type::Collection, 0)->transform()->position();
    TableAnimationCollection animation("Collection", views, false);
    // Card k leaves after 0.03 * (k + 1) s and flies for 0.3 s. The first is halfway at 0.18 s,
    // and the last leaves at 0.39 s and lands at 0.69 s, between the two finish checks.
    PlayWith(Style::Straight, animation);
    EXPECT_EQ(Plays("Collection"), 1);
    EXPECT_GT(views->at(0)->transform()->GetSiblingIndex(),
              views->at(1)->transform()->GetSiblingIndex())
        << "each later card is drawn below";

    RunTo(0.02);
    EXPECT_EQ(Where(views->at(0)), start);
    RunTo(0.18);
    // Halfway in time, on the straight line.
    const Vector3 flying = Where(views->at(0));
    // The distances to both ends add up to the whole distance just when the point lies on the
    // segment; a curved path would give a larger sum.
    EXPECT_NEAR(Vector3::Distance(start, flying) + Vector3::Distance(flying, end),
                Vector3::Distance(start, end), 0.5f);
    EXPECT_EQ(Where(views->at(12)), lastStart) << "leaves after 0.39 s";
    RunTo(0.68);
    EXPECT_EQ(finished, 0);
    RunTo(0.70);
    EXPECT_EQ(finished, 1);
    for (const CardUI* view : *views) {
        EXPECT_EQ(view->transform()->parent(), ContainerOf(Type::Collection, 0));
    }
    // Collection pile 0 is reported as progress 1, the pile index plus one.
    EXPECT_EQ(progress, std::vector<std::string>{R"({"progress_id":1)"});
}

TEST_F(CollectionTest, CurvedFlightsGatherOnTheFirstCardThenFollowTheCurve) {
    const auto views = CollectRuns(1);
    const Vector3 start = Where(views->at(0));
    TableAnimationCollection animation("Collection", views, false);
    PlayWith(Style::GatherThenCurve, animation);
    // Stops one frame before the gather ends, so the last card is nearly, but not exactly, on the
    // first card's place.
    RunTo(0.355);  // card 12 gathers on the first card in 0.36 s
    EXPECT_LT(Vector3::Distance(Where(views->at(12)), start), 1.0f);
    RunTo(0.95);
    EXPECT_EQ(finished, 0);
    RunTo(0.98);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(views->at(12)->transform()->parent(), ContainerOf(Type::Collection, 0));
}

TEST_F(CollectionTest, TwoRunsLeave02SecondsApartAndOnlyEvenPilesRecordProgress) {
    const auto views = CollectRuns(2, 3);  // into collection piles 3 and 4
    const CardUI* secondLead = views->at(13);
    const Vector3 secondStart = Where(secondLead);
    TableAnimationCollection animation("", views, false);
    // The second run is 0.2 s behind, so its king leaves at 0.2 + 0.03 = 0.23 s and its ace lands
    // at 0.2 + 0.69 = 0.89 s.
    PlayWith(Style::Straight, animation);
    RunTo(0.22);
    EXPECT_EQ(Where(secondLead), secondStart);
    RunTo(0.25);
    EXPECT_NE(Where(secondLead), secondStart);
    RunTo(0.88);
    EXPECT_EQ(finished, 0);
    RunTo(0.90);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(views->at(0)->transform()->parent(), ContainerOf(Type::Collection, 3));
    EXPECT_EQ(secondLead->transform()->parent(), ContainerOf(Type::Collection, 4));
    // One burst, on the pile of the first card to land.
    EXPECT_TRUE(Burst(3)->gameObject()->activeSelf());
    EXPECT_FALSE(Burst(4)->gameObject()->activeSelf());
    // Pile 3 sends no record and pile 4 sends progress 5. The parity is that of the zero-based
    // pile index.
    EXPECT_EQ(progress, std::vector<std::string>{R"({"progress_id":5)"});
}

TEST_F(CollectionTest, CancelDuringTheGatherLandsNothing) {
    const auto views = CollectRuns(1);
    TableAnimationCollection animation("Collection", views, false);
    PlayWith(Style::GatherThenCurve, animation);
    RunTo(0.1);
    animation.Cancel();
    const Vector3 stopped = Where(views->at(12));
    // Two seconds is well beyond the 0.98 s a full curved collection needs, so a flight that
    // survived the cancel would show up here.
    RunTo(2);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Where(views->at(12)), stopped);
    for (const CardUI* view : *views) {
        // Cancelled cards stay parented to the animation pile, and the finish callback does not
        // run. Whoever cancels has to place the cards again.
        EXPECT_EQ(view->transform()->parent(), ContainerOf(Type::Animation, 0));
    }
}

TEST(CollectionPathTest, FlightCurvesUpFirstToTheRightAndDownFirstToTheLeft) {
    struct Case {
        Vector3 start;
        Vector3 end;
        // 1 when the path first runs above the straight line and then below it, -1 for the
        // opposite order.
        float firstHalfSign;
    };
    for (const Case& c : {Case{{0, 0, 0}, {400, 0, 0}, 1}, Case{{400, 0, 0}, {0, 0, 0}, -1},
                          Case{{0, 100, 0}, {400, 500, 0}, 1}}) {
        const std::vector<Vector3> path = TableAnimationCollection::FlightPath(c.start, c.end);
        ASSERT_EQ(path.size(), 20u);
        EXPECT_EQ(path.back(), c.end);
        // Signed distance from the straight line, positive above it.
        const Vector3 line = (c.end - c.start).normalized();
        // The line's normal, turned so that its y is not negative. For a flight to the left, line
        // (-1, 0) gives (0, 1), so positive still means above.
        const Vector3 up = line.x >= 0 ? Vector3{-line.y, line.x, 0} : Vector3{line.y, -line.x, 0};
        const auto side = [&](Vector3 p) { return Vector3::Dot(p - c.start, up); };
        // Points 4 and 15 of the 20 sample the two halves. Multiplying by the sign lets one pair
        // of checks serve both directions: a leftward path starts below, and negative times -1 is
        // positive.
        EXPECT_GT(side(path[4]) * c.firstHalfSign, 1.0f) << c.end.x;
        EXPECT_LT(side(path[15]) * c.firstHalfSign, -1.0f) << c.end.x;
    }
}

// Takes over the run and analytics helpers unchanged; the separate class gives these tests their
// own suite name.
class MagicTest : public CollectionTest {};

TEST_F(MagicTest, CardsLineUpInAColumnFromY540Stepping80Down) {
    const auto views = CollectRuns(1);
    // A copy of the order before the animation reverses the shared list.
    const std::vector<CardUI*> given = *views;
    TableAnimationMagic animation("", views);
    ResetClock();
    Play(animation);
    // The record is already there before any frame has run, so it is sent at the start and not on
    // landing.
    EXPECT_EQ(progress, std::vector<std::string>{R"({"progress_id":11)"});
    ASSERT_EQ(views->size(), 13u);
    EXPECT_EQ(views->front(), given.back()) << "the shared list is reversed in place";

    const engine::Transform* column = ContainerOf(Type::Animation, 0);
    for (size_t k = 0; k < views->size(); ++k) {
        const CardUI* view = views->at(k);
        EXPECT_EQ(view->realUIStatus()->parent.get(), column);
        // The saved status holds the target place before the card gets there. In the column's own
        // coordinates card 0 belongs at y 540 and card 12 at 540 - 960 = -420.
        const Vector3 local = column->InverseTransformPoint(view->realUIStatus()->worldPosition);
        EXPECT_NEAR(local.y, 540 - 80.0f * static_cast<float>(k), 1e-3f) << k;
    }
    // The 13th card starts after 1.3 s and flies 0.3 s.
    const Vector3 lastStart = Where(views->back());
    RunTo(0.35);
    EXPECT_EQ(Plays("Collection"), 0);
    RunTo(0.45);
    EXPECT_EQ(Plays("Collection"), 1);
    RunTo(1.29);
    EXPECT_EQ(Where(views->back()), lastStart);
    RunTo(1.58);
    EXPECT_EQ(finished, 0);
    RunTo(1.62);
    EXPECT_EQ(finished, 1);
    // The clip played once between 0.35 and 0.45 s; counting again at the end shows that the later
    // cards did not repeat it.
    EXPECT_EQ(Plays("Collection"), 1);
    EXPECT_EQ(views->back()->transform()->parent(), column);
}

TEST_F(MagicTest, CollectionAfterTheMagicFliesTheRunInTheTablesOrder) {
    const auto views = CollectRuns(1);
    const std::vector<CardUI*> given = *views;
    TableAnimationMagic magic("", views);
    Play(magic);
    // The clock still stands at zero here because the frame stepped in SetUp is not counted. 1.7 s
    // is past the end of the magic at about 1.6 s.
    RunTo(1.7);
    // The list now runs from ace to king, since the magic reversed it. With true as the last
    // argument the king must still lead, as the sibling order below verifies.
    TableAnimationCollection collection("", views, true);
    PlayWith(Style::Straight, collection);
    RunTo(0.02);
    EXPECT_GT(given.front()->transform()->GetSiblingIndex(),
              given.back()->transform()->GetSiblingIndex())
        << "the table's first card leads and is drawn on top";
    RunTo(0.8);
    // One finish from the magic and one from the collection, as both count into the same field.
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace CardGame::Spider::testing
