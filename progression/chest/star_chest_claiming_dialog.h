#pragma once

#include <array>
#include <vector>

#include "cards/themes/theme_assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class ThemeItem;

// Takes the chest's three reward slots over, flies the coins to the coin bar and the theme items
// to the themes button, then announces the end of the chest (StarChestClose) and closes. Not
// reached by the back key.
class StarChestClaimingDialog final : public engine::Component {
public:
    static constexpr float kCloseDelay = 1.2F;
    static constexpr std::array<float, 3> delays{0, 0.117F, 0.233F};

    std::vector<engine::Ref<engine::GameObject>> m_rewards;

    // `pictures` keeps the slots' item pictures alive while they fly.
    static StarChestClaimingDialog* Show(const std::vector<engine::GameObject*>& rewards,
                                         std::vector<CardGame::Picture> pictures);

    static void Describe(engine::TypeBuilder& type);

private:
    void StartDoAnimation();
    engine::Routine ClaimSlot(int index);
    engine::Routine CloseLater();
    // The slot's picture flies to the themes button, when both exist.
    static void FlyItem(engine::Transform* slot, const ThemeItem* item);

    std::vector<CardGame::Picture> m_pictures;
};
