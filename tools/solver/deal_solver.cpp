/*
 * Judges whether a Spider deal can be won and how easily. Prove first plays the game's own hints,
 * then runs a best-first search with a small budget and, if that settles nothing, a larger one.
 * The search does not use Round: Searcher has its own compact copy of the rules, with positions in
 * one growing vector and a hash table of indexes into it. A win it finds therefore counts only
 * after ReplayWins has played its moves through the real Round. The text functions at the end
 * store and read back such move lists.
 */
#include "tools/solver/deal_solver.h"

#include <algorithm>
#include <array>
#include <queue>
#include <span>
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
            return "unwinnable (exhausted)";
        // Leaves the switch for the return below, which also serves a value outside the enum.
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
// A free bit: with four suits the largest cell is 3 * 13 + 12 = 51, well below 128.
constexpr uint8_t kFaceDown = 0x80;

// Counts cards, whereas Position::collected counts whole runs.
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
    // A dealt card may complete a run, so collection is checked here too, but only if the click
    // was accepted.
    if (round.OnPileClick()) {
        round.CheckCollect();
    }
}

// Finishes a round that may auto-complete; true when it ends won.
bool Finish(Round& round) {
    if (round.status() == Round::Status::Autocompletable && round.AutoComplete()) {
        // The guard allows at most one step for each card, so steps that keep succeeding without
        // reaching a win cannot loop forever.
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

// The pile a step's first transfer goes to, or null when the step does not start with a group that
// starts with a pile transfer. Each cast relies on the type test just before it.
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

// The compact position: cards pile after pile as suit * 13 + value (cards alike in play are
// alike here), face-down ones marked, with pile lengths.
struct Position {
    // Piles lie end to end without gaps, bottom card first: with lengths 6, 6 and 5, pile 2 starts
    // at cell 12. Cells from Total() on are leftovers of earlier moves and mean nothing, so
    // comparisons must stop there.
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
    // The caller passes the start it already has, which saves adding up the lengths again. The
    // span points into this position and is good only while the position stays in place.
    std::span<const uint8_t> PileCells(int pile, int start) const {
        return {cells.data() + start, length[static_cast<size_t>(pile)]};
    }
};

struct Node {
    Position position;
    // An index, not a pointer, because the node vector moves as it grows; -1 marks the start
    // position.
    int32_t parent = -1;
    Move move;
};

// The finishing steps of splitmix64. Each can be undone, so different inputs never give the same
// output, while close inputs end far apart; keys are sums of such terms, and sums of unmixed
// hashes of similar piles would collide more easily.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

int Value(uint8_t cell) {
    // The mark is removed first: a face-down 25 is stored as 153 and still gives value 12, and
    // suit 1 below.
    return (cell & ~kFaceDown) % kRun;
}
int Suit(uint8_t cell) {
    return (cell & ~kFaceDown) / kRun;
}
bool Down(uint8_t cell) {
    return (cell & kFaceDown) != 0;
}
// True when `upper` may travel with `lower` as one run: same suit, one value lower, both face up.
bool Follows(uint8_t lower, uint8_t upper) {
    // Cell 7 follows cell 8, both of suit 0, but cell 20 does not: it has value 7 in suit 1.
    return !Down(lower) && !Down(upper) && Suit(lower) == Suit(upper) &&
           Value(lower) == Value(upper) + 1;
}

// Position keys, exact: once the stock is empty the piles are interchangeable, so the key takes
// them as a set; before that each pile is told apart by the stock cards it will still receive.
class SeenPositions {
public:
    void Reserve(uint64_t positions) {
        // The slot count stays a power of two so that a mask can replace the remainder; 3000
        // positions need 6000 slots and get 8192. This must run before the first Insert, because
        // doubling an empty table leaves it empty.
        size_t slots = 1024;
        while (slots < positions * 2 && slots < (size_t{1} << 28)) {
            slots *= 2;
        }
        Rehash(slots);
    }

    // Adds `node` unless an equal position is already in; true when it was added.
    bool Insert(const std::vector<Node>& nodes, int32_t node, uint64_t key) {
        const Position& position = nodes[static_cast<size_t>(node)].position;
        // Keeps at least half the slots free. The probe loop below has no other end than a free
        // slot or an equal position.
        if ((m_count + 1) * 2 > m_slots.size()) {
            Rehash(m_slots.size() * 2);
        }
        for (size_t at = key & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.node < 0) {
                slot = {key, node};
                ++m_count;
                return true;
            }
            // The key is a quick filter and Same decides, so two different positions that share a
            // key are both kept. Dropping one on the key alone could make a winnable deal look
            // exhausted.
            if (slot.key == key && Same(nodes[static_cast<size_t>(slot.node)].position, position)) {
                return false;
            }
        }
    }

    // The key is the sum of a term for the stock and collection and one for each pile, so a move
    // changes only the terms of what it touches.
    void Prefetch(uint64_t key) const { __builtin_prefetch(&m_slots[key & (m_slots.size() - 1)]); }

    // Must give the same number as the terms added up in Searcher::TermsOf and Evaluate. Because
    // the terms are summed, the order of the piles matters only through what PileHash puts in.
    static uint64_t Key(const Position& position) {
        uint64_t key = BaseTerm(position);
        for (const PileKey& pile : PileKeys(position)) {
            key += Mix(pile.hash);
        }
        return key;
    }
    static uint64_t BaseTerm(const Position& position) {
        return Mix(position.dealt * 0x9e3779b97f4a7c15ULL + position.collected);
    }
    static uint64_t PileTerm(const Position& position, int pile, int start) {
        return Mix(PileHash(position, pile, start));
    }

private:
    // Holds the node's index rather than its position, so a node must keep its index and content
    // once it is inserted.
    struct Slot {
        uint64_t key = 0;
        int32_t node = -1;
    };

    struct PileKey {
        uint64_t hash;
        std::span<const uint8_t> cells;
        bool operator<(const PileKey& other) const { return hash < other.hash; }
    };

    // Each pile's cells with their hash; while stock is left the hash also holds the pile's place.
    static std::array<PileKey, kPiles> PileKeys(const Position& position) {
        std::array<PileKey, kPiles> piles{};
        for (int p = 0, start = 0; p < kPiles; ++p) {
            piles[static_cast<size_t>(p)] = {PileHash(position, p, start),
                                             position.PileCells(p, start)};
            start += position.length[static_cast<size_t>(p)];
        }
        return piles;
    }

    static uint64_t PileHash(const Position& position, int pile, int start) {
        // While stock is left the place goes into the top byte, counted from 1 so that pile 0 is
        // marked as well. Afterwards each pile starts from 0, and swapping two piles leaves the
        // key unchanged.
        uint64_t h = position.dealt < kStockPiles ? static_cast<uint64_t>(pile + 1) << 56 : 0;
        for (const uint8_t cell : position.PileCells(pile, start)) {
            h = (h ^ cell) * 0x100000001b3ULL;
        }
        return h;
    }

    static bool Same(const Position& a, const Position& b) {
        if (a.dealt != b.dealt || a.collected != b.collected) {
            return false;
        }
        // With stock left the piles are compared place by place, and only over the cells in use.
        if (a.dealt < kStockPiles) {
            return a.length == b.length &&
                   std::equal(a.cells.begin(), a.cells.begin() + a.Total(), b.cells.begin());
        }
        // Equal sets of piles: pair them by hash, then check each pair card by card.
        auto pa = PileKeys(a);
        auto pb = PileKeys(b);
        std::sort(pa.begin(), pa.end());
        std::sort(pb.begin(), pb.end());
        return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end(),
                          [](const auto& x, const auto& y) {
                              return x.hash == y.hash && std::ranges::equal(x.cells, y.cells);
                          });
    }

    void Rehash(size_t slots) {
        std::vector<Slot> old(slots);
        // The swap leaves the new empty slots in the member and the entries in the local vector.
        // They are placed again by their stored keys, with no comparison, since they are already
        // known to differ.
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.node >= 0) {
                size_t at = slot.key & (m_slots.size() - 1);
                while (m_slots[at].node >= 0) {
                    at = (at + 1) & (m_slots.size() - 1);
                }
                m_slots[at] = slot;
            }
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// Best-first search over compact positions. The constructor fixes the start position and the
// stock; each pass then clears the nodes, the seen table and the open queue and fills them anew,
// so nothing found by the pruned pass restricts the complete one.
class Searcher {
public:
    // Moves of one position at most: runs of every length from every pile to every other, and
    // the stock.
    static constexpr size_t kMaxMoves = kPiles * (kPiles - 1) * kRun + 1;

    Searcher(const Table::Deal& deal, GameMode gameMode) {
        const int suits = static_cast<int>(gameMode) + 1;
        const auto cell = [suits](const Card& card) {
            const int id = card.cardID;
            // Folds the card's id onto the suits in play, so that cards which play alike get the
            // same cell. With two suits, ids 4, 30 and 56 all become cell 4, while 43 is of suit
            // 3, folds to suit 1 and becomes 17.
            return static_cast<uint8_t>(id / kRun % Card::kSuitCount % suits * kRun + id % kRun);
        };
        const Table table(&deal, gameMode);
        int at = 0;
        for (int p = 0; p < kPiles; ++p) {
            const Pile& pile = table.tableau[p];
            for (const Card* card : pile.cards) {
                // The index runs on across piles, which gives the gapless layout Start counts on.
                m_start.cells[static_cast<size_t>(at++)] =
                    static_cast<uint8_t>(cell(*card) | (card->faceUp ? 0 : kFaceDown));
            }
            m_start.length[static_cast<size_t>(p)] = static_cast<uint8_t>(pile.Count());
        }
        for (int s = 0; s < kStockPiles; ++s) {
            const Pile& pile = table.hand[s];
            // Card i of a stock pile is the one Apply deals to tableau pile i, so at most one for
            // each pile is taken. No face-down mark is stored, as dealt cards lie face up.
            for (int i = 0; i < pile.Count() && i < kPiles; ++i) {
                m_stock[static_cast<size_t>(s)][static_cast<size_t>(i)] =
                    cell(*pile.GetCardAtIndex(i));
            }
        }
    }

    // A pass with the pruning rules first; when it runs dry having pruned something, a complete
    // pass with what is left of the budget, so that running dry proves there is no win.
    Proof Run(uint64_t budget, std::optional<Clock::time_point> deadline) {
        m_deadline = deadline;
        Proof proof = Pass(budget, true);
        // If the first pass ran dry without pruning anything, it was already complete and its
        // result stands.
        if (proof.verdict == Verdict::Exhausted && m_pruned) {
            const uint64_t used = proof.positions;
            // With a budget of 400,000 and 1,500 positions used, the second pass gets 398,500.
            // With nothing left it still looks at the start position but does not expand it.
            proof = Pass(budget > used ? budget - used : 0, false);
            proof.positions += used;
        }
        return proof;
    }

    // Tableau moves of `moves` that join cards to a card of another suit on a pile that still
    // hides face-down cards.
    int BuryingMoves(const std::vector<Move>& moves) const {
        int burying = 0;
        Position position = m_start;
        for (const Move& move : moves) {
            // Counting ends at the first move that does not fit, and the number so far is
            // returned.
            if (!Fits(position, move)) {
                break;
            }
            if (move.from != Move::kDeal && position.length[static_cast<size_t>(move.to)] > 0) {
                const int to = position.Start(move.to);
                const int toEnd = to + position.length[static_cast<size_t>(move.to)];
                const int fromEnd =
                    position.Start(move.from) + position.length[static_cast<size_t>(move.from)];
                // The lowest card of the moving run, the one that will touch the target: if the
                // pile ends at cell 20 and 3 cards move, it is cell 17.
                const uint8_t card = position.cells[static_cast<size_t>(fromEnd - move.count)];
                // Face-down cards lie below face-up ones, so the bottom cell alone tells whether
                // the pile hides any.
                if (Down(position.cells[static_cast<size_t>(to)]) &&
                    Suit(position.cells[static_cast<size_t>(toEnd - 1)]) != Suit(card)) {
                    ++burying;
                }
            }
            position = Apply(position, move);
        }
        return burying;
    }

private:
    // True when the move has cards to take, a pile to go to, or stock to deal.
    static bool Fits(const Position& position, const Move& move) {
        if (move.from == Move::kDeal) {
            return position.dealt < kStockPiles;
        }
        // Checks only ranges and that enough cards are there, not whether they form a run or suit
        // the target. It keeps Apply within the arrays for lists that come from outside.
        return move.from >= 0 && move.from < kPiles && move.to >= 0 && move.to < kPiles &&
               move.from != move.to && move.count >= 1 &&
               move.count <= std::min<int>(kRun, position.length[static_cast<size_t>(move.from)]);
    }

    struct Open {
        int cost;
        uint64_t order;
        int32_t node;
        bool operator<(const Open& other) const {
            // Lowest cost first; among equals the newest.
            return cost != other.cost ? cost > other.cost : order < other.order;
        }
    };

    Proof Pass(uint64_t budget, bool prune) {
        m_prune = prune;
        m_pruned = false;
        m_nodes.clear();
        // Room for the budget and some overshoot, capped at about four million nodes so that a
        // huge budget does not claim its memory at once.
        m_nodes.reserve(std::min<uint64_t>(budget + kPiles * kPiles, uint64_t{1} << 22));
        m_seen = {};
        m_seen.Reserve(std::min<uint64_t>(budget, uint64_t{1} << 22));
        m_open = {};
        Proof proof;
        m_nodes.push_back({m_start, -1, {}});
        m_seen.Insert(m_nodes, 0, SeenPositions::Key(m_start));
        m_open.push({Cost(m_start), m_order++, 0});
        while (!m_open.empty()) {
            const int32_t index = m_open.top().node;
            m_open.pop();
            // All runs are collected: 104 / 13 = 8. This is tested when a position is taken from
            // the queue, before the budget, so a win reached on the last step still counts.
            if (m_nodes[static_cast<size_t>(index)].position.collected == kCards / kRun) {
                proof.verdict = Verdict::Winnable;
                // Follows the parents back from the win, which gives the moves last to first. The
                // start node has no parent, and its empty move is left out.
                for (int32_t at = index; m_nodes[static_cast<size_t>(at)].parent >= 0;
                     at = m_nodes[static_cast<size_t>(at)].parent) {
                    proof.moves.push_back(m_nodes[static_cast<size_t>(at)].move);
                }
                std::reverse(proof.moves.begin(), proof.moves.end());
                proof.positions = m_nodes.size();
                return proof;
            }
            // The budget is compared with the nodes kept so far before each expansion, so the last
            // expansion may overshoot it. The clock is read only at every 256th expansion to keep
            // its cost down. Stopping here leaves the verdict at its default.
            if (m_nodes.size() >= budget ||
                (m_deadline && ++m_expanded % 256 == 0 && Clock::now() >= *m_deadline)) {
                proof.positions = m_nodes.size();
                return proof;
            }
            Expand(index);
        }
        // The queue ran empty, so each position reached was expanded. This proves there is no win
        // only if no move was pruned, which Run checks.
        proof.verdict = Verdict::Exhausted;
        proof.positions = m_nodes.size();
        return proof;
    }

    // Lower is better: collected runs, empty piles and piles with nothing face down count for the
    // position; face-down cards, joins that do not make a run, and stock still to deal against it.
    static int Cost(const Position& position) {
        int cost = BaseCost(position);
        for (int p = 0, start = 0; p < kPiles; ++p) {
            cost += PileCost(position.PileCells(p, start));
            start += position.length[static_cast<size_t>(p)];
        }
        return cost;
    }
    static int BaseCost(const Position& position) {
        // One collected run with two stock piles left gives -60 + 20 = -40.
        return -60 * position.collected + 10 * (kStockPiles - position.dealt);
    }
    // Two face-down cards, then a face-up 9 and an 8 of another suit, cost 5 + 5 + 3 = 13; the
    // first face-up card is not charged for lying on a hidden one. An empty pile costs -6. The
    // weights decide only which position is tried next, so changing them cannot make a completed
    // search miss a win.
    static int PileCost(std::span<const uint8_t> pile) {
        int cost = pile.empty() || !Down(pile.front()) ? -6 : 0;
        for (size_t i = 0; i < pile.size(); ++i) {
            if (Down(pile[i])) {
                cost += 5;
            } else if (i > 0 && !Down(pile[i - 1]) && !Follows(pile[i - 1], pile[i])) {
                cost += 3;
            }
        }
        return cost;
    }

    // The cost, key and pile terms of the position being expanded, for its children to update.
    struct Terms {
        int cost = 0;
        uint64_t key = 0;
        std::array<int, kPiles> starts{};
        std::array<int, kPiles> pileCosts{};
        std::array<uint64_t, kPiles> pileKeys{};
    };

    // Gathers in one walk what Cost and Key would compute, but keeps each pile's share so that
    // Evaluate can swap out single shares. The three must stay in step.
    static Terms TermsOf(const Position& position) {
        Terms terms;
        terms.cost = BaseCost(position);
        terms.key = SeenPositions::BaseTerm(position);
        for (int p = 0, start = 0; p < kPiles; ++p) {
            const auto at = static_cast<size_t>(p);
            terms.starts[at] = start;
            terms.pileCosts[at] = PileCost(position.PileCells(p, start));
            terms.pileKeys[at] = SeenPositions::PileTerm(position, p, start);
            terms.cost += terms.pileCosts[at];
            terms.key += terms.pileKeys[at];
            start += position.length[at];
        }
        return terms;
    }

    // Removes a completed run from the pile's top and turns up what it uncovers.
    static void Settle(Position& position, int pile) {
        const int start = position.Start(pile);
        int length = position.length[static_cast<size_t>(pile)];
        if (length >= kRun) {
            // With start 20 and length 15 the last 13 cards begin at cell 22. The first must have
            // the run's top value and each later one must follow the one before, which also rules
            // out face-down cards.
            const int first = start + length - kRun;
            bool complete = Value(position.cells[static_cast<size_t>(first)]) == Card::VK;
            for (int i = first; complete && i + 1 < start + length; ++i) {
                complete = Follows(position.cells[static_cast<size_t>(i)],
                                   position.cells[static_cast<size_t>(i + 1)]);
            }
            if (complete) {
                // Closes the gap by moving all later piles down 13 cells. A forward copy is right
                // because the destination lies before the source.
                std::copy(position.cells.begin() + start + length, position.cells.end(),
                          position.cells.begin() + first);
                length -= kRun;
                position.length[static_cast<size_t>(pile)] = static_cast<uint8_t>(length);
                ++position.collected;
            }
        }
        // Runs after plain moves as well, since taking cards away may uncover a hidden one; on a
        // face-up card it changes nothing. An empty pile is skipped, because the cell before its
        // start belongs to another pile.
        if (length > 0) {
            position.cells[static_cast<size_t>(start + length - 1)] &=
                static_cast<uint8_t>(~kFaceDown);
        }
    }

    // Gives the position after a move and leaves the old one alone. It checks nothing, so the move
    // must come from Expand or have passed Fits.
    Position Apply(const Position& from, const Move& move) const {
        Position next = from;
        if (move.from == Move::kDeal) {
            int out = 0;
            int in = 0;
            for (int p = 0; p < kPiles; ++p) {
                for (int i = 0; i < from.length[static_cast<size_t>(p)]; ++i) {
                    next.cells[static_cast<size_t>(out++)] = from.cells[static_cast<size_t>(in++)];
                }
                // Each dealt card pushes the later piles one cell further: with lengths 6 and 6,
                // pile 0 keeps cells 0 to 5 and gets its card at 6, and pile 1 moves from 6-11 to
                // 7-12.
                next.cells[static_cast<size_t>(out++)] =
                    m_stock[from.dealt][static_cast<size_t>(p)];
                ++next.length[static_cast<size_t>(p)];
            }
            ++next.dealt;
            // Piles settle only once all cards are dealt, as removing a run shifts cells and would
            // upset the two running indexes above.
            for (int p = 0; p < kPiles; ++p) {
                Settle(next, p);
            }
            return next;
        }
        const int fromStart = from.Start(move.from);
        const int fromEnd = fromStart + from.length[static_cast<size_t>(move.from)];
        // Saved first, as the shift below overwrites their cells. Moving 2 cards from pile 0
        // (cells 0-5) to pile 1 (6-11) saves cells 4 and 5, shifts pile 1 to 4-9, opens a gap at
        // 10 and puts the two cards in 10 and 11.
        std::array<uint8_t, kRun> moved{};
        std::copy(from.cells.begin() + fromEnd - move.count, from.cells.begin() + fromEnd,
                  moved.begin());
        // Take the cards out, then put them on top of the target.
        std::copy(from.cells.begin() + fromEnd, from.cells.end(),
                  next.cells.begin() + fromEnd - move.count);
        next.length[static_cast<size_t>(move.from)] =
            static_cast<uint8_t>(next.length[static_cast<size_t>(move.from)] - move.count);
        // Read after the source pile's length was reduced, because a target that lies behind the
        // source has moved down by then.
        const int toEnd = next.Start(move.to) + next.length[static_cast<size_t>(move.to)];
        const int total = from.Total() - move.count;
        // Copied from the back, since the cells move up onto a range that overlaps their own.
        std::copy_backward(next.cells.begin() + toEnd, next.cells.begin() + total,
                           next.cells.begin() + total + move.count);
        std::copy(moved.begin(), moved.begin() + move.count, next.cells.begin() + toEnd);
        next.length[static_cast<size_t>(move.to)] =
            static_cast<uint8_t>(next.length[static_cast<size_t>(move.to)] + move.count);
        Settle(next, move.from);
        Settle(next, move.to);
        return next;
    }

    struct Child {
        int cost = 0;
        uint64_t key = 0;
    };

    // The child's cost and key, from the parent's terms and the piles the move touched.
    static Child Evaluate(const Position& parent, const Position& next, const Move& move,
                          const Terms& terms) {
        // A deal adds a card to every pile, and dealing the last stock pile also takes the places
        // out of all pile hashes, so no old term can be reused.
        if (move.from == Move::kDeal) {
            return {Cost(next), SeenPositions::Key(next)};
        }
        // A tableau move leaves the stock count alone, so the terms of untouched piles still hold.
        // The unsigned key may wrap around when subtracting, and the sum still comes out exact.
        Child child{terms.cost - BaseCost(parent) + BaseCost(next),
                    terms.key - SeenPositions::BaseTerm(parent) + SeenPositions::BaseTerm(next)};
        for (const int pile : {move.from, move.to}) {
            const auto at = static_cast<size_t>(pile);
            const int start = next.Start(pile);
            child.cost += PileCost(next.PileCells(pile, start)) - terms.pileCosts[at];
            child.key += SeenPositions::PileTerm(next, pile, start) - terms.pileKeys[at];
        }
        return child;
    }

    // Adds the children of a position. They are all made first and their key slots fetched,
    // then each new one is kept, in move order, and the ones seen before are dropped.
    void AddChildren(int32_t parent, std::span<const Move> moves) {
        // Held by value, and the parent is looked up by index each time below, because adding
        // nodes may move the whole vector.
        const Terms terms = TermsOf(m_nodes[static_cast<size_t>(parent)].position);
        const size_t first = m_nodes.size();
        std::array<Child, kMaxMoves> children;
        for (size_t i = 0; i < moves.size(); ++i) {
            m_nodes.push_back(
                {Apply(m_nodes[static_cast<size_t>(parent)].position, moves[i]), parent, moves[i]});
            children[i] = Evaluate(m_nodes[static_cast<size_t>(parent)].position,
                                   m_nodes.back().position, moves[i], terms);
            m_seen.Prefetch(children[i].key);
        }
        size_t kept = first;
        for (size_t i = 0; i < moves.size(); ++i) {
            // Moves the child down to its final index before Insert, which stores that index. If
            // children stand at 100, 101 and 102 and the second was seen before, the third is
            // copied to 101 and entered as 101.
            if (first + i != kept) {
                m_nodes[kept] = m_nodes[first + i];
            }
            const auto index = static_cast<int32_t>(kept);
            if (m_seen.Insert(m_nodes, index, children[i].key)) {
                m_open.push({children[i].cost, m_order++, index});
                ++kept;
            }
        }
        m_nodes.resize(kept);
    }

    // True when the pruning pass leaves the move out; notes that it did.
    bool Pruned(bool rule) {
        // In the complete pass this is false whatever the rule says. In the pruning pass each hit
        // is recorded, which is what obliges Run to search again.
        if (m_prune && rule) {
            m_pruned = true;
            return true;
        }
        return false;
    }

    void Expand(int32_t index) {
        const Position& position = m_nodes[static_cast<size_t>(index)].position;
        const bool stockLeft = position.dealt < kStockPiles;
        std::array<int, kPiles> starts{};
        int firstEmpty = -1;
        for (int p = 0, start = 0; p < kPiles; ++p) {
            starts[static_cast<size_t>(p)] = start;
            start += position.length[static_cast<size_t>(p)];
        }
        for (int p = 0; p < kPiles && firstEmpty < 0; ++p) {
            if (position.length[static_cast<size_t>(p)] == 0) {
                firstEmpty = p;
            }
        }
        // Moves are gathered first: adding nodes may move the position in memory.
        std::array<Move, kMaxMoves> moves;
        size_t moveCount = 0;
        for (int from = 0; from < kPiles; ++from) {
            const int length = position.length[static_cast<size_t>(from)];
            const int top = starts[static_cast<size_t>(from)] + length - 1;
            // Takes ever longer runs from the top and stops at the first card that breaks the suit
            // or order, since longer ones would contain it too. Values fall by one at each step,
            // so a run has at most 13 cards and the move array cannot overflow.
            for (int count = 1; count <= length; ++count) {
                const int bottom = top - count + 1;
                const uint8_t card = position.cells[static_cast<size_t>(bottom)];
                if (Down(card) ||
                    (count > 1 &&
                     !Follows(card, position.cells[static_cast<size_t>(bottom + 1)]))) {
                    break;
                }
                // A face-down cell stands for "no card below" when the whole pile moves, so that
                // neither of the two tests on it can hold.
                const uint8_t below =
                    count < length ? position.cells[static_cast<size_t>(bottom - 1)] : kFaceDown;
                // Lifting a run off its own successor, or off one card of the right value onto
                // another of another suit, rarely helps.
                if (Pruned(Follows(below, card))) {
                    // Goes on with the next count instead of stopping, as the longer run that
                    // includes the card below may still move.
                    continue;
                }
                const bool onNatural = !Down(below) && Value(below) == Value(card) + 1;
                for (int to = 0; to < kPiles; ++to) {
                    const int toLength = position.length[static_cast<size_t>(to)];
                    if (to == from) {
                        continue;
                    }
                    if (toLength == 0) {
                        // With the stock gone empty piles are alike, and a whole pile moved to one
                        // changes nothing.
                        if (!stockLeft && (to != firstEmpty || count == length)) {
                            continue;
                        }
                        // While stock is left the places differ in the cards they will get, so the
                        // same moves are real choices here and leaving them out must be recorded.
                        if (Pruned(to != firstEmpty || count == length)) {
                            continue;
                        }
                    } else {
                        const uint8_t target = position.cells[static_cast<size_t>(
                            starts[static_cast<size_t>(to)] + toLength - 1)];
                        // The value is tested first, so a move the rules forbid is not recorded as
                        // pruned and does not cause a needless second pass.
                        if (Value(target) != Value(card) + 1 ||
                            Pruned(onNatural && Suit(target) != Suit(card))) {
                            continue;
                        }
                    }
                    moves[moveCount++] = {static_cast<int8_t>(from), static_cast<int8_t>(count),
                                          static_cast<int8_t>(to)};
                }
            }
        }
        if (stockLeft) {
            // An empty Move is a deal. It is added last, so among children of equal cost it is the
            // newest and is tried first.
            moves[moveCount++] = {};
        }
        AddChildren(index, std::span<const Move>(moves.data(), moveCount));
    }

    std::array<std::array<uint8_t, kPiles>, kStockPiles> m_stock{};
    Position m_start;
    std::vector<Node> m_nodes;
    SeenPositions m_seen;
    std::priority_queue<Open> m_open;
    // Never reset, as only the order within one queue matters.
    uint64_t m_order = 0;
    bool m_prune = true;
    bool m_pruned = false;
    std::optional<Clock::time_point> m_deadline;
    // Counts only when a deadline is set, because the condition in Pass is cut short without one.
    uint64_t m_expanded = 0;
};

}  // namespace

// Plays one fixed line: the first hint if it moves cards, otherwise a deal, with no going back.
// False says only that this line does not win, not that the deal cannot be won.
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

// Plays the moves under Round's rules, which makes it an independent check on Searcher. Pile
// numbers are used as indexes without a test, so they must be in range, as those from Search and
// MovesFromText are.
bool ReplayWins(const Table::Deal& deal, GameMode gameMode, const std::vector<Move>& moves) {
    Round round;
    if (!round.InitByDatas(deal, gameMode)) {
        return false;
    }
    Table& table = *round.table();
    for (const Move& move : moves) {
        if (move.from == Move::kDeal) {
            // Draw does not report a refused deal, so a deal without stock is caught here.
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
        // The lowest card of the run to move: with 7 cards in the pile and 3 to move, index 4.
        Card* card = from.GetCardAtIndex(from.Count() - move.count);
        std::shared_ptr<UserStep> chosen;
        // Round lists the drops it allows for this card; if none goes to the wanted pile, the move
        // is illegal and the replay fails.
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
    // The moves may end where the round can complete itself, so that is played out before judging.
    return Finish(round);
}

Proof Search(const Table::Deal& deal, GameMode gameMode, uint64_t positionBudget,
             std::optional<Clock::time_point> deadline) {
    Searcher searcher(deal, gameMode);
    // The budget covers both passes together.
    return searcher.Run(positionBudget, deadline);
}

int BuryingMoves(const Table::Deal& deal, GameMode gameMode, const std::vector<Move>& moves) {
    return Searcher(deal, gameMode).BuryingMoves(moves);
}

std::string MovesText(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& move : moves) {
        if (move.from == Move::kDeal) {
            text += 'd';
        } else {
            text += static_cast<char>('0' + move.from);
            // The count becomes a letter from 'a' for 1, so 2 cards from pile 3 to pile 7 read
            // "3b7". One digit for each pile number is enough only for up to ten piles.
            text += static_cast<char>('a' + move.count - 1);
            text += static_cast<char>('0' + move.to);
        }
    }
    return text;
}

std::optional<std::vector<Move>> MovesFromText(std::string_view text) {
    std::vector<Move> moves;
    for (size_t i = 0; i < text.size();) {
        // A 'd' means a deal only where a move begins; in second place it is a count of 4, as in
        // "3d7".
        if (text[i] == 'd') {
            moves.push_back({});
            ++i;
            continue;
        }
        if (i + 3 > text.size()) {
            return std::nullopt;
        }
        const int from = text[i] - '0';
        const int count = text[i + 1] - 'a' + 1;
        const int to = text[i + 2] - '0';
        // Checks ranges only; whether a move can be played is left to ReplayWins. One bad move
        // rejects the whole text.
        if (from < 0 || from >= kPiles || to < 0 || to >= kPiles || count < 1 || count > kRun) {
            return std::nullopt;
        }
        moves.push_back(
            {static_cast<int8_t>(from), static_cast<int8_t>(count), static_cast<int8_t>(to)});
        i += 3;
    }
    return moves;
}

Grading DefaultGrading(GameMode gameMode) {
    static constexpr std::array<Grading, 4> kGradings{{
        {900, 0, 400'000},
        {50'000, 14, 400'000},
        {50'000, 28, 400'000},
        {50'000, 45, 400'000},
    }};
    // One row for each game mode, in the order of the enum's values; a value beyond the four rows
    // throws.
    return kGradings.at(static_cast<size_t>(gameMode));
}

Proof Prove(const Table::Deal& deal, GameMode gameMode, const Grading& grading) {
    std::optional<Clock::time_point> deadline;
    if (grading.seconds > 0) {
        // One deadline for both searches together. Without a positive number of seconds there is
        // no time limit, and the hint play below does not look at the clock.
        deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(grading.seconds));
    }
    if (WinsByFirstHint(deal, gameMode)) {
        return {Verdict::Easy, {}, 0, 0, true};
    }
    // A win that Round does not confirm is turned into "out of budget", since it then proves
    // neither that the deal can be won nor that it cannot.
    const auto replayed = [&](Proof proof) {
        if (proof.verdict == Verdict::Winnable) {
            if (ReplayWins(deal, gameMode, proof.moves)) {
                proof.buryingMoves = BuryingMoves(deal, gameMode, proof.moves);
            } else {
                proof.verdict = Verdict::OutOfBudget;
            }
        }
        return proof;
    };
    Proof shallow = replayed(Search(deal, gameMode, grading.easyPositions, deadline));
    // With a limit of 14, a quick win with 14 burying moves is graded easy and one with 15 stays
    // winnable.
    if (shallow.verdict == Verdict::Winnable && shallow.buryingMoves <= grading.easyBuryingMoves) {
        shallow.verdict = Verdict::Easy;
    }
    // A win or an exhausted search is final. The larger search starts from scratch, so it is worth
    // running only if its budget is really larger.
    if (shallow.verdict != Verdict::OutOfBudget || grading.positions <= grading.easyPositions) {
        return shallow;
    }
    // A win found only here stays winnable, however few cards it buries.
    return replayed(Search(deal, gameMode, grading.positions, deadline));
}

}  // namespace SpiderSolver
