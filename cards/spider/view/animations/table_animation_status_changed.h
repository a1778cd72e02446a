#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cards/spider/table.h"
#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/object.h"

namespace CardGame::Spider {

// Moves every card view of the table from its captured status (by card id) to its real one,
// after any change of the model; finishes when all 104 have arrived.
class TableAnimationRealCardsUIStatusChanged final
    : public StatusChangeTableAnimation<TableAnimation, SpiderTableCanvas> {
public:
    TableAnimationRealCardsUIStatusChanged(std::string tag,
                                           std::vector<CardUI::Status> uiStatusFrom,
                                           float duration = 0.25f)
        : StatusChangeTableAnimation(std::move(tag), std::move(uiStatusFrom), duration,
                                     Table::kCardCount, 0) {}

protected:
    // The hand, collection, tableau and deal piles' card views.
    std::vector<engine::Ref<CardUI>> MovedCardUIs(const SpiderTableCanvas& tableUI) const override;
};

}  // namespace CardGame::Spider
