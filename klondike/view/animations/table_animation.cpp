/*
 * Gives the table animations two shared lookups: the captured state of a card view, and the list
 * of views on the table in a fixed pile order.
 */
#include "klondike/view/animations/table_animation.h"

#include "klondike/table.h"
#include "klondike/view/solitaire_table_canvas.h"

namespace CardGame::Solitaire {

const CardUI::Status* TableAnimation::StatusOf(const std::vector<CardUI::Status>& byIndex,
                                               const CardUI& view) {
    if (view.cardInfo == nullptr) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(view.cardInfo->index());
    // An index past the end of the list and an unset entry both count as no captured state, so
    // callers test only for null.
    return index < byIndex.size() && byIndex[index] != nullptr ? &byIndex[index] : nullptr;
}

std::vector<engine::Ref<CardUI>> TableAnimation::PlayedCardUIs(const SolitaireTableCanvas& tableUI,
                                                               bool withHand) {
    using Type = SolitaireRegion::Type;
    std::vector<engine::Ref<CardUI>> views;
    const auto collect = [&views, &tableUI](Type type, int count) {
        for (int i = 0; i < count; ++i) {
            // A pile without a view is skipped. The references are copied, so the list stays
            // intact if a pile's own list changes later.
            if (const PileUI* pile = tableUI.GetPileUI(type, i)) {
                views.insert(views.end(), pile->cardUIs().begin(), pile->cardUIs().end());
            }
        }
    };
    collect(Type::Waste, 1);
    if (withHand) {
        collect(Type::Hand, 1);
    }
    collect(Type::Foundation, Foundation::kPileCount);
    collect(Type::Tableau, Tableau::kPileCount);
    return views;
}

}  // namespace CardGame::Solitaire
