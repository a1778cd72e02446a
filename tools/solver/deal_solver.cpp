#include "tools/solver/deal_solver.h"

#include <algorithm>
#include <array>
#include <queue>
#include <unordered_set>

#include "cards/spider/operations.h"
#include "cards/spider/round.h"

namespace SpiderSolver {

using CardGame::Card;
using CardGame::Pile;
using CardGame::Spider::OperationGroup;
using CardGame::Spider::OperationPileTrans;
using CardGame::Spider::Round;
using CardGame::Spider::SpiderOperation;
using CardGame::Spider::UserSolutionType;
using CardGame::Spider::UserStep;

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Easy:
            return "easy";
        case Verdict::Winnable:
            return "winnable";
        case Verdict::Exhausted:
            return "unsolved (exhausted)";
        case Verdict::OutOfBudget:
            break;
    }
    return "unsolved (budget)";
}

namespace {

constexpr int kPiles = CardGame::Spider::Tableau::kPileCount;
constexpr int kStockPiles = CardGame::Spider::Hand::kPileCount;
constexpr int kCards = Table::kCardCount;
constexpr int kRun = Card::kValueCount;
constexpr uint8_t kFaceDown = 0x80;

int CollectedCards(const Table& table) {
    int collected = 0;
    for (const auto& pile : table.collection.piles) {
        collected += pile->Count();
    }
    return collected;
}

// Plays one step the way the table canvas does, then gathers what it completed.
void Play(Round& round, const std::shared_ptr<UserStep>& step) {
    round.OnDragEnd(step);
    round.CheckCollect();
}

void Draw(Round& round) {
    if (round.OnPileClick()) {
        round.CheckCollect();
    }
}

// Finishes a round that may auto-complete; true when it ends won.
bool Finish(Round& round) {
    if (round.status() == Round::Status::Autocompletable && round.AutoComplete()) {
        for (int guard = 0;
             guard < kCards && round.status() != Round::Status::Win && round.DoAutoCompleteStep();
             ++guard) {
            round.CheckCollect();
        }
    }
    return round.status() == Round::Status::Win || CollectedCards(*round.table()) == kCards;
}

bool StockLeft(const Table& table) {
    return std::any_of(table.hand.piles.begin(), table.hand.piles.end(),
                       [](const auto& pile) { return !pile->Empty(); });
}

Pile* TargetOf(const UserStep& step) {
    if (step.operations.empty() ||
        step.OperationAt(0).type() != SpiderOperation::OperationType::Group) {
        return nullptr;
    }
    const auto& group = static_cast<const OperationGroup&>(step.OperationAt(0));
    if (group.operations().empty() ||
        group.operations().front()->type() != SpiderOperation::OperationType::PileTrans) {
        return nullptr;
    }
    return static_cast<const OperationPileTrans&>(*group.operations().front()).to();
}

// The compact position: cards pile after pile, face-down ones marked, with pile lengths.
struct Position {
    std::array<uint8_t, kCards> cells{};
    std::array<uint8_t, kPiles> length{};
    uint8_t dealt = 0;  // stock piles already dealt
    uint8_t collected = 0;

    int Start(int pile) const {
        int start = 0;
        for (int i = 0; i < pile; ++i) {
            start += length[static_cast<size_t>(i)];
        }
        return start;
    }
    int Total() const { return Start(kPiles); }
};

struct Node {
    Position position;
    int32_t parent = -1;
    Move move;
};

class Searcher {
public:
    Searcher(const Table::Deal& deal, GameMode gameMode) : m_suits(static_cast<int>(gameMode) + 1) {
        const Table table(&deal, gameMode);
        Position start;
        int cell = 0;
        for (int p = 0; p < kPiles; ++p) {
            const Pile& pile = table.tableau[p];
            for (const Card* card : pile.cards) {
                start.cells[static_cast<size_t>(cell++)] =
                    static_cast<uint8_t>(card->cardID | (card->faceUp ? 0 : kFaceDown));
            }
            start.length[static_cast<size_t>(p)] = static_cast<uint8_t>(pile.Count());
        }
        for (int s = 0; s < kStockPiles; ++s) {
            const Pile& pile = table.hand[s];
            for (int i = 0; i < pile.Count() && i < kPiles; ++i) {
                m_stock[static_cast<size_t>(s)][static_cast<size_t>(i)] =
                    static_cast<uint8_t>(pile.GetCardAtIndex(i)->cardID);
            }
        }
        m_start = start;
    }

    Proof Run(uint64_t budget) {
        Proof proof;
        m_nodes.push_back({m_start, -1, {}});
        m_seen.insert(Hash(m_start));
        Push(0);
        while (!m_open.empty()) {
            const int32_t index = m_open.top().node;
            m_open.pop();
            if (m_nodes[static_cast<size_t>(index)].position.collected == kCards / kRun) {
                proof.verdict = Verdict::Winnable;
                for (int32_t at = index; m_nodes[static_cast<size_t>(at)].parent >= 0;
                     at = m_nodes[static_cast<size_t>(at)].parent) {
                    proof.moves.push_back(m_nodes[static_cast<size_t>(at)].move);
                }
                std::reverse(proof.moves.begin(), proof.moves.end());
                proof.positions = m_nodes.size();
                return proof;
            }
            if (m_nodes.size() >= budget) {
                proof.positions = m_nodes.size();
                return proof;
            }
            Expand(index);
        }
        proof.verdict = Verdict::Exhausted;
        proof.positions = m_nodes.size();
        return proof;
    }

private:
    struct Open {
        int cost;
        uint64_t order;
        int32_t node;
        bool operator<(const Open& other) const {
            // Lowest cost first; among equals the newest.
            return cost != other.cost ? cost > other.cost : order < other.order;
        }
    };

    int Suit(uint8_t cell) const { return ((cell & 0x7f) / kRun % Card::kSuitCount) % m_suits; }
    static int Value(uint8_t cell) { return (cell & 0x7f) % kRun; }
    static bool Down(uint8_t cell) { return (cell & kFaceDown) != 0; }
    bool Follows(uint8_t lower, uint8_t upper) const {
        return !Down(lower) && !Down(upper) && Suit(lower) == Suit(upper) &&
               Value(lower) == Value(upper) + 1;
    }

    uint64_t Hash(const Position& position) const {
        std::array<uint64_t, kPiles> piles{};
        int cell = 0;
        for (int p = 0; p < kPiles; ++p) {
            uint64_t h = 1469598103934665603ULL;
            for (int i = 0; i < position.length[static_cast<size_t>(p)]; ++i) {
                h = (h ^ position.cells[static_cast<size_t>(cell++)]) * 1099511628211ULL;
            }
            piles[static_cast<size_t>(p)] = h;
        }
        std::sort(piles.begin(), piles.end());
        uint64_t h = position.dealt * 0x9e3779b97f4a7c15ULL;
        for (const uint64_t pile : piles) {
            h = (h ^ pile) * 0x100000001b3ULL;
            h ^= h >> 29;
        }
        return h;
    }

    int Cost(const Position& position) const {
        int cost = -60 * position.collected;
        int cell = 0;
        for (int p = 0; p < kPiles; ++p) {
            const int length = position.length[static_cast<size_t>(p)];
            if (length == 0) {
                cost -= 6;
            }
            for (int i = 0; i < length; ++i, ++cell) {
                const uint8_t card = position.cells[static_cast<size_t>(cell)];
                if (Down(card)) {
                    cost += 5;
                } else if (i > 0 && !Down(position.cells[static_cast<size_t>(cell - 1)])) {
                    const uint8_t below = position.cells[static_cast<size_t>(cell - 1)];
                    if (!Follows(below, card)) {
                        cost += Value(below) == Value(card) + 1 ? 1 : 3;
                    }
                }
            }
        }
        return cost;
    }

    void Push(int32_t index) {
        m_open.push({Cost(m_nodes[static_cast<size_t>(index)].position), m_order++, index});
    }

    // Removes a completed run from the pile's top and turns up what it uncovers.
    static void Settle(Position& position, int pile, const Searcher& self) {
        const int start = position.Start(pile);
        int length = position.length[static_cast<size_t>(pile)];
        if (length >= kRun) {
            const int first = start + length - kRun;
            bool complete = Value(position.cells[static_cast<size_t>(first)]) == Card::VK;
            for (int i = first; complete && i + 1 < start + length; ++i) {
                complete = self.Follows(position.cells[static_cast<size_t>(i)],
                                        position.cells[static_cast<size_t>(i + 1)]);
            }
            if (complete) {
                std::copy(position.cells.begin() + start + length, position.cells.end(),
                          position.cells.begin() + first);
                length -= kRun;
                position.length[static_cast<size_t>(pile)] = static_cast<uint8_t>(length);
                ++position.collected;
            }
        }
        if (length > 0) {
            position.cells[static_cast<size_t>(start + length - 1)] &=
                static_cast<uint8_t>(~kFaceDown);
        }
    }

    Position Apply(const Position& from, const Move& move) const {
        Position next = from;
        if (move.from == Move::kDeal) {
            std::array<uint8_t, kCards> cells{};
            int out = 0;
            int in = 0;
            for (int p = 0; p < kPiles; ++p) {
                for (int i = 0; i < from.length[static_cast<size_t>(p)]; ++i) {
                    cells[static_cast<size_t>(out++)] = from.cells[static_cast<size_t>(in++)];
                }
                cells[static_cast<size_t>(out++)] = m_stock[from.dealt][static_cast<size_t>(p)];
                ++next.length[static_cast<size_t>(p)];
            }
            next.cells = cells;
            ++next.dealt;
            for (int p = 0; p < kPiles; ++p) {
                Settle(next, p, *this);
            }
            return next;
        }
        const int fromStart = from.Start(move.from);
        const int fromEnd = fromStart + from.length[static_cast<size_t>(move.from)];
        std::array<uint8_t, kRun * 8> moved{};
        std::copy(from.cells.begin() + fromEnd - move.count, from.cells.begin() + fromEnd,
                  moved.begin());
        // Take the cards out, then put them on top of the target.
        std::copy(from.cells.begin() + fromEnd, from.cells.end(),
                  next.cells.begin() + fromEnd - move.count);
        next.length[static_cast<size_t>(move.from)] =
            static_cast<uint8_t>(next.length[static_cast<size_t>(move.from)] - move.count);
        const int toEnd = next.Start(move.to) + next.length[static_cast<size_t>(move.to)];
        const int total = from.Total() - move.count;
        std::copy_backward(next.cells.begin() + toEnd, next.cells.begin() + total,
                           next.cells.begin() + total + move.count);
        std::copy(moved.begin(), moved.begin() + move.count, next.cells.begin() + toEnd);
        next.length[static_cast<size_t>(move.to)] =
            static_cast<uint8_t>(next.length[static_cast<size_t>(move.to)] + move.count);
        Settle(next, move.from, *this);
        Settle(next, move.to, *this);
        return next;
    }

    void Consider(int32_t parent, const Move& move) {
        Position next = Apply(m_nodes[static_cast<size_t>(parent)].position, move);
        if (!m_seen.insert(Hash(next)).second) {
            return;
        }
        m_nodes.push_back({next, parent, move});
        Push(static_cast<int32_t>(m_nodes.size() - 1));
    }

    void Expand(int32_t index) {
        const Position position = m_nodes[static_cast<size_t>(index)].position;
        std::array<int, kPiles> starts{};
        int firstEmpty = -1;
        for (int p = 0; p < kPiles; ++p) {
            starts[static_cast<size_t>(p)] = position.Start(p);
            if (position.length[static_cast<size_t>(p)] == 0 && firstEmpty < 0) {
                firstEmpty = p;
            }
        }
        for (int from = 0; from < kPiles; ++from) {
            const int length = position.length[static_cast<size_t>(from)];
            if (length == 0) {
                continue;
            }
            const int top = starts[static_cast<size_t>(from)] + length - 1;
            for (int count = 1; count <= length; ++count) {
                const int bottom = top - count + 1;
                const uint8_t card = position.cells[static_cast<size_t>(bottom)];
                if (count > 1 && !Follows(card, position.cells[static_cast<size_t>(bottom + 1)])) {
                    break;
                }
                const bool onOwnSuccessor =
                    count < length &&
                    Follows(position.cells[static_cast<size_t>(bottom - 1)], card);
                if (onOwnSuccessor) {
                    continue;
                }
                for (int to = 0; to < kPiles; ++to) {
                    const int toLength = position.length[static_cast<size_t>(to)];
                    if (to == from) {
                        continue;
                    }
                    if (toLength == 0) {
                        if (to != firstEmpty || count == length) {
                            continue;
                        }
                    } else {
                        const uint8_t target = position.cells[static_cast<size_t>(
                            starts[static_cast<size_t>(to)] + toLength - 1)];
                        if (Value(target) != Value(card) + 1) {
                            continue;
                        }
                    }
                    Consider(index, {static_cast<int8_t>(from), static_cast<int8_t>(count),
                                     static_cast<int8_t>(to)});
                }
            }
        }
        if (position.dealt < kStockPiles) {
            Consider(index, {});
        }
    }

    int m_suits;
    std::array<std::array<uint8_t, kPiles>, kStockPiles> m_stock{};
    Position m_start;
    std::vector<Node> m_nodes;
    std::unordered_set<uint64_t> m_seen;
    std::priority_queue<Open> m_open;
    uint64_t m_order = 0;
};

}  // namespace

bool WinsByFirstHint(const Table::Deal& deal, GameMode gameMode) {
    Round round;
    if (!round.InitByDatas(deal, gameMode)) {
        return false;
    }
    std::unordered_set<std::string> seen;
    while (round.status() == Round::Status::Playing) {
        if (!seen.insert(round.table()->Serialize()).second) {
            return false;  // the hints go round in a circle
        }
        const auto hints = round.HintMoves();
        if (!hints.empty() && hints.front()->solutionType == UserSolutionType::MoveCards) {
            Play(round, hints.front());
        } else if (StockLeft(*round.table())) {
            Draw(round);
        } else {
            break;
        }
    }
    return Finish(round);
}

bool ReplayWins(const Table::Deal& deal, GameMode gameMode, const std::vector<Move>& moves) {
    Round round;
    if (!round.InitByDatas(deal, gameMode)) {
        return false;
    }
    Table& table = *round.table();
    for (const Move& move : moves) {
        if (move.from == Move::kDeal) {
            if (!StockLeft(table)) {
                return false;
            }
            Draw(round);
            continue;
        }
        Pile& from = table.tableau[move.from];
        if (move.count < 1 || move.count > from.Count()) {
            return false;
        }
        Card* card = from.GetCardAtIndex(from.Count() - move.count);
        std::shared_ptr<UserStep> chosen;
        for (const auto& drop : round.OnDrag(*card)) {
            if (TargetOf(*drop) == &table.tableau[move.to]) {
                chosen = drop;
                break;
            }
        }
        if (!chosen) {
            return false;
        }
        Play(round, chosen);
    }
    return Finish(round);
}

Proof Search(const Table::Deal& deal, GameMode gameMode, uint64_t positionBudget) {
    Searcher searcher(deal, gameMode);
    return searcher.Run(positionBudget);
}

Proof Prove(const Table::Deal& deal, GameMode gameMode, uint64_t positionBudget) {
    if (WinsByFirstHint(deal, gameMode)) {
        return {Verdict::Easy, {}, 0};
    }
    Proof proof = Search(deal, gameMode, positionBudget);
    if (proof.verdict == Verdict::Winnable && !ReplayWins(deal, gameMode, proof.moves)) {
        proof.verdict = Verdict::OutOfBudget;
    }
    return proof;
}

}  // namespace SpiderSolver
