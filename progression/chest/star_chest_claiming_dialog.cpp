/*
 * Plays the end of a chest: the reward slots move into this dialog and their contents fly off.
 * Show fills the dialog and starts one ClaimSlot routine per slot plus CloseLater, and these run
 * side by side on their own timers. Slot index and reward index must agree, since each routine
 * looks up its reward in TaskStarChest by the slot's position in m_rewards. CloseLater does not
 * wait for the slots, so their animation has to fit into kCloseDelay.
 */
#include "progression/chest/star_chest_claiming_dialog.h"

#include <cstddef>
#include <utility>

#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/event_system.h"
#include "progression/chest/task_star_chest.h"
#include "services/analytics/ta_events.h"
#include "shell/home/home_buttons.h"
#include "shell/ui/ui_mgr.h"
#include "shell/widgets/notification_bg_effect.h"

namespace {

constexpr float kItemPause = 0.15F;
constexpr float kPopSeconds = 0.117F;
constexpr float kShrinkSeconds = 0.217F;

}  // namespace

StarChestClaimingDialog* StarChestClaimingDialog::Show(
    const std::vector<engine::GameObject*>& rewards, std::vector<CardGame::Picture> pictures) {
    // Filled through the reference captured below, so the callback has to run before OpenUIDialog
    // returns. It stays null if no dialog with this component was opened.
    StarChestClaimingDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::StarChestClaimingDialog,
                            [&](engine::GameObject* instance) {
                                opened = instance->GetComponent<StarChestClaimingDialog>();
                            });
    if (opened == nullptr) {
        return nullptr;
    }
    for (engine::GameObject* slot : rewards) {
        opened->m_rewards.emplace_back(slot);
    }
    // Stored before the animation starts, so the pictures are held for its whole run.
    opened->m_pictures = std::move(pictures);
    opened->StartDoAnimation();
    return opened;
}

void StarChestClaimingDialog::StartDoAnimation() {
    for (const auto& slot : m_rewards) {
        if (engine::GameObject* moved = slot.get()) {
            // The true flag keeps the world position, so the slots don't jump. They have to leave
            // the chest dialog, which closes shortly after handing them over.
            moved->transform()->SetParent(transform(), true);
            moved->SetActive(true);
        }
    }
    for (int index = static_cast<int>(m_rewards.size()) - 1; index >= 0; --index) {
        StartCoroutine(ClaimSlot(index));
    }
    StartCoroutine(CloseLater());
}

engine::Routine StarChestClaimingDialog::ClaimSlot(int index) {
    // The remainder keeps the index inside the three delays: a fourth slot, index 3, would start
    // with delay 0 again.
    const float delay = delays[static_cast<std::size_t>(index) % delays.size()];
    co_await engine::WaitForSeconds{delay};
    const TaskStarChest* task = TaskStarChest::S();
    engine::GameObject* slot = m_rewards[static_cast<std::size_t>(index)].get();
    // Checked after the wait, since task or slot may have gone meanwhile. A slot without a reward
    // stays as it is.
    if (task == nullptr || !task->GetRewardInfos() || slot == nullptr ||
        static_cast<std::size_t>(index) >= task->GetRewardInfos()->size()) {
        co_return;
    }
    // A copy, because the tween handlers below use it after this routine has ended.
    const TaskStarChest::RewardInfo reward =
        (*task->GetRewardInfos())[static_cast<std::size_t>(index)];
    const bool coins = reward.rewardType == TaskStarChest::RewardType::Coin;
    if (coins) {
        UIMgr::S().AddCoins(reward.coins, slot->transform()->position(), nullptr, true);
        TAData::Event::coin_earn earned;
        earned.earn = reward.coins;
        earned.gain_type = "starchest";
        TAData::Event::Send(earned);
    }
    engine::Transform* shown = slot->transform();
    // Coins are already flying and their slot waits its delay a second time: in slot 1 it pops
    // after 0.117 + 0.117 = 0.234 s. An item there pops after 0.117 + 0.15 = 0.267 s and flies
    // once the slot has shrunk.
    engine::TweenScale(shown, 1.08F, kPopSeconds)
        .SetDelay(coins ? delay : kItemPause)
        .OnComplete([shown, coins, reward] {
            engine::TweenScale(shown, 0.F, kShrinkSeconds).OnComplete([shown, coins, reward] {
                if (!coins) {
                    FlyItem(shown, reward.item);
                }
            });
        });
}

void StarChestClaimingDialog::FlyItem(engine::Transform* slot, const ThemeItem* item) {
    const ButtonTheme* themes = ButtonTheme::S();
    // The item picture is the slot's second child, so a slot with fewer than two has nothing to
    // fly.
    if (themes == nullptr || slot->childCount() < 2) {
        return;
    }
    engine::Transform* picture = slot->GetChild(1);
    const bool cardBack = item != nullptr && item->itemType() == ThemeItem::ItemType::CardBack;
    NotificationBgEffect::Show(picture, !cardBack, picture->position(), themes->worldPos(), {});
}

engine::Routine StarChestClaimingDialog::CloseLater() {
    // The slowest case, coins in slot 2, has shrunk after 0.233 + 0.233 + 0.117 + 0.217 = 0.8 s,
    // well inside the 1.2 s. Longer delays or tweens need a longer wait here.
    co_await engine::WaitForSeconds{kCloseDelay};
    // Sent while this dialog still exists; closing comes second.
    Vorn::EventSystem::S().Send(UICommonMessage::StarChestClose);
    UIMgr::S().CloseUIDialog(UIDialogName::StarChestClaimingDialog);
}

void StarChestClaimingDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
