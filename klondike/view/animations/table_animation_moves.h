#pragma once

#include <string>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/object.h"
#include "klondike/view/animations/table_animation.h"

namespace CardGame::Solitaire {

// Every card view of the played piles glides from its captured state to its stored target, at
// the speed setting; ends 0.01 s after all 52 have arrived.
class TableAnimationRealCardsUIStatusChanged final
    : public StatusChangeTableAnimation<TableAnimation, SolitaireTableCanvas> {
public:
    TableAnimationRealCardsUIStatusChanged(std::string tag, std::vector<CardUI::Status> from,
                                           float animationDuration);

protected:
    // The waste, hand, foundation and tableau piles' card views.
    std::vector<engine::Ref<CardUI>> MovedCardUIs(
        const SolitaireTableCanvas& tableUI) const override;
};

// The deal: the cards of the waste, foundations and tableau leave the hand one after another,
// 0.015 s apart, then the face-up ones turn over; ends when the last one has turned.
class TableAnimationLicensing final : public TableAnimation {
public:
    TableAnimationLicensing(std::string tag, float animationDuration,
                            std::vector<CardUI::Status> uiStatusFrom);

    void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Ends the deal at once; cards in flight fly on.
    void Cancel() override;

private:
    void OnLanded(CardUI* cardUI);
    void OnTurned();

    int m_curUpCount = 0;
    int m_upMaxCount = 0;
    float m_animationDuration;
    float m_animationDelay = 0.015f;
    std::vector<CardUI::Status> m_uiStatusFrom;
    ActionVoid<> m_finishedAction;
};

// The shake of a refused tap; the cards above a tableau card shake with it.
class TableAnimationUserOperationWrong final : public TableAnimation {
public:
    TableAnimationUserOperationWrong(std::string tag, CardUI* card, float animationDuration);
    ~TableAnimationUserOperationWrong() override;

    void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Stops the shake where it stands; the carried cards snap back into their pile.
    void Cancel() override;

private:
    engine::Ref<CardUI> m_cardUI;
    float m_animationDuration;
    std::vector<engine::Ref<CardUI>> m_animatedCards;
};

}  // namespace CardGame::Solitaire
