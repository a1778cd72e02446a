/*
 * Asks whether to quit and holds the round in play meanwhile. Show pauses the round while the
 * manager opens the dialog; cancelling closes the dialog and then resumes the round, while exiting
 * goes straight to the application's quit call.
 */
#include "shell/ui/exit_ask_dialog.h"

#include "data/sound/sfx_mgr.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

CardGame::Spider::Round* PlayingRound() {
    // Null without a game manager, in which case pausing and resuming are left out.
    GameMgr* mgr = GameMgr::S();
    return mgr != nullptr ? mgr->playingRound() : nullptr;
}

}  // namespace

ExitAskDialog* ExitAskDialog::Show() {
    engine::GameObject* instance =
        UIMgr::S().OpenUIDialog(UIDialogName::ExitAskDialog, [](engine::GameObject*) {
            // Also runs when the question is already open, since the manager calls the lambda then
            // too.
            if (CardGame::Spider::Round* round = PlayingRound()) {
                round->Pause();
            }
        });
    return instance != nullptr ? instance->GetComponent<ExitAskDialog>() : nullptr;
}

void ExitAskDialog::Start() {
    if (engine::Button* cancel = m_buttonCancel.get()) {
        cancel->onClick().AddListener(this, &ExitAskDialog::OnClickCancel);
    }
    if (engine::Button* exit = m_buttonExit.get()) {
        exit->onClick().AddListener(this, &ExitAskDialog::OnClickExit);
    }
}

void ExitAskDialog::OnClickCancel() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] {
        UIMgr::S().CloseUIDialog(UIDialogName::ExitAskDialog);
        // Looked up again and not kept from Show, so a round that was replaced meanwhile is not
        // reached through an old pointer.
        if (CardGame::Spider::Round* round = PlayingRound()) {
            round->Resume();
        }
    });
}

void ExitAskDialog::OnClickExit() {
    SFXMgr::S().Basic(BasicSound::Tap);
    engine::Application::Quit();
}

void ExitAskDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonExit", &ExitAskDialog::m_buttonExit)
        .Field("m_buttonCancel", &ExitAskDialog::m_buttonCancel)
        .Method("OnClickCancel", &ExitAskDialog::OnClickCancel)
        .Method("OnClickExit", &ExitAskDialog::OnClickExit);
}
