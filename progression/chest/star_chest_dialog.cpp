/*
 * Leads the player through an opened chest, from the flying box to the claim. Show stores the
 * start point and callback, Start creates the box from a template, and Run times the rewards, the
 * sound and the claim button. ShowBox translates the task's rewards into the titles and pictures
 * the box displays. OnClaim passes the slots and pictures to StarChestClaimingDialog, and
 * CloseSoon then closes this dialog and calls back. m_claimed marks the point after which nothing
 * may be claimed again.
 */
#include "progression/chest/star_chest_dialog.h"

#include <utility>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/ui_tweens.h"
#include "progression/chest/star_chest_claiming_dialog.h"
#include "progression/chest/task_star_chest.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kMaskAlpha = 0.8F;
constexpr float kMaskSeconds = 0.2F;
constexpr float kSoundDelay = 1.F;
constexpr float kCloseDelay = 0.1F;

}  // namespace

StarChestDialog* StarChestDialog::Show(engine::Vector3 startPos,
                                       std::function<void()> closeCallback) {
    StarChestDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::StarChest, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<StarChestDialog>();
        // Start reads the start point, so it is stored while the dialog is being opened. Without
        // the component the callback is not taken over and will not be called.
        if (opened != nullptr) {
            opened->m_startPos = startPos;
            opened->m_closeCallback = std::move(closeCallback);
        }
    });
    return opened;
}

void StarChestDialog::Start() {
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::sart_reward));
    TAData::Event::Send(TAData::Event::function("starChest", "in"));
    if (engine::Button* claim = m_buttonClaim.get()) {
        claim->onClick().AddListener(this, &StarChestDialog::OnClaim);
        // Hidden until Run shows it, so the rewards can't be claimed before they are out.
        claim->gameObject()->SetActive(false);
    }
    const auto prefab = UIMgr::S().GetUIComponentPrefab(UIComponentName::StarChest);
    // Needs both the template and a parent to put the box under; otherwise the box stays null.
    engine::GameObject* box =
        prefab != nullptr && m_pos.get() != nullptr ? prefab->Instantiate(m_pos.get()) : nullptr;
    m_boxChest = box != nullptr ? box->GetComponent<StarChestComponent>() : nullptr;
    if (StarChestComponent* chest = m_boxChest.get()) {
        // Set before PlayAppearAnim, whose routine calls it when the box takes off, so the mask
        // darkens together with the flight.
        chest->m_showMaskAction = [this] {
            if (engine::Image* mask = m_mask.get()) {
                engine::TweenFade(mask, kMaskAlpha, kMaskSeconds);
            }
        };
        chest->PlayAppearAnim(m_startPos);
    } else {
        // The dialog goes on without a box: Run still brings up the claim button, so the player
        // can leave.
        engine::Log::Error("StarChestDialog: no chest box template");
    }
    StartCoroutine(Run());
}

void StarChestDialog::OnDestroy() {
    // Counterpart of the "in" event sent by Start.
    TAData::Event::Send(TAData::Event::function("starChest", "out"));
}

engine::Routine StarChestDialog::Run() {
    co_await engine::WaitForSeconds{kShowBoxDelay};
    ShowBox();
    co_await engine::WaitForSeconds{kSoundDelay};
    SFXMgr::S().Effect(EffectSound::OpenStarChest);
    // What is left after the two earlier waits, so the button appears kClaimDelay after the start.
    // Moving the box or the sound does not shift it as long as their waits fit into that time.
    co_await engine::WaitForSeconds{kClaimDelay - kShowBoxDelay - kSoundDelay};
    if (engine::Button* claim = m_buttonClaim.get(); claim != nullptr && !m_claimed) {
        claim->gameObject()->SetActive(true);
    }
}

void StarChestDialog::ShowBox() {
    StarChestComponent* chest = m_boxChest.get();
    const TaskStarChest* task = TaskStarChest::S();
    if (chest == nullptr || task == nullptr || !task->GetRewardInfos()) {
        return;
    }
    // Emptied first, so filling it again does not double the rewards.
    chest->rewardInfos.clear();
    for (const TaskStarChest::RewardInfo& reward : *task->GetRewardInfos()) {
        if (reward.rewardType == TaskStarChest::RewardType::ThemeItem && reward.item != nullptr) {
            CardGame::Picture picture = reward.item->itemThumbnailSprite();
            // Kept here as well as in the box, because OnClaim passes the list on to the claiming
            // dialog, which stays open longer than this one.
            m_pictures.push_back(picture);
            chest->rewardInfos.push_back({Loc::Get(reward.item->description()), picture});
        } else {
            // 500 coins become +500, and ShowUI recognises coins by that plus. A theme reward
            // without an item also ends up here.
            chest->rewardInfos.push_back({"+" + std::to_string(reward.coins), nullptr});
        }
    }
    chest->ShowUI();
}

void StarChestDialog::OnClaim() {
    // A second tap during the closing delay would hand the same slots over twice.
    if (m_claimed) {
        return;
    }
    m_claimed = true;
    SFXMgr::S().Basic(BasicSound::Tap);
    std::vector<engine::GameObject*> slots;
    if (StarChestComponent* chest = m_boxChest.get()) {
        chest->PlayDisappearAnim();
        for (const auto& slot : chest->goRewards) {
            // Empty slots are passed on too; skipping one would shift the later slots against
            // their rewards.
            slots.push_back(slot.get());
        }
    }
    if (engine::Image* mask = m_mask.get()) {
        engine::TweenFade(mask, 0.F, kMaskSeconds);
    }
    if (engine::Button* claim = m_buttonClaim.get()) {
        claim->gameObject()->SetActive(false);
    }
    // Must come before the closing below, since the slots are still children of this dialog until
    // the claiming dialog takes them over.
    StarChestClaimingDialog::Show(slots, m_pictures);
    StartCoroutine(CloseSoon());
}

engine::Routine StarChestDialog::CloseSoon() {
    co_await engine::WaitForSeconds{kCloseDelay};
    // Moved into the routine before closing, so the call does not rely on a member of a closed
    // dialog. The callback runs last, when the close has been requested.
    auto callback = std::exchange(m_closeCallback, nullptr);
    UIMgr::S().CloseUIDialog(UIDialogName::StarChest);
    if (callback) {
        callback();
    }
}

void StarChestDialog::Describe(engine::TypeBuilder& type) {
    // The base dialog's own entries come first, then the three references added here.
    BaseDialog::Describe(type);
    type.Field("m_buttonClaim", &StarChestDialog::m_buttonClaim)
        .Field("m_pos", &StarChestDialog::m_pos)
        .Field("m_mask", &StarChestDialog::m_mask);
}
