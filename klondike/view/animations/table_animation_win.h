#pragma once

#include <string>
#include <vector>

#include "cards/actions.h"
#include "engine/tween/tween.h"
#include "klondike/view/animations/table_animation.h"

namespace CardGame::Solitaire {

// The win clip of the win-animation theme in use.
class TableAnimationWin final : public WinClipTableAnimation<TableAnimation, SolitaireTableCanvas> {
public:
    using WinClipTableAnimation::WinClipTableAnimation;
};

// The win without a theme clip: the 52 cards of the animation pile drop onto the table's
// bottom line and bounce, kings first, four columns drifting apart. A cancel ends it at once.
class TableAnimationWinFall final : public TableAnimation {
public:
    explicit TableAnimationWinFall(std::string tag);
    ~TableAnimationWinFall() override;

    void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    void Cancel() override;

    // The horizontal drift of column `column` for a draw `u` in [0, 1].
    static float Drift(int column, float u);

private:
    void KillMoves();

    std::vector<engine::Tween> m_listTweener;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame::Solitaire
