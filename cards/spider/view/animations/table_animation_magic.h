#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"

namespace CardGame::Spider {

// Lines up the thirteen card views the magic wand takes in a tall column of the animation
// pile, 0.1 s apart, before the collection flies them away. It reverses the shared list in
// place; the collection animation that follows reads it back.
class TableAnimationMagic final : public TableAnimation {
public:
    TableAnimationMagic(std::string tag, std::shared_ptr<std::vector<CardUI*>> cardUIs);

    // Finishes when every card view has reached the column; without card views, never.
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Every card view stays where it is.
    void Cancel() override;

private:
    void OnCardArrived();

    int m_curUpCount = 0;
    float m_animationDuration = 0.3f;
    float m_animationDelay = 0.1f;
    std::shared_ptr<std::vector<CardUI*>> m_cardUIs;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame::Spider
