#pragma once

#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/object.h"

namespace CardGame::Spider {

// Deals one row from the stock: the dealt card views fly 0.06 s apart in column order and
// turn over where they land, while the other tableau cards slide to their new places.
class TableAnimationHand final : public TableAnimation {
public:
    TableAnimationHand(std::string tag, const std::vector<CardUI*>& cardUIs,
                       std::vector<CardUI::Status> uiStatusFrom);

    // Finishes when every dealt card has turned over.
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // The dealt card views stay where they are; the others finish their slides.
    void Cancel() override;

private:
    bool IsDealt(const CardUI* cardUI) const;
    void OnCardArrived(CardUI* cardUI);
    void OnCardFlipped();

    int m_curUpCount = 0;
    float m_animationDuration = 0.3f;
    float m_animationDelay = 0.06f;
    std::vector<engine::Ref<CardUI>> m_cardUIs;
    std::vector<CardUI::Status> m_uiStatusFrom;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame::Spider
