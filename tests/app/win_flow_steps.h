#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "progression/challenge/level_up_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/dialogs/result_reward_dialog.h"
#include "shell/ui/ui_mgr.h"
#include "tests/framework/finger.h"

namespace spider_app {

// What lay on top of the last button TapWhenShown found shown but could not reach (empty when
// the last one was reached); a flow that never gets on names it.
inline std::string& LastMissedTap() {
    static std::string missed;
    return missed;
}

// Taps `button` as a player would, through the pointer at the centre of its drawn rectangle:
// only while it shows, takes taps, input is not blocked and nothing else lies on top there.
// The tap's frames run here (a UI system is made for them when none runs).
inline bool TapWhenShown(engine::TestHost& host, engine::Button* button) {
    if (button == nullptr || !button->isActiveAndEnabled() || !button->IsInteractable() ||
        UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) != 0) {
        return false;
    }
    std::optional<engine::UiSystem> own;
    RunningUi(host.engine(), own);
    const std::string missed = host.TapObject(*button->gameObject());
    LastMissedTap() = missed;
    if (!missed.empty()) {
        return false;
    }
    // The lift and its click come with the next frame.
    host.Step();
    return true;
}

template <class Dialog>
Dialog* OpenDialog(UIDialogName name) {
    engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(name);
    return open != nullptr ? open->GetComponent<Dialog>() : nullptr;
}

// Taps the way on out of another feature's dialog of the win flow: its first button that shows,
// takes taps and is named as a way on. True when it tapped.
inline bool TapOnwards(engine::TestHost& host, UIDialogName name) {
    engine::GameObject* dialog = UIMgr::S().GetOpenedUIDialogByName(name);
    if (dialog == nullptr) {
        return false;
    }
    for (engine::Button* button : dialog->GetComponentsInChildren<engine::Button>()) {
        const std::string& part = button->gameObject()->name();
        if (part == "Close" || part == "Done" || part == "Claim" || part == "Continue") {
            if (TapWhenShown(host, button)) {
                return true;
            }
        }
    }
    return false;
}

// The way on out of the task engine's win dialogs, one tap at most (a dialog the tap's frames
// open waits for the next call); call it every frame. True when it tapped.
inline bool TapOnwardsToTheResult(engine::TestHost& host) {
    for (const UIDialogName other :
         {UIDialogName::WinRewardDialog, UIDialogName::DailyGoalDialog,
          UIDialogName::DailyGoalRewardDialog, UIDialogName::StarChest, UIDialogName::RateDialog}) {
        if (TapOnwards(host, other)) {
            return true;
        }
    }
    return false;
}

// One step of a player leaving the win flow's dialogs the plain way, one tap at most: the
// level-up's tap, the task engine's win dialogs, the result's Done and the reward offer's close.
// Call it every frame while the flow runs.
inline void TapThroughWinDialogs(engine::TestHost& host) {
    if (TapOnwardsToTheResult(host)) {
        return;
    }
    if (auto* levelUp = OpenDialog<LevelUpDialog>(UIDialogName::LevelUpDialog)) {
        if (TapWhenShown(host, levelUp->m_buttonDone.get())) {
            return;
        }
    }
    if (auto* result = OpenDialog<ResultDialog>(UIDialogName::ResultDialog)) {
        if (TapWhenShown(host, result->m_buttonDone.get())) {
            return;
        }
    }
    if (auto* reward = OpenDialog<ResultRewardDialog>(UIDialogName::ResultRewardDialog)) {
        TapWhenShown(host, reward->m_buttonClose.get());
    }
}

}  // namespace spider_app
