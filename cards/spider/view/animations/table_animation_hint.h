#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cards/spider/table.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/spider_piles.h"
#include "engine/core/object.h"

namespace CardGame::Spider {

// A suggested card move: the ghost cards of the hint pile glide from the source (captured
// statuses by position in the hint pile) to their real statuses at the destination, then fade;
// the table is lit again 0.4 s after the glide.
class TableAnimationHintCard final
    : public HintCardTableAnimation<TableAnimation, SpiderTableCanvas, SpiderRegion::Type::Hint> {
public:
    TableAnimationHintCard(std::string tag, int hintStep, std::vector<CardUI::Status> uiStatusFrom,
                           bool tableFadeIn, bool tableFadeOut, float duration = 0.25f)
        : HintCardTableAnimation(std::move(tag), hintStep, std::move(uiStatusFrom), tableFadeIn,
                                 tableFadeOut, duration, 0.4f) {}
};

// A suggested move onto an empty column: every empty column blinks on a dimmed table and
// reports its own finish, so the table hears once per empty column.
class TableAnimationHintEmptyPile final : public TableAnimation {
public:
    TableAnimationHintEmptyPile(std::string tag, int hintStep, float duration = 0.25f);

    int hintStep() const { return m_hintStep; }

    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Stops every blink and lights the table at once.
    void Cancel() override;

private:
    SpiderTableCanvas* m_tableUI = nullptr;
    AnimationTimer m_turnOffLightTimer;
    float m_animationDuration;
    int m_hintStep;
};

// A suggested deal: the first stock pile with cards blinks. Outside play, or without a stock
// pile with cards, it shows nothing and never finishes.
class TableAnimationHintHandPile final : public TableAnimation {
public:
    TableAnimationHintHandPile(std::string tag, int hintStep, bool tableFadeIn, bool tableFadeOut,
                               float duration = 0.25f);

    int hintStep() const { return m_hintStep; }

    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Stops the blink and lights the table at once.
    void Cancel() override;

private:
    SpiderTableCanvas* m_tableUI = nullptr;
    AnimationTimer m_turnOffLightTimer;
    float m_animationDuration;
    int m_hintStep;
    bool m_tableFadeIn;
    bool m_tableFadeOut;
    engine::Ref<SpiderHandPile> m_blinkingPile;
};

}  // namespace CardGame::Spider
