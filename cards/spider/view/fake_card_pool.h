#pragma once

#include <functional>
#include <vector>

#include "cards/card.h"
#include "cards/pile.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/pile_ui.h"
#include "engine/core/object.h"

namespace CardGame {

// The copies of real card views that a table's hints glide across it. They are made on demand
// and never destroyed: a copy is either shown (held by the hint pile, active) or spare
// (inactive).
class FakeCardPool {
public:
    using Make = std::function<CardUI*()>;
    using RealViewOf = std::function<const CardUI*(const Card& card)>;

    const std::vector<engine::Ref<CardUI>>& shown() const { return m_shown; }
    const std::vector<engine::Ref<CardUI>>& spare() const { return m_spare; }

    // Puts the shown copies back, then shows `length` copies in `holder`, the spare ones first
    // and new ones from `make`.
    void ShowNew(PileUI& holder, int length, const Make& make);
    // Shown copy k takes the card and place of the real view of the card at position
    // count - length + k of `pile`: the top `length` cards, bottom to top.
    void CopyTop(const Pile& pile, int length, const RealViewOf& realViewOf);
    // Puts every shown copy back and empties `holder`.
    void Clear(PileUI& holder);
    // Clears, and every copy forgets its card: for a table bound to another round, whose cards
    // the copies must not read once the old round is gone.
    void Forget(PileUI& holder);

private:
    void PutBack(PileUI& holder);

    std::vector<engine::Ref<CardUI>> m_shown;
    std::vector<engine::Ref<CardUI>> m_spare;
};

}  // namespace CardGame
