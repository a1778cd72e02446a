#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "klondike/operations.h"
#include "klondike/view/animations/table_animation_hints.h"
#include "tests/klondike/view/klondike_view_fixture.h"

namespace CardGame::Solitaire::Testing {
namespace {

// Tens of spades and hearts ready for their foundations, nothing else to do.
Layout TwoTens() {
    Layout layout;
    layout.foundation = {"AS 2S 3S 4S 5S 6S 7S 8S 9S", "AH 2H 3H 4H 5H 6H 7H 8H 9H",
                         "AC 2C 3C 4C 5C 6C 7C 8C 9C XC JC QC KC",
                         "AD 2D 3D 4D 5D 6D 7D 8D 9D XD JD QD KD"};
    layout.tableau = {"XS", "XH", "", "", "", "", ""};
    return layout;
}

// A run of three that can move onto the ten of spades, and nothing else.
Layout RunOfThree() {
    Layout layout;
    layout.tableau = {"_2C 9H 8S 7H", "XS", "", "", "", "", ""};
    return layout;
}

// The bottom card of the first transfer of a hint.
const Card* FirstMovedCard(const Step& step) {
    const Operation* first = step.operations.front().get();
    if (const auto* group = dynamic_cast<const OperationGroup*>(first)) {
        first = group->operations().front().get();
    }
    const auto* transfer = dynamic_cast<const OperationPileTrans*>(first);
    if (transfer == nullptr) {
        return nullptr;
    }
    return transfer->from().GetCardAtIndex(transfer->from().Count() - transfer->moveLength());
}

// One hint seen while it plays: its index and the card its first fake view shows.
struct ShownHint {
    int index;
    const Card* card;
};

class TableHintsTest : public KlondikeViewTest {
protected:
    float MaskAlpha() const { return canvas->maskLight()->color().a; }

    // Runs frames, noting every hint glide as it starts; it must show the hint of its index in
    // the round's hint list of that moment.
    std::vector<ShownHint> WatchHints(double seconds = 8) {
        std::vector<ShownHint> shown;
        const TableAnimation* last = nullptr;
        for (double t = 0; t < seconds; t += 0.02) {
            const auto* hint =
                dynamic_cast<const TableAnimationHintCard*>(canvas->tableAnimation());
            if (hint != nullptr && hint != last) {
                last = hint;
                const auto& fakes = canvas->usedFakeCardUIs();
                shown.push_back({hint->hintStep(), fakes.empty() ? nullptr : fakes[0]->cardInfo});
                const auto list = round->nextHintSteps();
                EXPECT_LT(hint->hintStep(), static_cast<int>(list.size()));
                if (hint->hintStep() < static_cast<int>(list.size())) {
                    EXPECT_EQ(shown.back().card,
                              FirstMovedCard(*list[static_cast<size_t>(hint->hintStep())]));
                }
            }
            Step(0.02);
        }
        Step(0.02);
        return shown;
    }
};

TEST_F(TableHintsTest, ARunOfThreeGlidesAsThreeFakeCardsAndLeavesTheRealOnesInPlace) {
    Bind(RunOfThree());
    const std::string before = round->table().Serialize();
    const engine::Vector3 realNine = ViewNamed("9H")->transform()->position();
    ASSERT_EQ(round->nextHintSteps().size(), 1u);
    canvas->Hint();
    ASSERT_EQ(Running(), "Hint");
    const auto& fakes = canvas->usedFakeCardUIs();
    ASSERT_EQ(fakes.size(), 3u);
    EXPECT_EQ(fakes[0]->cardInfo, &CardNamed("9H"));
    EXPECT_EQ(fakes[1]->cardInfo, &CardNamed("8S"));
    EXPECT_EQ(fakes[2]->cardInfo, &CardNamed("7H"));
    // Half-way the fakes are between the columns, moving together; the table is dimmed.
    Play(0.4);
    const engine::Vector3 ten = ViewNamed("XS")->transform()->position();
    const float x = fakes[0]->transform()->position().x;
    EXPECT_GT(x, realNine.x + 10);
    EXPECT_LT(x, ten.x - 10);
    EXPECT_NEAR(fakes[1]->transform()->position().x, x, 0.5f);
    EXPECT_NEAR(MaskAlpha(), 0.45f, 0.01f);
    EXPECT_EQ(ViewNamed("9H")->transform()->position().x, realNine.x);

    Settle();
    EXPECT_TRUE(canvas->usedFakeCardUIs().empty());
    EXPECT_EQ(canvas->unusedFakeCardUIs().size(), 3u);
    EXPECT_FALSE(canvas->unusedFakeCardUIs()[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_EQ(round->table().Serialize(), before);
    EXPECT_EQ(round->moves(), 0);
    EXPECT_EQ(moves, 0);

    // Asked again, the sequence starts over with the same fake views.
    const CardUI* first = canvas->unusedFakeCardUIs()[0].get();
    canvas->Hint();
    ASSERT_EQ(canvas->usedFakeCardUIs().size(), 3u);
    EXPECT_TRUE(canvas->unusedFakeCardUIs().empty());
    bool reused = false;
    for (const auto& fake : canvas->usedFakeCardUIs()) {
        reused = reused || fake.get() == first;
    }
    EXPECT_TRUE(reused);
}

TEST_F(TableHintsTest, AListOfHintsDimsOnceShowsEachInOrderAndLightsAfterTheLast) {
    Bind(NearlyWon());
    const auto list = round->nextHintSteps();
    ASSERT_GE(list.size(), 2u);
    canvas->Hint();
    Play(0.3);
    EXPECT_NEAR(MaskAlpha(), 0.45f, 0.01f);
    // Still dim between two hints.
    Play(1.1);
    EXPECT_NEAR(MaskAlpha(), 0.45f, 0.01f);
    const std::vector<ShownHint> shown = WatchHints();
    EXPECT_EQ(shown.size() + 1, list.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].index, static_cast<int>(i + 1));
    }
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_TRUE(canvas->usedFakeCardUIs().empty());
}

TEST_F(TableHintsTest, AMoveCancelsTheHintClearsItsFakesAndLightsTheTableAtOnce) {
    Bind(TwoTens());
    canvas->Hint();
    Play(0.3);
    canvas->OnCardDidClicked(ViewNamed("XH"));
    EXPECT_EQ(Running(), "UserOperationSucceed");
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_TRUE(canvas->usedFakeCardUIs().empty());
    Settle();
    EXPECT_EQ(std::count(finishedTags.begin(), finishedTags.end(), "Hint"), 0);
}

TEST_F(TableHintsTest, WithoutAMaskHintsStillPlayAndNothingDims) {
    Bind(TwoTens());
    engine::Image* mask = canvas->maskLight();
    canvas->SetMaskLight(nullptr);
    canvas->Hint();
    Settle();
    EXPECT_EQ(std::count(finishedTags.begin(), finishedTags.end(), "Hint"), 2);
    EXPECT_FLOAT_EQ(mask->color().a, 0);
}

TEST_F(TableHintsTest, ADrawHintBlinksTheStockAndLightsTheTableBeforeItsEnd) {
    // No tableau card fits anywhere: only the draw is left.
    Layout layout;
    layout.hand = "_5C";
    layout.tableau = {"_2C 9H", "_3C 9D", "_4C 8H", "_6C 8D", "_7C 7H", "_8C 7D", "_9C 6H"};
    Bind(layout);
    canvas->Hint();
    ASSERT_EQ(Running(), "Hint");
    auto* hand = dynamic_cast<SolitaireHandPile*>(PileView(Type::Hand));
    EXPECT_TRUE(hand->pileLight()->gameObject()->activeSelf());
    Play(2.78);
    EXPECT_NEAR(MaskAlpha(), 0.45f, 0.01f);
    Play(0.12);
    EXPECT_LT(MaskAlpha(), 0.45f);
    Settle();
    EXPECT_FALSE(hand->pileLight()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
}

// The wand takes the slot while a hint plays; the sequence goes on with the round's hints as
// the wand left them, and ends where that list ends.
TEST_F(TableHintsTest, TheWandMidHintLetsTheSequenceReadTheChangedList) {
    Bind(NearlyWon());
    canvas->Hint();
    Play(0.3);
    ASSERT_TRUE(round->nextHintSteps().size() >= 2);
    canvas->Magic();
    EXPECT_EQ(moves, 1);
    // The ten of spades, the first hint, went home by the wand.
    EXPECT_TRUE(SolitaireRegion::Is(*CardNamed("XS").pile, Type::Foundation));
    const std::vector<ShownHint> shown = WatchHints();
    const auto list = round->nextHintSteps();
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].index, static_cast<int>(i + 1));
    }
    EXPECT_EQ(shown.size() + 1, list.size());
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
}

TEST_F(TableHintsTest, TheWandShorteningTheListEndsTheSequenceAndLightsTheTable) {
    Bind(TwoTens());
    ASSERT_EQ(round->nextHintSteps().size(), 2u);
    canvas->Hint();
    Play(0.3);
    canvas->Magic();
    ASSERT_EQ(round->nextHintSteps().size(), 1u);
    const std::vector<ShownHint> shown = WatchHints();
    EXPECT_TRUE(shown.empty());
    Play(0.3);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_TRUE(canvas->usedFakeCardUIs().empty());
    EXPECT_EQ(canvas->tableAnimation(), nullptr);
}

}  // namespace
}  // namespace CardGame::Solitaire::Testing
