/*
 * Recycles card view copies between a shown and a spare list, calling for a new copy only when no
 * spare is left. PutBack moves the copies and empties the holder but leaves them active; ShowNew
 * and Clear then switch off whatever stayed spare.
 */
#include "cards/spider/view/fake_card_pool.h"

#include "engine/core/game_object.h"

namespace CardGame {

void FakeCardPool::PutBack(PileUI& holder) {
    while (!m_shown.empty()) {
        m_spare.push_back(m_shown.back());
        m_shown.pop_back();
    }
    holder.ClearCards();
}

void FakeCardPool::ShowNew(PileUI& holder, int length, const Make& make) {
    PutBack(holder);
    for (int i = 0; i < length; ++i) {
        if (m_spare.empty()) {
            m_shown.emplace_back(make());
        } else {
            m_shown.push_back(m_spare.back());
            m_spare.pop_back();
        }
    }
    for (const auto& fake : m_shown) {
        holder.AddCard(fake.get());
        fake->gameObject()->SetActive(true);
    }
    // After five shown copies, a call for three leaves two spare but still active; they are hidden
    // here.
    for (const auto& fake : m_spare) {
        fake->gameObject()->SetActive(false);
    }
}

void FakeCardPool::CopyTop(const Pile& pile, int length, const RealViewOf& realViewOf) {
    const int count = pile.Count();
    for (int k = 0; k < length && k < static_cast<int>(m_shown.size()); ++k) {
        // Ten cards and length 3 give positions 7, 8 and 9. Three cards and length 5 start at -2,
        // so the first two copies are skipped.
        const int position = count - length + k;
        if (position < 0) {
            continue;
        }
        if (const CardUI* real = realViewOf(*pile.GetCardAtIndex(position))) {
            m_shown[static_cast<size_t>(k)]->CopyFromAnother(*real);
        }
    }
}

void FakeCardPool::Clear(PileUI& holder) {
    PutBack(holder);
    for (const auto& fake : m_spare) {
        fake->gameObject()->SetActive(false);
    }
}

void FakeCardPool::Forget(PileUI& holder) {
    Clear(holder);
    for (const auto& fake : m_spare) {
        fake->cardInfo = nullptr;
    }
}

}  // namespace CardGame
