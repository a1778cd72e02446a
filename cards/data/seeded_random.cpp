/*
 * Turns a 32-bit seed into a repeatable order of 104 cards. The constructor spreads the seed over
 * a table of 55 numbers, each draw subtracts two of them and stores the result back, and the deal
 * sorts the cards by their draws.
 */
#include "cards/data/seeded_random.h"

#include <algorithm>
#include <numeric>

namespace CardGame {

namespace {

// Two's-complement wrap-around without signed overflow.
int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(int32_t seed) {
    // Negating INT32_MIN would overflow, so it is replaced. Seeds 5 and -5 give the same deal.
    const int32_t magnitude = seed == INT32_MIN ? kBig : (seed < 0 ? -seed : seed);
    int32_t mj = Sub(kSeed, magnitude);
    m_seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the steps 21, 42, 8 and so on fill slots 1 to 54 once
        // each; slot 0 stays unused.
        const int ii = (21 * i) % 55;
        m_seedArray[static_cast<size_t>(ii)] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) {
            mk = Add(mk, kBig);
        }
        mj = m_seedArray[static_cast<size_t>(ii)];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            int32_t& value = m_seedArray[static_cast<size_t>(i)];
            value = Sub(value, m_seedArray[static_cast<size_t>(1 + (i + 30) % 55)]);
            if (value < 0) {
                value = Add(value, kBig);
            }
        }
    }
}

double SeededRandom::NextDouble() {
    if (++m_next >= 56) {
        m_next = 1;
    }
    if (++m_nextP >= 56) {
        m_nextP = 1;
    }
    int32_t r =
        Sub(m_seedArray[static_cast<size_t>(m_next)], m_seedArray[static_cast<size_t>(m_nextP)]);
    // kBig itself would scale to 1.0, outside the promised range.
    if (r == kBig) {
        r = kBig - 1;
    }
    if (r < 0) {
        r = Add(r, kBig);
    }
    m_seedArray[static_cast<size_t>(m_next)] = r;
    return static_cast<double>(r) * (1.0 / static_cast<double>(kBig));
}

Spider::Table::Deal DealFromSeed(int32_t seed) {
    SeededRandom random(seed);
    std::array<double, Spider::Table::kCardCount> keys{};
    // Drawn in card-index order; an extra or reordered draw would change the resulting deals.
    for (double& key : keys) {
        key = random.NextDouble();
    }
    std::array<int, Spider::Table::kCardCount> order{};
    std::iota(order.begin(), order.end(), 0);
    // Equal keys keep card-index order.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });
    Spider::Table::Deal deal{};
    std::transform(order.begin(), order.end(), deal.begin(),
                   [](int card) { return static_cast<uint8_t>(card); });
    return deal;
}

}  // namespace CardGame
