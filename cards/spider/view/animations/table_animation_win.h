#pragma once

#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "engine/tween/tween.h"

namespace CardGame::Spider {

// The win clip of the win-animation theme in use.
class TableAnimationWin final : public WinClipTableAnimation<TableAnimation, SpiderTableCanvas> {
public:
    using WinClipTableAnimation::WinClipTableAnimation;
};

// The win without a clip: the 104 card views of the animation pile, collected last first,
// bounce down onto the table and drift sideways, away from the hand in portrait. Cancelling
// it reports it finished.
class TableAnimationWinFall final : public TableAnimation {
public:
    explicit TableAnimationWinFall(std::string tag);
    ~TableAnimationWinFall() override;

    // Finishes when the last card to start has bounced down (3.4 s for 104 cards).
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Stops every card where it is and raises the finished action when it has not come yet.
    void Cancel() override;

private:
    void KillMoves();

    std::vector<engine::Tween> m_listTweener;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame::Spider
