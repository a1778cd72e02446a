/*
 * Animates the chest box from its start point to the opened chest with its rewards. PlayAppearAnim
 * resets the box and starts three independent timers, one for the flight and two for the lights.
 * ShowUI is a separate step that the owner calls later, after filling rewardInfos;
 * PlayDisappearAnim ends the show. The reward texts, icons and slots are parallel lists, so one
 * index means the same reward in all of them.
 */
#include "progression/chest/star_chest_component.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"

namespace {

// Both light delays count from PlayAppearAnim. The flight ends at 1.967 + 0.5 = 2.467 s, so the
// first lights come on just before the box lands and the second about a second after.
constexpr float kLight1Delay = 2.4F;
constexpr float kLight2Delay = 3.483F;
constexpr float kSlotStagger = 0.117F;
constexpr int kCoinTitleSize = 54;

}  // namespace

void StarChestComponent::PlayAppearAnim(engine::Vector3 startPos) {
    if (engine::Transform* box = m_starBox.get()) {
        box->SetPosition(startPos);
        // Half size at the start; Appear brings the box to full size during the flight.
        box->SetLocalScale({0.5F, 0.5F, 1});
    }
    if (engine::GameObject* shown = m_Animator.get()) {
        shown->SetActive(true);
    }
    // Hidden until ShowUI fills them, so the template's contents are not seen.
    for (const auto& slot : goRewards) {
        if (slot.get() != nullptr) {
            slot->SetActive(false);
        }
    }
    StartCoroutine(Appear());
    StartCoroutine(ShowLights(kLight1Delay, light1s));
    StartCoroutine(ShowLights(kLight2Delay, light2s));
}

engine::Routine StarChestComponent::Appear() {
    co_await engine::WaitForSeconds{kFlightDelay};
    // Runs as the flight begins, so it must be set before the wait is over; it may be left empty.
    if (m_showMaskAction) {
        m_showMaskAction();
    }
    if (engine::Transform* box = m_starBox.get()) {
        // The goal is local, so the box lands on its parent's origin wherever the parent is
        // placed.
        engine::TweenLocalMove(box, {0, 0, 0}, kFlightSeconds).SetEase(engine::Ease::OutQuad);
        engine::TweenScale(box, 1.F, kFlightSeconds).SetEase(engine::Ease::OutBack);
    }
}

// The list is taken by value so that the suspended routine has its own copy and does not depend on
// the caller's.
engine::Routine StarChestComponent::ShowLights(
    float delay, std::vector<engine::Ref<engine::GameObject>> lights) {
    co_await engine::WaitForSeconds{delay};
    for (const auto& light : lights) {
        if (light.get() != nullptr) {
            light->SetActive(true);
        }
    }
}

void StarChestComponent::ShowUI() {
    // Stops at the shorter list. Slots without a reward stay hidden, and rewards without a slot
    // are not shown.
    for (std::size_t i = 0; i < rewardInfos.size() && i < goRewards.size(); ++i) {
        const RewardInfo& info = rewardInfos[i];
        if (i < m_textRewardName.size() && m_textRewardName[i].get() != nullptr) {
            engine::Text* name = m_textRewardName[i].get();
            // A leading plus marks a coin amount such as +500, which gets its own maximum text
            // size; item names keep the size they have.
            if (info.title.starts_with("+")) {
                name->SetResizeTextMaxSize(kCoinTitleSize);
            }
            name->SetText(info.title);
        }
        // A reward without a picture, as coins are, leaves the icon already in the slot.
        if (info.sprite && i < m_imageRewardIcon.size() && m_imageRewardIcon[i].get() != nullptr) {
            // The slot's box keeps its size: theme thumbnails are larger than the slot.
            m_imageRewardIcon[i]->SetSprite(info.sprite.get());
        }
        if (engine::GameObject* slot = goRewards[i].get()) {
            slot->SetActive(true);
            // Starts from nothing so that the slots pop up one after another: at 0, 0.117 and
            // 0.234 s for the first three.
            slot->transform()->SetLocalScale({0, 0, 1});
            engine::TweenScale(slot->transform(), 1.F, 0.3F)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(kSlotStagger * static_cast<float>(i));
        }
    }
    if (engine::Image* chest = m_imageChest.get(); chest != nullptr && m_spriteOpen.get()) {
        chest->SetSprite(m_spriteOpen.get());
        engine::TweenPunchScale(chest->transform(), {0.12F, 0.12F, 0}, 0.3F);
    }
}

void StarChestComponent::PlayDisappearAnim() {
    if (engine::GameObject* box = m_Animator.get()) {
        // The object is scaled to zero but stays active.
        engine::TweenScale(box->transform(), 0.F, 0.2F).SetEase(engine::Ease::InBack);
    }
}

void StarChestComponent::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    // rewardInfos and m_showMaskAction are left out, as they are set from code while the chest is
    // shown.
    type.Field("m_textRewardName", &StarChestComponent::m_textRewardName)
        .Field("m_imageRewardIcon", &StarChestComponent::m_imageRewardIcon)
        .Field("goRewards", &StarChestComponent::goRewards)
        .Field("m_Animator", &StarChestComponent::m_Animator)
        .Field("m_starBox", &StarChestComponent::m_starBox)
        .Field("m_imageChest", &StarChestComponent::m_imageChest)
        .Field("m_spriteOpen", &StarChestComponent::m_spriteOpen)
        .Field("light1s", &StarChestComponent::light1s)
        .Field("light2s", &StarChestComponent::light2s);
}
