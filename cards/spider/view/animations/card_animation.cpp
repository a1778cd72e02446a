/*
 * Holds the steps that table animations share: scaling durations, stopping, gliding, fading and
 * turning card views, and playing a win clip. The card helpers keep no state and hand the motion
 * to the views, which report back through the callbacks passed in. The win player works in two
 * stages: AddWinAnimator installs a disabled animator with a named clip slot, and PlayWinClip
 * later fills that slot through an override and starts it.
 */
#include "cards/spider/view/animations/card_animation.h"

#include <algorithm>
#include <utility>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/pile_ui.h"
#include "engine/anim/animator_controller.h"

namespace CardGame {

namespace {

// The controller an override builds on, kept alive by the override: the installed one when the
// animator owns it or it is an asset, the base of an earlier override otherwise.
std::shared_ptr<const engine::RuntimeAnimatorController> BaseController(
    const engine::Animator& animator) {
    const std::shared_ptr<engine::RuntimeAnimatorController>& owned = animator.ownedController();
    if (const auto* earlier = dynamic_cast<const engine::AnimatorOverrideController*>(
            animator.runtimeAnimatorController())) {
        // Returning the earlier override's base keeps repeated wins from stacking one override on
        // another.
        return earlier->base();
    }
    if (owned != nullptr) {
        return owned;
    }
    // An asset outlives the table: borrowed, not owned.
    return {std::shared_ptr<const engine::RuntimeAnimatorController>(),
            animator.runtimeAnimatorController()};
}

}  // namespace

// A duration of 0.5 s becomes 0.35 s when fast and 0.7 s when slow.
float CardAnimation::ScaledBySpeed(float duration) {
    switch (DataMgr::S().settings().animationSpeed) {
        case Setting::AnimationSpeed::Fast:
            return duration * 0.7f;
        case Setting::AnimationSpeed::Slow:
            return duration * 1.4f;
        case Setting::AnimationSpeed::Normal:
            break;
    }
    return duration;
}

void CardAnimation::StopWhereTheyAre(const std::vector<engine::Ref<CardUI>>& cardUIs) {
    for (const auto& view : cardUIs) {
        if (view != nullptr) {
            view->CancelAnimation(true);
        }
    }
}

std::vector<engine::Ref<CardUI>> CardAnimation::WithCardsAbove(const engine::Ref<CardUI>& cardUI,
                                                               const PileUI* column) {
    std::vector<engine::Ref<CardUI>> views = {cardUI};
    if (column != nullptr) {
        const auto& inColumn = column->cardUIs();
        const auto at = std::find(inColumn.begin(), inColumn.end(), cardUI);
        if (at != inColumn.end()) {
            // Starts after the card itself, which is already first: in a column A, B, C, D, card B
            // gives B, C, D. A card not found in the column is returned alone.
            views.insert(views.end(), at + 1, inColumn.end());
        }
    }
    return views;
}

void CardAnimation::GlideFrom(const PileUI& hintPile, const std::vector<CardUI::Status>& from,
                              engine::Transform* container, float duration) {
    const auto& fakes = hintPile.cardUIs();
    // The shorter list sets the limit: with three fakes and two statuses, the third fake stays
    // put.
    for (size_t i = 0; i < fakes.size() && i < from.size(); ++i) {
        if (CardUI* fake = fakes[i].get(); fake != nullptr && from[i] != nullptr) {
            fake->DoChangeUIStatusAnimation(from[i], container, duration, nullptr, 0);
        }
    }
}

void CardAnimation::FadeAway(const std::vector<engine::Ref<CardUI>>& cardUIs, float duration,
                             ActionVoid<> firstFaded) {
    for (size_t i = 0; i < cardUIs.size(); ++i) {
        if (cardUIs[i] == nullptr) {
            continue;
        }
        ActionVoid<> faded;
        if (i == 0) {
            // Moved into the view at index 0, so the other fades end silently. An empty list
            // raises nothing, which is why HintCardTableAnimation then raises its finished action
            // itself.
            faded = std::move(firstFaded);
        }
        cardUIs[i]->DoFadeAnimation(false, duration, std::move(faded));
    }
}

void CardAnimation::TurnFaceUp(CardUI& cardUI, float duration, ActionVoid<CardUI*> turned) {
    // Captured before the card is turned, because afterwards the view would report its face-up
    // state and the animation would have no face-down start.
    const CardUI::Status from = cardUI.GetCurrentUIStatus();
    cardUI.SetFaceUp(true);
    cardUI.SaveCurrentUIStatus();
    cardUI.DoChangeUIStatusAnimation(from, from->parent.get(), duration, std::move(turned), 0);
}

void CardAnimation::AddWinAnimator(engine::GameObject& table) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip(std::make_shared<engine::AnimationClip>(kWinClipSlot));
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back({kWinState, kWinClipSlot, 1});
    // Entered when the player starts; the win plays its state itself.
    layer.states.push_back({"Idle", {}, 1});
    layer.defaultState = "Idle";
    controller->AddLayer(std::move(layer));
    auto* animator = table.AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(std::move(controller));
    animator->SetEnabled(false);
}

void CardAnimation::PlayWinClip(engine::Animator* animator,
                                std::shared_ptr<engine::AnimationClip> clip) {
    if (animator == nullptr || animator->runtimeAnimatorController() == nullptr) {
        return;
    }
    animator->SetEnabled(true);
    auto controller =
        std::make_shared<engine::AnimatorOverrideController>(BaseController(*animator));
    // The slot is matched by the clip name given in AddWinAnimator; the base controller keeps its
    // own clip, so the next win can put in another.
    controller->Override(kWinClipSlot, std::move(clip));
    animator->SetRuntimeAnimatorController(std::move(controller));
    // Comes after the new controller is installed, since the state to play belongs to it and its
    // default state is Idle.
    animator->Play(kWinState, 0, 0);
}

}  // namespace CardGame
