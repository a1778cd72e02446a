/*
 * Reveals one or two coin chests, then a claim button, and pays their sum. Start keeps its own
 * copy of the pending reward and either runs ChestRoutine or closes the dialog. The routine adds
 * up m_totalCoins chest by chest, and OnClaim later reuses that total for the coin effect. Both
 * ways out, a refused reward and a claim, go through Close.
 */
#include "progression/signin/retain_bonus_chest_dialog.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "shell/ui/ui_mgr.h"

// The label is written once, so coinNum has to be set before this runs; 50 coins give "#coin#+50".
void RetainBonusChestBehaviour::Start() {
    if (engine::Text* text = m_textPicReward.get()) {
        text->SetText("#coin#+" + std::to_string(coinNum));
    }
}

void RetainBonusChestBehaviour::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_textPicReward", &RetainBonusChestBehaviour::m_textPicReward);
}

// Both lists need exactly one entry per chest, because ChestRoutine indexes its two containers by
// the position in rewardDetailNums. A DoubleChest with two types but one amount is refused.
bool RetainBonusChestDialog::IsValid(const RyReward& reward) {
    const std::size_t types = reward.rewardDetailTypes.size();
    const std::size_t nums = reward.rewardDetailNums.size();
    switch (reward.rewardId) {
        case RyReward::RewardType::DoubleChest:
            return types == 2 && nums == 2;
        case RyReward::RewardType::OneChest:
            return types == 1 && nums == 1;
        default:
            return false;
    }
}

void RetainBonusChestDialog::Start() {
    if (engine::Text* hint = m_hintText.get()) {
        // Alpha 0 here and scale 0 below are the starting points of the tweens in ChestRoutine.
        hint->SetColor({1, 1, 1, 0});
        hint->gameObject()->SetActive(false);
    }
    if (engine::Button* claim = m_claimButton.get()) {
        claim->transform()->SetLocalScale({0, 0, 1});
        claim->gameObject()->SetActive(false);
        claim->onClick().AddListener(this, &RetainBonusChestDialog::OnClaim);
    }
    const RyRewardMgr* rewards = RyRewardMgr::Instance();
    m_reward = rewards != nullptr ? rewards->reward() : RyReward{};
    if (IsValid(m_reward)) {
        StartCoroutine(ChestRoutine());
    } else {
        Close();
    }
}

engine::Routine RetainBonusChestDialog::ChestRoutine() {
    co_await engine::NextFrame{};
    const bool one = m_reward.rewardId == RyReward::RewardType::OneChest;
    const engine::Ref<engine::GameObject> containers[] = {
        one ? m_oneChestContainer : m_twoChest1stContainer, m_twoChest2ndContainer};
    const auto prefab = PrefabLibrary::S().Get(kChestTemplate);
    for (std::size_t i = 0; i < m_reward.rewardDetailNums.size(); ++i) {
        engine::GameObject* container = containers[i].get();
        const int coins = m_reward.rewardDetailNums[i];
        if (prefab != nullptr && container != nullptr) {
            engine::GameObject* chest = prefab->Instantiate(container->transform());
            if (auto* behaviour = chest->GetComponent<RetainBonusChestBehaviour>()) {
                behaviour->coinNum = coins;
            }
        }
        // Counted even if the prefab or container is absent, so the payout does not depend on what
        // could be drawn; chests of 30 and 50 make 80.
        m_totalCoins += coins;
    }
    co_await engine::WaitForSeconds{2};
    if (engine::Text* hint = m_hintText.get()) {
        hint->gameObject()->SetActive(true);
        engine::TweenColor(hint, engine::Color::white(), 0.3f).SetDelay(0.4f);
    }
    if (engine::Button* claim = m_claimButton.get()) {
        claim->gameObject()->SetActive(true);
        engine::TweenScale(claim->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    // No suspension point lies between activating the button and this booking, so the balance is
    // raised in the same step that makes the claim possible.
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + m_totalCoins);
}

void RetainBonusChestDialog::OnClaim() {
    if (engine::Button* claim = m_claimButton.get()) {
        // Stops a second tap from claiming again while the dialog closes.
        claim->SetInteractable(false);
    }
    if (RyRewardMgr* rewards = RyRewardMgr::Instance()) {
        rewards->GetReward(m_reward.rewardId);
    }
    UIMgr::S().AddCoins(m_totalCoins, engine::Vector3{}, nullptr, true);
    Close();
}

void RetainBonusChestDialog::Close() {
    // The callback moves to a local first, so it no longer depends on the dialog's member once the
    // dialog is closed, and a repeated Close finds none to run.
    CloseCallback callback = std::move(closeCallback);
    closeCallback = nullptr;
    UIMgr::S().CloseUIDialog(UIDialogName::RetainChestDialog);
    if (callback) {
        callback();
    }
}

void RetainBonusChestDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_hintText", &RetainBonusChestDialog::m_hintText)
        .Field("m_claimButton", &RetainBonusChestDialog::m_claimButton)
        .Field("m_oneChestContainer", &RetainBonusChestDialog::m_oneChestContainer)
        .Field("m_twoChest1stContainer", &RetainBonusChestDialog::m_twoChest1stContainer)
        .Field("m_twoChest2ndContainer", &RetainBonusChestDialog::m_twoChest2ndContainer);
}
