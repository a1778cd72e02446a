#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/card_animation.h"
#include "cards/spider/view/animations/shared_table_animations.h"
#include "cards/spider/view/card_ui.h"

namespace CardGame::Spider {

class SpiderTableCanvas;

// One visible change of the table. The table starts it with DoAnimation and is told through
// `finishedAction` when it has ended; Cancel stops it early and, except for the win
// animations, raises nothing. The table keeps an object alive until it has finished or been
// cancelled, and destroys it later, never from inside its own callbacks.
class TableAnimation : public CardAnimation {
public:
    using CardAnimation::CardAnimation;

    virtual void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) = 0;
    virtual void Cancel() = 0;

protected:
    // The captured status of the view's card in a list by card id; null when there is none.
    static const CardUI::Status* StatusOf(const std::vector<CardUI::Status>& byCardId,
                                          const CardUI& view);
};

using TableAnimationPtr = std::unique_ptr<TableAnimation>;

// Members played one after another, each started when the one before has finished.
class TableAnimationGroup final : public TableAnimation {
public:
    TableAnimationGroup(std::string tag, std::vector<TableAnimationPtr> animations)
        : TableAnimation(std::move(tag)), m_tableAnimations(std::move(animations)) {}

    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Cancels the member that runs; those after it never start.
    void Cancel() override;

    int curAnimationIndex() const { return m_curAnimationIndex; }

private:
    std::vector<TableAnimationPtr> m_tableAnimations;
    int m_curAnimationIndex = 0;
};

// An animation the table does not own: the table's owner plays it through the table's
// external-animation delegates and reports its end.
class TableAnimationExternal final
    : public ExternalTableAnimation<TableAnimation, SpiderTableCanvas> {
public:
    using ExternalTableAnimation::ExternalTableAnimation;
};

}  // namespace CardGame::Spider
