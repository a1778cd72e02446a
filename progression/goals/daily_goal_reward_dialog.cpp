/*
 * Presents the chest of one claimed goal and hands control back when the player taps done. Show
 * sets the chest level and the callback while the dialog opens; the level goes on to
 * DailyGoalsChestBehaviour, which picks pictures and the amount text. No coins are paid here: the
 * amount is only displayed, as DailyGoalDialog has booked it already.
 */
#include "progression/goals/daily_goal_reward_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/timer.h"
#include "progression/goals/task_daily_goals.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Also the block size in m_resBoxs, which holds box, open, closed and locked pictures in that
// order, one per level; a full list has 12.
constexpr int kLevels = 3;

// An index past the end keeps the current picture. Negative ones aren't tested, so callers must
// pass 0 or more, as the clamp in SetChestLevel does.
void ShowSprite(engine::Image* image, const std::vector<engine::Ref<engine::Sprite>>& sprites,
                int index) {
    if (image != nullptr && index < static_cast<int>(sprites.size())) {
        image->SetSprite(sprites[static_cast<std::size_t>(index)].get());
    }
}

}  // namespace

// Level 2 gives l = 1 and so sprites 1, 4, 7 and 10. Only the pictures are clamped: level 5 would
// use those of level 3 but still show five times `reward`.
void DailyGoalsChestBehaviour::SetChestLevel(int level) {
    chestLevel = level;
    engine::Log::Info("chestLevel = " + std::to_string(level));
    const int l = std::clamp(level - 1, 0, kLevels - 1);
    ShowSprite(m_imageBox.get(), m_resBoxs, l);
    ShowSprite(m_imageBoxOpen.get(), m_resBoxs, l + kLevels);
    ShowSprite(m_imageBoxClose.get(), m_resBoxs, l + 2 * kLevels);
    ShowSprite(m_imageBoxCloseLock.get(), m_resBoxs, l + 3 * kLevels);
    if (engine::Text* text = m_textPicReward.get()) {
        text->SetText("+" + std::to_string(reward * chestLevel));
    }
}

void DailyGoalsChestBehaviour::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageBox", &DailyGoalsChestBehaviour::m_imageBox)
        .Field("m_imageBoxOpen", &DailyGoalsChestBehaviour::m_imageBoxOpen)
        .Field("m_imageBoxClose", &DailyGoalsChestBehaviour::m_imageBoxClose)
        .Field("m_imageBoxCloseLock", &DailyGoalsChestBehaviour::m_imageBoxCloseLock)
        .Field("m_resBoxs", &DailyGoalsChestBehaviour::m_resBoxs)
        .Field("m_textPicReward", &DailyGoalsChestBehaviour::m_textPicReward);
}

DailyGoalRewardDialog* DailyGoalRewardDialog::Show(int level, std::function<void()> doneCallback) {
    DailyGoalRewardDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::DailyGoalRewardDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<DailyGoalRewardDialog>();
        if (opened != nullptr) {
            opened->SetChestLevel(level);
            opened->SetDoneCallBackData(std::move(doneCallback));
        }
    });
    // The callback was moved away only if the component was found, so here it is still intact.
    // Running it keeps the caller's claim sequence from stopping at this chest.
    if (opened == nullptr && doneCallback) {
        engine::Log::Error("DailyGoalRewardDialog: cannot open; the claim goes on");
        doneCallback();
    }
    return opened;
}

void DailyGoalRewardDialog::Start() {
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::daily_goals_reward));
    // The lambda captures nothing, so it may fire after the dialog has closed.
    Vorn::Timer::S()->Post2Scale([](int) { SFXMgr::S().Effect(EffectSound::OpenDailyGoalsChest); },
                                 0.1F);
    if (DailyGoalsChestBehaviour* box = m_goBonusBox.get()) {
        // The small start size must be set before the tween, which grows from the current scale;
        // OutBack goes slightly past 1 before settling.
        box->transform()->SetLocalScale({0.3F, 0.3F, 1});
        engine::TweenScale(box->transform(), 1.F, 0.35F).SetEase(engine::Ease::OutBack);
    }
}

void DailyGoalRewardDialog::SetChestLevel(int level) {
    chestLevel = level;
    if (DailyGoalsChestBehaviour* box = m_goBonusBox.get()) {
        // `reward` must be set first, since the chest's SetChestLevel multiplies it into its text:
        // 10 at level 2 shows "+20". The chests add up to the sum DailyGoalDialog pays only while
        // ClaimReward grows in proportion to its argument.
        box->reward = TaskDailyGoals::ClaimReward(1);
        box->SetChestLevel(level);
    }
}

void DailyGoalRewardDialog::SetDoneCallBackData(std::function<void()> doneCallback) {
    m_clickDoneCallBack = std::move(doneCallback);
    if (engine::Button* done = m_buttonDone.get()) {
        // Clears earlier listeners so that a repeated call doesn't make one tap run OnClickDone
        // twice.
        done->onClick().RemoveAllListeners();
        done->onClick().AddListener(this, &DailyGoalRewardDialog::OnClickDone);
    }
}

void DailyGoalRewardDialog::OnClickDone() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Taking the callback out of the member means a second tap finds it empty and can't advance
    // the claim sequence twice. It runs after the close request, so the next chest's dialog is not
    // asked for before this one is told to close.
    OnDialogClose([callback = std::exchange(m_clickDoneCallBack, nullptr)] {
        UIMgr::S().CloseUIDialog(UIDialogName::DailyGoalRewardDialog);
        if (callback) {
            callback();
        }
    });
}

void DailyGoalRewardDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonDone", &DailyGoalRewardDialog::m_buttonDone)
        .Field("m_goBonusBox", &DailyGoalRewardDialog::m_goBonusBox);
}
