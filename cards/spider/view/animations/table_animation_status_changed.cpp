/*
 * Gathers the views of the stock, collection, tableau and deal piles into one list for a status
 * change animation.
 */
#include "cards/spider/view/animations/table_animation_status_changed.h"

#include "cards/spider/view/spider_table_canvas.h"

namespace CardGame::Spider {

std::vector<engine::Ref<CardUI>> TableAnimationRealCardsUIStatusChanged::MovedCardUIs(
    const SpiderTableCanvas& tableUI) const {
    using Type = SpiderRegion::Type;
    std::vector<engine::Ref<CardUI>> views;
    // Appends pile by pile in index order and skips piles the canvas does not have, so the calls
    // below fix the order of the list.
    const auto collect = [&views, &tableUI](Type type, int count) {
        for (int i = 0; i < count; ++i) {
            if (const PileUI* pile = tableUI.GetPileUI(type, i)) {
                views.insert(views.end(), pile->cardUIs().begin(), pile->cardUIs().end());
            }
        }
    };
    collect(Type::Hand, Hand::kPileCount);
    collect(Type::Collection, Collection::kPileCount);
    collect(Type::Tableau, Tableau::kPileCount);
    collect(Type::DealCards, 1);
    return views;
}

}  // namespace CardGame::Spider
