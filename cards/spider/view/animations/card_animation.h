#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/card_ui.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace CardGame {

class PileUI;

// What the table animations of every card game share: the tag the table dispatches on, and
// helpers for callbacks that must die with the animation.
class CardAnimation {
public:
    explicit CardAnimation(std::string tag) : m_tag(std::move(tag)) {}
    virtual ~CardAnimation() = default;
    CardAnimation(const CardAnimation&) = delete;
    CardAnimation& operator=(const CardAnimation&) = delete;

    const std::string& tag() const { return m_tag; }

    // The state a theme's win clip plays in, and the clip slot the theme's clip replaces.
    static constexpr const char* kWinState = "SolitaireStart";
    static constexpr const char* kWinClipSlot = "SolitaireDefault";

    // A disabled win-animation player on the table's object: its clip slot waits for the
    // theme's clip, which moves the card views by their paths under that object.
    static void AddWinAnimator(engine::GameObject& table);
    // Enables the player and plays `clip` in the clip slot from the start of the win state;
    // nothing without a player.
    static void PlayWinClip(engine::Animator* animator,
                            std::shared_ptr<engine::AnimationClip> clip);

    // The duration at the animation-speed setting: 1.4 times when slow, 0.7 times when fast.
    static float ScaledBySpeed(float duration);

protected:
    // Stops every card view's animation where it is.
    static void StopWhereTheyAre(const std::vector<engine::Ref<CardUI>>& cardUIs);
    // The card view followed, when it lies in `column`, by the card views above it there; a
    // refused tap shakes them together.
    static std::vector<engine::Ref<CardUI>> WithCardsAbove(const engine::Ref<CardUI>& cardUI,
                                                           const PileUI* column);
    // The fake card views of a hint pile glide from the captured statuses, by position in the
    // pile, to where they lie, lifted under `container`; views without a status stay.
    static void GlideFrom(const PileUI& hintPile, const std::vector<CardUI::Status>& from,
                          engine::Transform* container, float duration);
    // Fades every card view out; `firstFaded` comes when the first one has faded.
    static void FadeAway(const std::vector<engine::Ref<CardUI>>& cardUIs, float duration,
                         ActionVoid<> firstFaded);
    // Turns a face-down card view that has landed over to its face, where it lies.
    static void TurnFaceUp(CardUI& cardUI, float duration, ActionVoid<CardUI*> turned);

    // Wraps a callback of a card view, pile view, tween or timer so that it does nothing once
    // this animation has been destroyed.
    template <class F>
    auto WhileAlive(F callback) const {
        return [alive = std::weak_ptr<const bool>(m_alive),
                callback = std::move(callback)](auto&&... args) {
            if (alive.lock()) {
                callback(std::forward<decltype(args)>(args)...);
            }
        };
    }

    // Raises a kept finished action and forgets it, so that it comes at most once.
    static void RaiseOnce(ActionVoid<>& finishedAction) {
        ActionVoid<> action = std::move(finishedAction);
        finishedAction = nullptr;
        if (action) {
            action();
        }
    }

private:
    std::string m_tag;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

}  // namespace CardGame
