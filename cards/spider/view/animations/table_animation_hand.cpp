/*
 * Plays the deal of a row from the stock onto the tableau. DoAnimation animates every tableau view
 * from its captured status, since the new cards can also shift those already lying there.
 * OnCardArrived turns the dealt cards over and ignores the rest, and OnCardFlipped raises the
 * finish when all dealt cards have turned.
 */
#include "cards/spider/view/animations/table_animation_hand.h"

#include <algorithm>
#include <utility>

#include "cards/spider/table.h"
#include "cards/spider/view/spider_table_canvas.h"

namespace CardGame::Spider {

TableAnimationHand::TableAnimationHand(std::string tag, const std::vector<CardUI*>& cardUIs,
                                       std::vector<CardUI::Status> uiStatusFrom)
    : TableAnimation(std::move(tag)),
      m_cardUIs(cardUIs.begin(), cardUIs.end()),
      m_uiStatusFrom(std::move(uiStatusFrom)) {}

bool TableAnimationHand::IsDealt(const CardUI* cardUI) const {
    return std::any_of(m_cardUIs.begin(), m_cardUIs.end(),
                       [cardUI](const engine::Ref<CardUI>& dealt) { return dealt == cardUI; });
}

void TableAnimationHand::DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) {
    m_finishedAction = std::move(finishedAction);
    std::vector<engine::Ref<CardUI>> views;
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        if (const PileUI* pile = tableUI->GetPileUI(SpiderRegion::Type::Tableau, i)) {
            views.insert(views.end(), pile->cardUIs().begin(), pile->cardUIs().end());
        }
    }

    float delay = 0;
    for (const auto& ref : views) {
        CardUI* view = ref.get();
        if (view == nullptr) {
            continue;
        }
        float cardDelay = 0;
        // Dealt cards alone use up delay, so the third one starts at 0.18 s, while the cards
        // already in the columns slide at once.
        if (IsDealt(view)) {
            delay += m_animationDelay;
            cardDelay = delay;
        }
        const CardUI::Status* from = StatusOf(m_uiStatusFrom, *view);
        // Without a captured status there is no flight, but a dealt card must still turn over to
        // be counted.
        if (from == nullptr) {
            OnCardArrived(view);
            continue;
        }
        view->DoChangeUIStatusAnimation(
            *from, tableUI->transContainer(), m_animationDuration,
            WhileAlive([this](CardUI* arrived) { OnCardArrived(arrived); }), cardDelay);
    }
}

void TableAnimationHand::OnCardArrived(CardUI* cardUI) {
    if (!IsDealt(cardUI)) {
        return;
    }
    TurnFaceUp(*cardUI, m_animationDuration, WhileAlive([this](CardUI*) { OnCardFlipped(); }));
}

void TableAnimationHand::OnCardFlipped() {
    ++m_curUpCount;
    // The count is held against the dealt cards, so slides of other cards do not hold up the
    // finish.
    if (m_curUpCount == static_cast<int>(m_cardUIs.size())) {
        RaiseOnce(m_finishedAction);
    }
}

void TableAnimationHand::Cancel() {
    // This list holds the dealt views alone, which is why the slides of the others go on.
    StopWhereTheyAre(m_cardUIs);
    m_finishedAction = nullptr;
}

}  // namespace CardGame::Spider
