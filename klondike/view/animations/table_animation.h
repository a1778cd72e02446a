#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/card_animation.h"
#include "cards/spider/view/animations/shared_table_animations.h"
#include "cards/spider/view/card_ui.h"

namespace CardGame::Solitaire {

class SolitaireTableCanvas;

// One visible change of the Klondike table. The table starts it once with DoAnimation and is
// told through `finishedAction` when it has ended (some kinds tell it before DoAnimation
// returns); Cancel stops it early. The table keeps the object alive until it has finished or
// been cancelled and destroys it later, never from inside its own callbacks.
class TableAnimation : public CardAnimation {
public:
    using CardAnimation::CardAnimation;

    virtual void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) = 0;
    virtual void Cancel() = 0;

protected:
    // The captured status of the view's card in a list by card index; null when none.
    static const CardUI::Status* StatusOf(const std::vector<CardUI::Status>& byIndex,
                                          const CardUI& view);
    // The card views held by the waste, the hand (when `withHand`), foundations 0 to 3 and
    // tableau piles 0 to 6, each pile bottom to top.
    static std::vector<engine::Ref<CardUI>> PlayedCardUIs(const SolitaireTableCanvas& tableUI,
                                                          bool withHand);
};

using TableAnimationPtr = std::unique_ptr<TableAnimation>;

// An animation the table's owner plays through the table's external-animation delegates; the
// magic wand's, with the target card's world position as its extra datum.
class TableAnimationExternal final
    : public ExternalTableAnimation<TableAnimation, SolitaireTableCanvas> {
public:
    using ExternalTableAnimation::ExternalTableAnimation;
};

}  // namespace CardGame::Solitaire
