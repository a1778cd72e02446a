#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// One segment of the lucky-spin wheel: its coin picture and amount, and the red ring that marks
// it as the prize.
class SpinComponent final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_roundRed;
    engine::Ref<engine::Image> m_imageCoin;
    engine::Ref<engine::Text> m_textCoinNum;
    int index = 0;
    int coinNum = 0;

    void SetReward(engine::Sprite* sprite, int amount, int segmentIndex);
    void PlayRewardAni();

    static void Describe(engine::TypeBuilder& type);
};
