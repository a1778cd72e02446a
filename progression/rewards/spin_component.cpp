/*
 * Fills one wheel segment with its prize and turns on the ring that marks the winner. SetReward
 * stores the index and amount even when the image or text is not set, so the numbers hold without
 * the visuals. PlayRewardAni has no counterpart here that hides the ring.
 */
#include "progression/rewards/spin_component.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

void SpinComponent::SetReward(engine::Sprite* sprite, int amount, int segmentIndex) {
    index = segmentIndex;
    coinNum = amount;
    if (engine::Image* coin = m_imageCoin.get()) {
        coin->SetSprite(sprite);
    }
    if (engine::Text* text = m_textCoinNum.get()) {
        text->SetText(std::to_string(amount));
    }
}

void SpinComponent::PlayRewardAni() {
    if (engine::GameObject* ring = m_roundRed.get()) {
        ring->SetActive(true);
    }
}

void SpinComponent::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_roundRed", &SpinComponent::m_roundRed)
        .Field("m_imageCoin", &SpinComponent::m_imageCoin)
        .Field("m_textCoinNum", &SpinComponent::m_textCoinNum)
        .Field("index", &SpinComponent::index)
        .Field("coinNum", &SpinComponent::coinNum);
}
