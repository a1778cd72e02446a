#pragma once

#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/object.h"

namespace CardGame::Spider {

// Moves every card view of the table from its captured status (by card id) to its real one,
// after any change of the model.
class TableAnimationRealCardsUIStatusChanged final : public TableAnimation {
public:
    TableAnimationRealCardsUIStatusChanged(std::string tag,
                                           std::vector<CardUI::Status> uiStatusFrom,
                                           float duration = 0.25f);

    // Finishes at once when a card view has no card.
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Every card view stays where it is.
    void Cancel() override;

private:
    void OnCardArrived();

    SpiderTableCanvas* m_tableUI = nullptr;
    float m_animationDuration;
    std::vector<CardUI::Status> m_uiStatusFrom;
    int m_cardFinishedCount = 0;
    ActionVoid<> m_finishedAction;
    std::vector<engine::Ref<CardUI>> m_cardUIs;
};

}  // namespace CardGame::Spider
