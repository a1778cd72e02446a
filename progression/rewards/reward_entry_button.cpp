/*
 * Grows and shrinks a button's slot and runs a repeating pulse on a separate object. Appear and
 * Disappear first stop a running resize, then either set the end state at once or tween the slot's
 * size and the content's scale together. Inside a layout parent, Update rebuilds that parent while
 * the tweens run. PlayAnimation and StopAnimation keep scheduling each other through Invoke.
 * m_originalSizeDelta must hold the full size before the first Appear or Disappear.
 */
#include "progression/rewards/reward_entry_button.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_element.h"

namespace {

engine::RectTransform* RectOf(engine::Transform* transform) {
    return transform != nullptr ? transform->gameObject()->GetComponent<engine::RectTransform>()
                                : nullptr;
}

}  // namespace

std::string RewardEntryButton::PositionText(Position position) {
    return position == Position::Home ? "Home" : "Game";
}

// Home with "ButtonSpin" gives "HomeButtonSpinAppear". Nothing in the id tells instances apart, so
// two buttons with the same position and class part share it.
std::string RewardEntryButton::AppearId() const {
    return PositionText(position) + m_idName + "Appear";
}

std::string RewardEntryButton::DisappearId() const {
    return PositionText(position) + m_idName + "Disppear";
}

// Reads the content's own flag, so it stays true under an inactive parent and until an animated
// Disappear has finished. ShownOnScreen also needs the parents to be active.
bool RewardEntryButton::isShow() const {
    const engine::Button* content = m_buttonContent.get();
    return content != nullptr && content->gameObject()->activeSelf();
}

bool RewardEntryButton::ShownOnScreen() const {
    const engine::Button* content = m_buttonContent.get();
    return content != nullptr && content->gameObject()->activeInHierarchy();
}

void RewardEntryButton::SetShown(bool shown) {
    if (engine::Button* content = m_buttonContent.get()) {
        content->gameObject()->SetActive(shown);
    }
}

bool RewardEntryButton::ParentHasLayout() const {
    engine::Transform* parent = transform()->parent();
    return parent != nullptr &&
           parent->gameObject()->GetComponent<engine::LayoutGroup>() != nullptr;
}

// A collapsed slot leaves its parent's layout entirely, so a grid closes the gap and a row
// drops the spacing.
void RewardEntryButton::SetTakesLayout(bool takes) {
    if (auto* element = gameObject()->GetComponent<engine::LayoutElement>()) {
        element->SetIgnoreLayout(!takes);
    }
}

void RewardEntryButton::StopResizing() {
    engine::TweenManager::Kill(AppearId());
    engine::TweenManager::Kill(DisappearId());
    // Cleared by hand, because a killed tween no longer reaches the completion callback that would
    // clear it.
    m_isDoingAppearAnimation = false;
    if (CancelsCallsOnResize()) {
        CancelInvoke();
    }
}

void RewardEntryButton::Appear(bool animated) {
    StopResizing();
    auto* slot = RectOf(transform());
    engine::Button* content = m_buttonContent.get();
    if (slot == nullptr || content == nullptr) {
        return;
    }
    // Undoes what a finished Disappear set; otherwise the parent's layout would go on ignoring the
    // growing slot.
    SetTakesLayout(true);
    if (!animated) {
        content->gameObject()->SetActive(true);
        content->SetInteractable(true);
        slot->SetSizeDelta(m_originalSizeDelta);
        content->transform()->SetLocalScale({1, 1, 1});
        Relayout();
        return;
    }
    // A slot already at full size has nothing to grow, so a repeated animated call does not
    // replay.
    if (slot->sizeDelta() == m_originalSizeDelta) {
        return;
    }
    m_isDoingAppearAnimation = ParentHasLayout();
    content->SetInteractable(false);
    content->gameObject()->SetActive(true);
    // Only the width collapses: a 200 by 90 slot starts at 0 by 90. Growth after an interrupted
    // shrink also begins from zero width.
    slot->SetSizeDelta({0, m_originalSizeDelta.y});
    engine::TweenSizeDelta(slot, m_originalSizeDelta, kAppearAnimDuration).SetId(AppearId());
    content->transform()->SetLocalScale({0, 0, 1});
    // The button may be gone before the tween ends, so the callback holds a Ref and checks it
    // instead of using this.
    engine::Ref<RewardEntryButton> self(this);
    engine::TweenScale(content->transform(), {1, 1, 1}, kAppearAnimDuration)
        .SetId(AppearId())
        .OnComplete([self] {
            if (RewardEntryButton* button = self.get()) {
                if (engine::Button* live = button->m_buttonContent.get()) {
                    live->SetInteractable(true);
                }
                button->m_isDoingAppearAnimation = false;
                button->Relayout();
            }
        });
}

void RewardEntryButton::Disappear(bool animated) {
    StopResizing();
    auto* slot = RectOf(transform());
    engine::Button* content = m_buttonContent.get();
    if (slot == nullptr || content == nullptr) {
        return;
    }
    if (!animated) {
        content->gameObject()->SetActive(false);
        content->SetInteractable(false);
        slot->SetSizeDelta({0, m_originalSizeDelta.y});
        content->transform()->SetLocalScale({0, 0, 1});
        // The slot must leave the layout before the rebuild below, or the parent would still count
        // it.
        SetTakesLayout(false);
        Relayout();
        return;
    }
    if (slot->sizeDelta().x == 0) {
        return;
    }
    m_isDoingAppearAnimation = ParentHasLayout();
    content->SetInteractable(false);
    slot->SetSizeDelta(m_originalSizeDelta);
    engine::TweenSizeDelta(slot, {0, m_originalSizeDelta.y}, kAppearAnimDuration)
        .SetId(DisappearId());
    content->transform()->SetLocalScale({1, 1, 1});
    engine::Ref<RewardEntryButton> self(this);
    engine::TweenScale(content->transform(), {0, 0, 1}, kAppearAnimDuration)
        .SetId(DisappearId())
        .OnComplete([self] {
            // The slot stays in the layout until the shrink is over. Once the flag is false Update
            // stops rebuilding, so a last Relayout is needed here to close the gap.
            if (RewardEntryButton* button = self.get()) {
                button->SetShown(false);
                button->SetTakesLayout(false);
                button->m_isDoingAppearAnimation = false;
                button->Relayout();
            }
        });
}

void RewardEntryButton::Relayout() {
    if (auto* parent = RectOf(transform()->parent())) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    }
}

// The tweens change the slot's width from frame to frame, and the neighbours follow only when the
// parent is rebuilt.
void RewardEntryButton::Update() {
    if (m_isDoingAppearAnimation) {
        Relayout();
    }
}

void RewardEntryButton::OnApplicationPause(bool paused) {
    if (!paused) {
        Relayout();
    }
}

void RewardEntryButton::PlayAnimation() {
    // Dropping the pending calls keeps a second PlayAnimation from starting a second chain beside
    // the first. When PlaysAttention is false, or there is no animator, nothing is scheduled and
    // the cycle ends.
    CancelInvoke();
    if (!PlaysAttention()) {
        return;
    }
    if (engine::GameObject* animator = m_animator.get()) {
        // A hidden button keeps its rhythm but runs no pulse: nobody sees it, and a running
        // tween keeps the window drawing.
        if (ShownOnScreen()) {
            animator->SetActive(true);
            // The old pulse is killed and the scale reset so that the new one swings between 1 and
            // 1.15, 0.4 seconds each way, and does not start from a half-grown size.
            engine::TweenManager::KillTarget(animator->transform());
            animator->transform()->SetLocalScale({1, 1, 1});
            engine::TweenScale(animator->transform(), 1.15f, 0.4f)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine);
        }
        Invoke("StopAnimation", m_attentionSeconds);
    }
}

// Ends one pulse, not the cycle: PlayAnimation follows after the pause, 6 seconds unless a
// subclass overrides it.
void RewardEntryButton::StopAnimation() {
    CancelInvoke();
    if (engine::GameObject* animator = m_animator.get()) {
        engine::TweenManager::KillTarget(animator->transform());
        animator->SetActive(false);
    }
    Invoke("PlayAnimation", AttentionPauseSeconds());
}

void RewardEntryButton::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("position", &RewardEntryButton::position)
        .Field("m_buttonContent", &RewardEntryButton::m_buttonContent)
        .Field("m_animator", &RewardEntryButton::m_animator)
        .Method("PlayAnimation", &RewardEntryButton::PlayAnimation)
        .Method("StopAnimation", &RewardEntryButton::StopAnimation);
}
