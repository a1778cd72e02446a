/*
 * Shakes a wrongly tapped card, with the cards above it when it lies in a tableau column, and
 * plays the error sound. DoAnimation gathers the cards and hands one shared callback to each
 * shake; the first shake to end reports the finish and cancels the rest. Cancel itself reports
 * nothing.
 */
#include "cards/spider/view/animations/table_animation_wrong.h"

#include <utility>

#include "cards/spider/table.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/sound/sfx_mgr.h"

namespace CardGame::Spider {

TableAnimationUserOperationWrong::TableAnimationUserOperationWrong(std::string tag, CardUI* cardUI,
                                                                   float duration)
    : TableAnimation(std::move(tag)), m_cardUI(cardUI), m_animationDuration(duration) {}

TableAnimationUserOperationWrong::~TableAnimationUserOperationWrong() {
    Cancel();
}

void TableAnimationUserOperationWrong::DoAnimation(SpiderTableCanvas* tableUI,
                                                   ActionVoid<> finishedAction) {
    SFXMgr::S().Game(GameSound::Error);
    CardUI* tapped = m_cardUI.get();
    if (tapped == nullptr) {
        return;
    }
    const Pile* pile = tapped->cardInfo != nullptr ? tapped->cardInfo->pile : nullptr;
    // Outside the tableau no pile is passed on.
    const bool inColumn =
        pile != nullptr && SpiderRegion::TypeOf(*pile) == SpiderRegion::Type::Tableau;
    m_animatedCards = WithCardsAbove(
        m_cardUI,
        inColumn ? tableUI->GetPileUI(SpiderRegion::Type::Tableau, pile->index()) : nullptr);

    m_finishedAction = std::move(finishedAction);
    const auto finished = WhileAlive([this] {
        // Raising must come before Cancel, which clears the stored action.
        RaiseOnce(m_finishedAction);
        Cancel();
    });
    // The loop runs over a copy because Cancel empties the member list.
    const std::vector<engine::Ref<CardUI>> shaken = m_animatedCards;
    for (const auto& view : shaken) {
        if (view != nullptr) {
            view->DoShakeAnimation(m_animationDuration, finished);
        }
    }
}

void TableAnimationUserOperationWrong::Cancel() {
    // The list is taken out first, so a repeated call, such as the one from the destructor, finds
    // no cards.
    const std::vector<engine::Ref<CardUI>> shaken = std::move(m_animatedCards);
    m_animatedCards.clear();
    m_cardUI = nullptr;
    m_finishedAction = nullptr;
    for (const auto& view : shaken) {
        if (view != nullptr) {
            view->CancelAnimation(false);
        }
    }
}

}  // namespace CardGame::Spider
