#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cards/themes/theme_assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// The chest box: comes up from a start point, opens and shows its three reward slots.
class StarChestComponent final : public engine::Component {
public:
    struct RewardInfo {
        std::string title;
        CardGame::Picture sprite;
    };

    static constexpr float kFlightDelay = 1.967F;
    static constexpr float kFlightSeconds = 0.5F;

    std::vector<engine::Ref<engine::Text>> m_textRewardName;
    std::vector<engine::Ref<engine::Image>> m_imageRewardIcon;
    std::vector<engine::Ref<engine::GameObject>> goRewards;
    // The box picture's object: shown as the box appears, scaled away as it disappears.
    engine::Ref<engine::GameObject> m_Animator;
    engine::Ref<engine::Transform> m_starBox;
    // The chest picture, which shows the open chest once the rewards are out.
    engine::Ref<engine::Image> m_imageChest;
    engine::Ref<engine::Sprite> m_spriteOpen;
    std::vector<engine::Ref<engine::GameObject>> light1s;
    std::vector<engine::Ref<engine::GameObject>> light2s;
    std::vector<RewardInfo> rewardInfos;
    std::function<void()> m_showMaskAction;

    // Places the box at `startPos` (world) and, after a wait, flies it to the middle.
    void PlayAppearAnim(engine::Vector3 startPos);
    // Fills the slots from rewardInfos and opens the box.
    void ShowUI();
    void PlayDisappearAnim();

    static void Describe(engine::TypeBuilder& type);

private:
    engine::Routine Appear();
    engine::Routine ShowLights(float delay, std::vector<engine::Ref<engine::GameObject>> lights);
};
