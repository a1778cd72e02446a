/*
 * Runs a win clip on a table's animator with two timers, one for the sound and one for the end.
 * Both the end timer and Stop go through Finish, which disables the animator and hands out the
 * finished action.
 */
#include "cards/spider/view/animations/win_clip_playback.h"

#include <utility>

#include "cards/spider/view/animations/card_animation.h"
#include "data/sound/sfx_mgr.h"
#include "engine/anim/animator.h"

namespace CardGame {

namespace {

constexpr float kClipTail = 0.31f;
constexpr float kSoundDelay = 0.45f;

engine::Animator* PlayerOf(const engine::GameObject* table) {
    return table != nullptr ? table->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void WinClipPlayback::Play(engine::GameObject* table, std::shared_ptr<engine::AnimationClip> clip,
                           ActionVoid<> finished) {
    m_table = table;
    m_finishedAction = std::move(finished);
    CardAnimation::PlayWinClip(PlayerOf(table), clip);
    // Without a clip the end still comes, after the 0.31 s tail alone.
    const float length = clip != nullptr ? clip->length() : 0;
    // The timers are members, so their callbacks never outlive this object.
    m_callbackTimer.Post([this] { Finish(); }, length + kClipTail);
    m_soundTimer.Post([] { SFXMgr::S().Game(GameSound::WinAnimation); }, kSoundDelay);
}

void WinClipPlayback::Stop() {
    m_callbackTimer.Cancel();
    m_soundTimer.Cancel();
    Finish();
}

void WinClipPlayback::Finish() {
    if (engine::Animator* animator = PlayerOf(m_table)) {
        animator->SetEnabled(false);
    }
    // The action leaves the member before it is called, so it can call Stop or Play again without
    // being raised twice.
    ActionVoid<> action = std::move(m_finishedAction);
    m_finishedAction = nullptr;
    if (action) {
        action();
    }
}

}  // namespace CardGame
