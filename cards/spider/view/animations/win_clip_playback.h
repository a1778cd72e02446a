#pragma once

#include <memory>

#include "cards/actions.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"

namespace CardGame {

// A theme's win clip played by the win-animation player on a table's object, the same for
// every card game: the win sound comes 0.45 s after the start, and 0.31 s after the clip's end
// the player stops and `finished` is raised. Stopping earlier does both at once.
class WinClipPlayback {
public:
    void Play(engine::GameObject* table, std::shared_ptr<engine::AnimationClip> clip,
              ActionVoid<> finished);
    // Stops the player and raises the finished action when it has not come yet.
    void Stop();

private:
    // Stops the player and raises the finished action at most once.
    void Finish();

    engine::GameObject* m_table = nullptr;
    AnimationTimer m_callbackTimer;
    AnimationTimer m_soundTimer;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame
