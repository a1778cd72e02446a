#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "cards/spider/view/card_ui.h"
#include "klondike/table.h"
#include "klondike/view/animations/table_animation.h"

namespace CardGame::Solitaire {

// A move hint: the fake card views of the hint pile glide from their captured states to their
// targets, then fade out; the first hint of a list dims the table, the last one lights it.
class TableAnimationHintCard final
    : public HintCardTableAnimation<TableAnimation, SolitaireTableCanvas,
                                    SolitaireRegion::Type::Hint> {
public:
    TableAnimationHintCard(std::string tag, int hintStep, std::vector<CardUI::Status> from,
                           bool tableFadeIn, bool tableFadeOut, float animationDuration)
        : HintCardTableAnimation(std::move(tag), hintStep, std::move(from), tableFadeIn,
                                 tableFadeOut, animationDuration, 0) {}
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
