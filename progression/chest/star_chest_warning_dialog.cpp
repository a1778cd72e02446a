/*
 * Shows how many stars are still needed for the chest and offers two ways out. Start computes the
 * number once, from the star chest task, and writes it into the localized hint. Play leaves for a
 * new game, while the close button and the back key just dismiss the dialog.
 */
#include "progression/chest/star_chest_warning_dialog.h"

#include <algorithm>
#include <string>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/event_system.h"
#include "progression/chest/task_star_chest.h"
#include "shell/ui/ui_mgr.h"

StarChestWarningDialog* StarChestWarningDialog::Show() {
    StarChestWarningDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::StarChestWarningDialog,
                            [&](engine::GameObject* instance) {
                                opened = instance->GetComponent<StarChestWarningDialog>();
                            });
    return opened;
}

void StarChestWarningDialog::Start() {
    const TaskStarChest* task = TaskStarChest::S();
    // Never negative, and 0 without a task: a target of 5 with 3 stars gives 2, a full chest gives
    // 0.
    const int missing = task != nullptr ? std::max(task->targetStars() - task->realStars(), 0) : 0;
    if (engine::Text* hint = m_textHint.get()) {
        // One game left reads in the singular.
        std::string text = Loc::Get(missing == 1 ? "CollectStar" : "CollectStars");
        const std::string number =
            "<color=#E98317><size=70>" + std::to_string(missing) + "</size></color>";
        // The 3 is the length of the placeholder. Only its first occurrence is replaced, and a
        // text without one is shown as it stands.
        if (const auto at = text.find("{0}"); at != std::string::npos) {
            text.replace(at, 3, number);
        }
        hint->SetText(text);
    }
    if (engine::Button* play = m_buttonPlay.get()) {
        play->onClick().AddListener(this, &StarChestWarningDialog::OnClickPlay);
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &StarChestWarningDialog::OnClickClose);
    }
}

void StarChestWarningDialog::OnClickPlay() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // The action captures nothing, so it does not depend on this dialog still existing when it
    // runs. Both dialogs are closed before the message that starts the game goes out.
    OnDialogClose([] {
        UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
        UIMgr::S().CloseUIDialog(UIDialogName::StarChestWarningDialog);
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
    });
}

void StarChestWarningDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::StarChestWarningDialog); });
}

void StarChestWarningDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_textHint", &StarChestWarningDialog::m_textHint)
        .Field("m_buttonPlay", &StarChestWarningDialog::m_buttonPlay)
        .Field("m_buttonClose", &StarChestWarningDialog::m_buttonClose);
}
