#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/win_clip_playback.h"
#include "engine/anim/animation_clip.h"
#include "engine/tween/tween.h"
#include "klondike/view/animations/table_animation.h"

namespace CardGame::Solitaire {

// The win clip of the win-animation theme in use, played by the table's animator; ends 0.31 s
// after the clip. A cancel ends it at once.
class TableAnimationWin final : public TableAnimation {
public:
    TableAnimationWin(std::string tag, std::shared_ptr<engine::AnimationClip> animationClip);

    void DoAnimation(SolitaireTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    void Cancel() override;

private:
    std::shared_ptr<engine::AnimationClip> m_animationClip;
    WinClipPlayback m_playback;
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
