#pragma once

#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/object.h"

namespace CardGame::Spider {

// Deals a new game: the tableau row by row across the ten columns, then the top card of each
// stock pile, one card view every 0.03 s; face-up cards turn over where they land. It finishes
// when the last card has arrived and the last face-up card has turned over.
class TableAnimationDealCards final : public TableAnimation {
public:
    // Where the stock cards under each stock top wait, off the table, until the next reload.
    static constexpr engine::Vector3 kParkingPosition{100000, 0, 0};

    TableAnimationDealCards(std::string tag, float duration,
                            std::vector<CardUI::Status> uiStatusFrom);

    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // The dealt card views stay where they are.
    void Cancel() override;

private:
    void OnCardArrived(CardUI* cardUI);
    void OnCardFlipped();
    // Once every card has arrived and no face-up card is still turning over.
    void FinishWhenSettled();

    int m_curUpCount = 0;
    int m_flipping = 0;
    float m_animationDuration;
    float m_animationDelay = 0.03f;
    std::vector<engine::Ref<CardUI>> m_cardUIs;
    std::vector<CardUI::Status> m_uiStatusFrom;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame::Spider
