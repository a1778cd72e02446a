#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/animations/win_clip_playback.h"
#include "engine/anim/animation_clip.h"
#include "engine/tween/tween.h"

namespace CardGame::Spider {

// The win clip of the win-animation theme in use, played by the table's animator in place of
// its "SolitaireDefault" clip. Cancelling it reports it finished.
class TableAnimationWin final : public TableAnimation {
public:
    TableAnimationWin(std::string tag, std::shared_ptr<engine::AnimationClip> animationClip);

    // Finishes 0.31 s after the clip's end; the win sound comes after 0.45 s.
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Stops the clip and raises the finished action when it has not come yet.
    void Cancel() override;

private:
    std::shared_ptr<engine::AnimationClip> m_animationClip;
    WinClipPlayback m_playback;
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
