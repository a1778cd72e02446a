#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/push/ry_reward_mgr.h"

// One coin chest of the retention reward, with its coins.
class RetainBonusChestBehaviour final : public engine::Component {
public:
    engine::Ref<engine::Text> m_textPicReward;
    int coinNum = 0;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};

// The server's retention reward of one or two coin chests: the chests appear, the coins are
// booked and the claim button flies them. No flow opens it and no pending reward is ever filled
// in this build, so opened by name it closes at once.
class RetainBonusChestDialog final : public engine::Component {
public:
    using CloseCallback = std::function<void()>;
    static constexpr const char* kChestTemplate = "RetainBonusChest";

    CloseCallback closeCallback;
    engine::Ref<engine::Text> m_hintText;
    engine::Ref<engine::Button> m_claimButton;
    engine::Ref<engine::GameObject> m_oneChestContainer;
    engine::Ref<engine::GameObject> m_twoChest1stContainer;
    engine::Ref<engine::GameObject> m_twoChest2ndContainer;

    static bool IsValid(const RyReward& reward);
    void OnClaim();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    engine::Routine ChestRoutine();
    void Close();

    RyReward m_reward;
    int m_totalCoins = 0;
};
