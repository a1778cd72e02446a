// The Spider saved record, then a tail of player actions on the resumed round.
// Input: the record text, optionally followed by a zero byte and action bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/spider/round.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace CardGame::Spider;
using CardGame::Card;

// Whether the table holds each of the 104 cards once: its snapshot is one a table reads back.
bool HoldsEveryCardOnce(const Round& round) {
    // The count is taken first and the text second, so a table with a card outside the main
    // regions fails before anything is read back. The copy starts without a deal, and its cards
    // come from the text alone.
    Table copy(nullptr, round.gameMode());
    return round.table()->CardsInMainRegions() == Table::kCardCount &&
           copy.Deserialize(round.table()->Serialize());
}

// Saves the round and resumes a new one from the text: what the game writes it must read back.
std::unique_ptr<Round> SaveAndResume(Round& round) {
    const std::string text = round.jsonString();
    const auto saved = SavedRound::Parse(text);
    fuzz::Require(saved.has_value(), "a written record parses");
    auto resumed = std::make_unique<Round>();
    fuzz::Require(resumed->InitDataBySavedObj(*saved), "a written record resumes");
    // The tables are compared as text because the resumed round lays out a table of its own, with
    // its own cards.
    fuzz::Require(resumed->table()->Serialize() == round.table()->Serialize(),
                  "a resumed record lays out the same table");
    return resumed;
}

// Gathers the touchable cards in pile order and wraps the pick around their number: with 5 such
// cards, pick 12 gives index 2. With none it returns null, which also keeps the remainder from
// dividing by zero, so callers test the result.
Card* TouchableCard(const Table& table, std::uint8_t pick) {
    std::vector<Card*> cards;
    for (const auto& pile : table.tableau.piles) {
        for (Card* card : pile->cards) {
            if (card->beCanTouch) {
                cards.push_back(card);
            }
        }
    }
    return cards.empty() ? nullptr : cards[pick % cards.size()];
}

// One action as the table canvas drives the round: a kind byte and a parameter byte.
void Play(std::unique_ptr<Round>& round, std::uint8_t kind, std::uint8_t parameter) {
    // This reference belongs to the round held on entry. The default case replaces that round, so
    // the table must not be used after the switch.
    Table& table = *round->table();
    switch (kind % 8) {
        case 0:
            if (Card* card = TouchableCard(table, parameter)) {
                if (const auto step = round->OnCardClick(*card);
                    step && step->solutionType != UserSolutionType::NoSolution) {
                    round->CheckCollect();
                }
            }
            break;
        case 1:
            if (Card* card = TouchableCard(table, parameter)) {
                const auto drops = round->OnDrag(*card);
                // A drag is finished only if it has somewhere to land and the round is neither won
                // nor completing itself.
                if (!drops.empty() && round->status() != Round::Status::Autocompleting &&
                    round->status() != Round::Status::Win) {
                    // The parameter serves twice: its remainder picked the card, and its upper
                    // four bits pick the drop. With 10 touchable cards and 2 drops, 53 takes card
                    // 3, then 53 / 16 = 3 and drop 1.
                    round->OnDragEnd(drops[(parameter / 16u) % drops.size()]);
                    round->CheckCollect();
                }
            }
            break;
        case 2:
            if (round->OnPileClick()) {
                round->CheckCollect();
            }
            break;
        case 3:
            round->Undo();
            break;
        case 4:
            round->HintMoves();
            round->AddHintNum();
            break;
        case 5:
            if (round->CanMagic(static_cast<EMagicPosition>(parameter % 4))) {
                round->AddMagicNum();
                // Once CanMagic has agreed to a position, finding no step here counts as a
                // failure.
                fuzz::Require(round->UseMagicTest() != nullptr, "a gathered wand run collects");
                round->RefreshStatus(false);
                round->CheckCollect();
            }
            break;
        case 6:
            if (round->AutoComplete()) {
                for (int guard = 0;
                     round->status() != Round::Status::Win && round->DoAutoCompleteStep();
                     ++guard) {
                    // The guard allows 104 successful steps, counted 0 to 103. One more fails the
                    // run instead of looping without end.
                    fuzz::Require(guard < Table::kCardCount, "auto-completion ends");
                    round->CheckCollect();
                }
            }
            break;
        // Kind 7 lands here, so a save and resume can fall between any two actions.
        default:
            round = SaveAndResume(*round);
            break;
    }
    // The switch may have put a new round in place, so the frame goes to the current one. The
    // parameter gives 0 to 31.875.
    round->RefreshOneFrame(static_cast<float>(parameter) / 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\0');
    const std::string_view record = input.substr(0, end);
    // Without a zero byte the tail must be set empty by hand: npos + 1 wraps to 0, and the whole
    // record would be played as actions.
    const std::string_view actions =
        end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

    const auto saved = SavedRound::Parse(record);
    if (!saved) {
        return 0;
    }
    auto round = std::make_unique<Round>();
    if (!round->InitDataBySavedObj(*saved)) {
        return 0;
    }
    fuzz::Require(HoldsEveryCardOnce(*round), "a resumed table holds every card once");
    round = SaveAndResume(*round);
    // Actions are byte pairs and an odd last byte is dropped: 5 bytes make two actions. Writing i
    // + 1 on the left avoids size() - 1, which would wrap for an empty tail.
    for (std::size_t i = 0; i + 1 < actions.size(); i += 2) {
        Play(round, static_cast<std::uint8_t>(actions[i]),
             static_cast<std::uint8_t>(actions[i + 1]));
        fuzz::Require(HoldsEveryCardOnce(*round), "play keeps every card once");
        fuzz::Require(round->moves() >= 0 && round->undoNum() >= 0, "counters stay in range");
    }
    // Saving before the undo makes it work on steps read back from text, not on those left in
    // memory by play.
    round = SaveAndResume(*round);
    while (round->Undo()) {
    }
    // The loop also stops when undo is refused with steps still listed, so the deal is compared
    // only once the list is empty.
    if (round->userSteps().empty()) {  // a won or auto-completing round refuses undo
        const Table deal(&round->defaultDatas(), round->gameMode());
        fuzz::Require(round->table()->Serialize() == deal.Serialize(),
                      "undo leads back to the deal");
    }
    return 0;
}
