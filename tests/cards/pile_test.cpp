/*
 * Checks the text form of a pile, which calls leave a card's link to its pile alone, and the order
 * in which a step runs its operations. Cards and piles live on the test's stack and are joined by
 * raw pointers. For the step, operations that append to a shared string turn the order of calls
 * into text.
 */
#include "cards/pile.h"

#include <gtest/gtest.h>

#include "cards/step.h"

namespace CardGame {
namespace {

TEST(Pile, SerializeWritesFaceTouchAndIdBottomToTop) {
    Region region(0);
    Pile pile(&region, 3);
    EXPECT_EQ(pile.Serialize(), "");
    EXPECT_EQ(pile.parent(), &region);
    EXPECT_EQ(pile.index(), 3);

    Card bottom(Card::Heart, Card::V5, 17);
    Card top(Card::Spade, Card::V6, 5);
    top.faceUp = true;
    top.CanTouch(true);
    pile.AddCard(&bottom);
    EXPECT_EQ(pile.Serialize(), "0-0-17");
    pile.AddCard(&top);
    EXPECT_EQ(pile.Serialize(), "0-0-17,1-1-5");
    EXPECT_EQ(pile.GetCardAtIndex(0), &bottom);
    EXPECT_EQ(pile.Top(), &top);

    // This card has the id -1, so the separator and the minus sign meet in a double hyphen.
    Card unnumbered(0);
    Pile other(&region, 0);
    other.AddCard(&unnumbered);
    EXPECT_EQ(other.Serialize(), "0-0--1");
}

TEST(Pile, AddAndClearLeaveTheCardsPileReference) {
    Region region(0);
    Pile first(&region, 0);
    Pile second(&region, 1);
    Card card(7);
    // The link is set by hand to a different pile, so a write by AddCard or ClearCards would show.
    card.pile = &first;
    second.AddCard(&card);
    EXPECT_EQ(card.pile, &first);
    second.ClearCards();
    EXPECT_TRUE(second.Empty());
    EXPECT_EQ(card.pile, &first);
}

class RecordingOperation : public Operation {
public:
    RecordingOperation(std::string& log, char name) : m_log(log), m_name(name) {}
    void Apply() override { m_log += m_name; }
    // Maps a lower-case name to its capital, such as 'b' to 'B', so names must lie in a to z.
    void Revert() override { m_log += static_cast<char>(m_name - 'a' + 'A'); }

private:
    std::string& m_log;
    char m_name;
};

TEST(Step, AppliesInOrderAndRevertsInReverse) {
    std::string log;
    Step step;
    step.Apply();
    step.Revert();
    EXPECT_EQ(log, "");

    step.operations.push_back(std::make_unique<RecordingOperation>(log, 'a'));
    step.operations.push_back(std::make_unique<RecordingOperation>(log, 'b'));
    step.operations.push_back(std::make_unique<RecordingOperation>(log, 'c'));
    step.Apply();
    step.Revert();
    EXPECT_EQ(log, "abcCBA");
}

}  // namespace
}  // namespace CardGame
