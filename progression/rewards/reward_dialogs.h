#pragma once

#include <utility>

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "shell/ui/ui_mgr.h"

// What the lucky-spin and flip-card dialogs do alike.
namespace RewardDialogs {

// Opens the dialog `name` and hands its component to `setup` before it starts; null when the
// dialog could not open.
template <class Dialog, class Setup>
Dialog* Open(UIDialogName name, Setup&& setup) {
    Dialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(name, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<Dialog>();
        if (opened != nullptr) {
            std::forward<Setup>(setup)(*opened);
        }
    });
    return opened;
}

// Moves the content up by 150 units on a canvas more than twice as high as wide.
void RaiseOnTallScreen(engine::RectTransform* layout);

}  // namespace RewardDialogs
