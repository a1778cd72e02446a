/*
 * Puts a tap-catching blocker over the screen through the UI manager's counted global controls.
 * Show opens it and stores the callback, the button passes taps to OnClick, and Hide drops the
 * callback before it gives back one opening.
 */
#include "shell/ui/control_block.h"

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "shell/ui/ui_mgr.h"

ControlBlock* ControlBlock::Find(engine::GameObject* blocker) {
    return blocker != nullptr ? blocker->GetComponentInChildren<ControlBlock>(true) : nullptr;
}

void ControlBlock::Show(ClickCallback clickCallback) {
    engine::GameObject* blocker = UIMgr::S().OpenGlobalControl(UIGlobalControlName::ControlBlock);
    if (ControlBlock* block = Find(blocker)) {
        block->m_clickedCallback = std::move(clickCallback);
    }
}

void ControlBlock::Hide() {
    UIMgr& ui = UIMgr::S();
    if (ControlBlock* block = Find(ui.GetOpenedGlobalControl(UIGlobalControlName::ControlBlock))) {
        // Cleared even when other openings remain; the blocker then stays up and its taps do
        // nothing.
        block->m_clickedCallback = nullptr;
    }
    ui.CloseGlobalControl(UIGlobalControlName::ControlBlock, false);
}

void ControlBlock::Start() {
    if (auto* button = GetComponent<engine::Button>()) {
        // Added once. Show swaps only the stored callback, so reopening adds no second listener.
        button->onClick().AddListener(this, &ControlBlock::OnClick);
    }
}

void ControlBlock::OnClick() {
    if (m_clickedCallback) {
        // A copy: the callback may show or hide the blocker.
        const ClickCallback callback = m_clickedCallback;
        callback();
    }
}

void ControlBlock::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Method("OnClick", &ControlBlock::OnClick);
}
