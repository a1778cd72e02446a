#pragma once

#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/object.h"

namespace CardGame::Spider {

// A refused tap: the tapped card view, and in a tableau column the card views above it,
// shake together with the error sound.
class TableAnimationUserOperationWrong final : public TableAnimation {
public:
    TableAnimationUserOperationWrong(std::string tag, CardUI* cardUI, float duration);
    ~TableAnimationUserOperationWrong() override;

    // Finishes when the first shake ends; the others then snap back.
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Snaps every shaking card view back to its real status.
    void Cancel() override;

    const std::vector<engine::Ref<CardUI>>& animatedCards() const { return m_animatedCards; }

private:
    engine::Ref<CardUI> m_cardUI;
    float m_animationDuration;
    std::vector<engine::Ref<CardUI>> m_animatedCards;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame::Spider
