#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "progression/challenge/level_up_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/dialogs/result_reward_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace spider_app {

// Taps `button` as a player would: only while it shows, takes taps and input is not blocked.
inline bool TapWhenShown(engine::Button* button) {
    if (button == nullptr || !button->isActiveAndEnabled() || !button->IsInteractable() ||
        UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) != 0) {
        return false;
    }
    button->Press();
    return true;
}

template <class Dialog>
Dialog* OpenDialog(UIDialogName name) {
    engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(name);
    return open != nullptr ? open->GetComponent<Dialog>() : nullptr;
}

// Taps the way on out of another feature's dialog of the win flow: its first button that shows,
// takes taps and is named as a way on.
inline void TapOnwards(UIDialogName name) {
    engine::GameObject* dialog = UIMgr::S().GetOpenedUIDialogByName(name);
    if (dialog == nullptr) {
        return;
    }
    for (engine::Button* button : dialog->GetComponentsInChildren<engine::Button>()) {
        const std::string& part = button->gameObject()->name();
        if (part == "Close" || part == "Done" || part == "Claim" || part == "Continue") {
            if (TapWhenShown(button)) {
                return;
            }
        }
    }
}

// The way on out of the task engine's win dialogs; call it every frame.
inline void TapOnwardsToTheResult() {
    for (const UIDialogName other :
         {UIDialogName::WinRewardDialog, UIDialogName::DailyGoalDialog,
          UIDialogName::DailyGoalRewardDialog, UIDialogName::StarChest, UIDialogName::RateDialog}) {
        TapOnwards(other);
    }
}

// One step of a player leaving the win flow's dialogs the plain way: the level-up's tap, the
// task engine's win dialogs, the result's Done and the reward offer's close. Call it every frame
// while the flow runs.
inline void TapThroughWinDialogs() {
    TapOnwardsToTheResult();
    if (auto* levelUp = OpenDialog<LevelUpDialog>(UIDialogName::LevelUpDialog)) {
        TapWhenShown(levelUp->m_buttonDone.get());
    }
    if (auto* result = OpenDialog<ResultDialog>(UIDialogName::ResultDialog)) {
        TapWhenShown(result->m_buttonDone.get());
    }
    if (auto* reward = OpenDialog<ResultRewardDialog>(UIDialogName::ResultRewardDialog)) {
        TapWhenShown(reward->m_buttonClose.get());
    }
}

}  // namespace spider_app
