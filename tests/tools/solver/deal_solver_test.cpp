/*
 * Checks the solver in two ways. The first tests feed it seeded or hand-built deals and compare
 * its verdicts, its replay of moves and its text form of moves with known results. The
 * PackedDealLists tests then take the deal lists from DataMgr and confirm that sampled rounds can
 * be won, either by replaying a stored win or by following the first hint. A win found by Search
 * is never taken on its own word: ReplayWins plays it again through the rules.
 */
#include "tools/solver/deal_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/data/seeded_random.h"
#include "tests/framework/engine_fixture.h"

namespace {

using CardGame::DataMgr;
using CardGame::Difficulty;
using SpiderSolver::GameMode;
using SpiderSolver::Move;
using SpiderSolver::Table;
using SpiderSolver::Verdict;

// The search limit for the tests that expect a definite verdict. If it were too small for one of
// their deals, the verdict would be OutOfBudget and the test would fail.
constexpr uint64_t kBudget = 400000;

TEST(DealSolver, FoundWinReplaysThroughTheRulesAndABrokenOneDoesNot) {
    const auto deal = CardGame::DealFromSeed(1);
    const auto proof = SpiderSolver::Search(deal, GameMode::OneSuit, kBudget);
    ASSERT_EQ(proof.verdict, Verdict::Winnable);
    EXPECT_TRUE(SpiderSolver::ReplayWins(deal, GameMode::OneSuit, proof.moves));

    // Half of a win is still a row of legal moves, so this fails only if ReplayWins also demands
    // that the table ends up won.
    auto truncated = proof.moves;
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(SpiderSolver::ReplayWins(deal, GameMode::OneSuit, truncated));
    auto illegal = proof.moves;
    illegal.insert(illegal.begin(), Move{0, 5, 1});  // five face-down cards cannot move
    EXPECT_FALSE(SpiderSolver::ReplayWins(deal, GameMode::OneSuit, illegal));
}

TEST(DealSolver, AnEmptyBudgetProvesNothing) {
    const auto proof =
        SpiderSolver::Prove(CardGame::DealFromSeed(2), GameMode::FourSuit, {1, 0, 1});
    // A search that was cut short must not claim Exhausted, which is the verdict of a complete
    // search that found no win.
    EXPECT_EQ(proof.verdict, Verdict::OutOfBudget);
}

// A four-suit deal in which no card can ever move: the ten cards on top after each stock deal
// have values of one parity (never one apart), and none continues the run of the card below.
Table::Deal FrozenDeal() {
    // An id gives its value as id % 13, so even values 0 to 12 fill the first pool with 56 cards
    // and odd values the second with 48. Three layers take 30 cards from each, which leaves 26 and
    // 18, just the 44 face-down cards.
    std::vector<uint8_t> pools[2];  // card indexes by the parity of their value
    for (int id = 0; id < Table::kCardCount; ++id) {
        pools[id % 13 % 2].push_back(static_cast<uint8_t>(id));
    }
    // True when the upper card continues the run of the lower one: same suit, and the lower value
    // one higher. Id 5 with id 4 on top follows; id 5 with id 17 does not, as 17 is value 4 of the
    // next suit.
    const auto follows = [](int lower, int upper) {
        return lower / 13 % 4 == upper / 13 % 4 && lower % 13 == upper % 13 + 1;
    };
    Table::Deal deal{};
    std::array<int, 10> below{};
    // Layer 0 is the face-up row (deal indexes 94 to 103); layer 1 + s is stock pile s (deal
    // indexes 10s to 10s + 9), dealt card i onto pile i.
    for (int layer = 0; layer < 6; ++layer) {
        // Layers alternate between the pools, so the ten cards on top are all even or all odd at
        // any time.
        auto& pool = pools[layer % 2];
        for (size_t pile = 0; pile < below.size(); ++pile) {
            // The search always finds a card, so the result is used without a check: at most two
            // cards, the copies of one suit and value, can follow the card below, and a pool still
            // holds at least 19 when a card is taken.
            const auto pick = std::find_if(pool.begin(), pool.end(), [&](int card) {
                return layer == 0 || !follows(below[pile], card);
            });
            below[pile] = *pick;
            // Pile 3 of layer 0 goes to index 97, and pile 3 of layer 2 to index 13. The card is
            // read before the erase below, which makes the iterator invalid.
            deal[layer == 0 ? 94 + pile : 10 * static_cast<size_t>(layer - 1) + pile] = *pick;
            pool.erase(pick);
        }
    }
    size_t next = 50;  // the face-down cards take what is left
    for (const auto& pool : pools) {
        for (const uint8_t card : pool) {
            deal[next++] = card;
        }
    }
    return deal;
}

TEST(DealSolver, ARunDryCompleteSearchProvesTheDealUnwinnable) {
    const auto deal = FrozenDeal();
    // No equal neighbours in the sorted copy means that no card was dealt twice. Without this
    // check a faulty deal could make the verdict below meaningless.
    std::vector<uint8_t> sorted(deal.begin(), deal.end());
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    const auto proof = SpiderSolver::Prove(deal, GameMode::FourSuit, {100, 0, kBudget});
    EXPECT_EQ(proof.verdict, Verdict::Exhausted);
    EXPECT_EQ(proof.positions, 6U);  // the start and one position after each stock deal
    EXPECT_FALSE(proof.firstHint);
}

TEST(DealSolver, MovesReadBackFromTheirTextAndMalformedTextIsRefused) {
    // A default move is written as "d". The others take three characters: a digit for the first
    // number, a letter counted from a = 1 for the card count and a digit for the last, so {9, 13,
    // 0} becomes "9m0".
    const std::vector<Move> moves{{}, {0, 1, 9}, {9, 13, 0}, {}};
    EXPECT_EQ(SpiderSolver::MovesText(moves), "d0a99m0d");
    EXPECT_EQ(SpiderSolver::MovesFromText("d0a99m0d"), moves);
    // In turn: cut off after two characters, no digit in front, a letter beyond m, and then the
    // characters just after 9 and just before a in ASCII, which catch range checks that are off by
    // one.
    for (const char* text : {"0a", "xa1", "0z1", "0a:", "0`1"}) {
        EXPECT_EQ(SpiderSolver::MovesFromText(text), std::nullopt) << text;
    }
}

// Burying moves are joins to another suit over face-down cards: a one-suit win has none.
TEST(DealSolver, BuryingMovesCountOffSuitJoinsOverFaceDownCards) {
    for (const auto gameMode : {GameMode::OneSuit, GameMode::TwoSuit}) {
        const auto deal = CardGame::DealFromSeed(100000);
        const auto proof = SpiderSolver::Search(deal, gameMode, kBudget);
        ASSERT_EQ(proof.verdict, Verdict::Winnable);
        const int burying = SpiderSolver::BuryingMoves(deal, gameMode, proof.moves);
        // The same seed is played in both modes, and the comparison works both ways: the two-suit
        // win must have burying moves and the one-suit win must have none.
        EXPECT_EQ(burying > 0, gameMode == GameMode::TwoSuit) << burying;
    }
}

using PackedDealLists = PackedAssetsTest;

// One line of the sample file, with its fields in the order suits, list name, seed and win.
struct SampledWin {
    int suits = 0;
    Difficulty difficulty = Difficulty::Easy;
    int32_t seed = 0;
    std::string win;  // "-" when the first hint wins
};

// A file that cannot be opened gives an empty list and no error here; the counts at the end of
// SampledWinsOfEveryListReplay then fail.
std::vector<SampledWin> SampledWins() {
    std::ifstream file(SPIDER_SOURCE_DIR "/tests/tools/solver/sampled_wins.txt");
    std::vector<SampledWin> wins;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        SampledWin win;
        std::string list;
        fields >> win.suits >> list >> win.seed >> win.win;
        // Any list name other than "Easy" is read as Standard.
        win.difficulty = list == "Easy" ? Difficulty::Easy : Difficulty::Standard;
        wins.push_back(win);
    }
    return wins;
}

bool Listed(const DataMgr::RoundList& rounds, int32_t seed) {
    return std::any_of(rounds.begin(), rounds.end(),
                       [seed](const auto& round) { return round.randomSeed == seed; });
}

// A sample spread over every list (written with the lists) replays its win through the rules.
TEST_F(PackedDealLists, SampledWinsOfEveryListReplay) {
    DataMgr& data = DataMgr::S();
    std::map<std::pair<int, Difficulty>, int> perList;
    for (const auto& sample : SampledWins()) {
        // Suit counts start at 1 and the modes at 0, so 4 suits become mode 3. This relies on
        // GameMode listing its modes in suit order.
        const auto gameMode = static_cast<GameMode>(sample.suits - 1);
        SCOPED_TRACE(std::to_string(sample.suits) + " suits, seed " + std::to_string(sample.seed));
        EXPECT_TRUE(Listed(data.GetBuiltinSpiderRounds(sample.difficulty, gameMode), sample.seed));
        const auto deal = CardGame::DealFromSeed(sample.seed);
        if (sample.win == "-") {
            EXPECT_TRUE(SpiderSolver::WinsByFirstHint(deal, gameMode));
        } else {
            const auto moves = SpiderSolver::MovesFromText(sample.win);
            // Unreadable text ends the whole test here, before the empty optional would be
            // dereferenced.
            ASSERT_TRUE(moves);
            EXPECT_TRUE(SpiderSolver::ReplayWins(deal, gameMode, *moves));
        }
        ++perList[{sample.suits, sample.difficulty}];
    }
    // The floor of five for each suit count and list keeps a missing or thinned sample file from
    // passing unnoticed. A pair without samples reads as 0, because the map creates it on access.
    for (int suits = 1; suits <= 4; ++suits) {
        for (const auto difficulty : {Difficulty::Easy, Difficulty::Standard}) {
            EXPECT_GE((perList[{suits, difficulty}]), 5) << suits << " suits";
        }
    }
}

TEST_F(PackedDealLists, EverySuitCountHasItsListSizes) {
    DataMgr& data = DataMgr::S();
    for (int mode = 0; mode < DataMgr::kGameModeCount; ++mode) {
        const auto gameMode = static_cast<GameMode>(mode);
        EXPECT_GE(data.GetBuiltinSpiderRounds(Difficulty::Easy, gameMode).size(), 500U) << mode;
        EXPECT_GE(data.GetBuiltinSpiderRounds(Difficulty::Standard, gameMode).size(), 1000U)
            << mode;
    }
}

TEST_F(PackedDealLists, NewPlayerAndTutorialDealsFallToTheFirstHint) {
    DataMgr& data = DataMgr::S();
    for (auto& round : data.GetSpiderGuideRounds()) {
        EXPECT_TRUE(SpiderSolver::WinsByFirstHint(round.datas(), GameMode::OneSuit));
    }
    auto& newPlayer = data.GetSpiderNewPlayerRounds();
    ASSERT_FALSE(newPlayer.empty());
    // Takes the first, middle and last round, so 100 rounds give indexes 0, 50 and 99, and a
    // single round is simply tried three times. An empty list has to stop the test before front()
    // is called.
    for (auto* round : {&newPlayer.front(), &newPlayer[newPlayer.size() / 2], &newPlayer.back()}) {
        EXPECT_TRUE(SpiderSolver::WinsByFirstHint(round->datas(), GameMode::OneSuit))
            << round->randomSeed;
    }
}

}  // namespace
