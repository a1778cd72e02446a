#pragma once

#include <string>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "cards/spider/view/card_ui.h"
#include "klondike/view/animations/table_animation.h"

namespace CardGame::Solitaire {

// A move hint: the fake card views of the hint pile glide from their captured states to their
// targets, then fade out; the first hint of a list dims the table, the last one lights it.
class TableAnimationHintCard final : public TableAnimation {
public:
    TableAnimationHintCard(std::string tag, int hintStep, std::vector<CardUI::Status> from,
                           bool tableFadeIn, bool tableFadeOut, float animationDuration);

    int hintStep() const { return m_hintStep; }

    void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Clears the fake views and lights the table at once; the sequence stops.
    void Cancel() override;

private:
    void FadeOut();

    SolitaireTableCanvas* m_tableUI = nullptr;
    AnimationTimer m_callbackTimer;
    AnimationTimer m_turnOffLightTimer;
    float m_animationDuration;
    std::vector<CardUI::Status> m_uiStatusFrom;
    int m_hintStep;
    bool m_tableFadeIn;
    bool m_tableFadeOut;
    ActionVoid<> m_finishedAction;
};

// A draw or recycle hint: the hand pile's highlight blinks; its end ends the hint.
class TableAnimationHintHandPile final : public TableAnimation {
public:
    TableAnimationHintHandPile(std::string tag, int hintStep, bool tableFadeIn, bool tableFadeOut,
                               float animationDuration);

    int hintStep() const { return m_hintStep; }

    void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    void Cancel() override;

private:
    SolitaireTableCanvas* m_tableUI = nullptr;
    AnimationTimer m_turnOffLightTimer;
    float m_animationDuration;
    int m_hintStep;
    bool m_tableFadeIn;
    bool m_tableFadeOut;
};

}  // namespace CardGame::Solitaire
