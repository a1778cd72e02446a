/*
 * Opens a small menu, shows the buttons that fit the round and runs the chosen action after
 * closing. Show copies the round's kind and the three callbacks into the component as it opens,
 * and Start relies on the kind being there. The choice handlers all work alike: copy the callback,
 * close, run the copy.
 */
#include "shell/home/pause_dialog.h"

#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "shell/ui/ui_mgr.h"

namespace {

// A caller may pass an empty callback; that choice then only closes the menu.
void Run(const PauseDialog::Action& action) {
    if (action) {
        action();
    }
}

}  // namespace

void PauseDialog::Show(bool isRandom, Action newDealCallback, Action restartCallback,
                       Action giveUpCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // Captures by value, so the hook carries its own copies of the callbacks.
    UIMgr::S().OpenUIDialog(UIDialogName::PauseDialog, [=](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<PauseDialog>()) {
            dialog->m_isRandom = isRandom;
            dialog->m_newDealCallback = newDealCallback;
            dialog->m_restartCallback = restartCallback;
            dialog->m_giveupCallback = giveUpCallback;
        }
    });
}

void PauseDialog::Start() {
    // Until the first win the player gets neither a new deal nor the way home: a random deal with
    // 0 wins shows just restart and close. With a win, a deal that isn't random still hides the
    // new deal.
    const bool hasWin = DataMgr::S().player().totalWinCount() > 0;
    const auto bind = [this](engine::Button* button, bool shown, void (PauseDialog::*handler)()) {
        if (button != nullptr) {
            // Hidden buttons are bound too, so showing one later needs no further setup.
            button->gameObject()->SetActive(shown);
            button->onClick().AddListener(this, handler);
        }
    };
    bind(m_buttonNewGame.get(), m_isRandom && hasWin, &PauseDialog::OnClickNewGame);
    bind(m_buttonRestart.get(), true, &PauseDialog::OnClickRestart);
    bind(m_buttonHomePage.get(), hasWin, &PauseDialog::OnClickHome);
    bind(m_buttonClose.get(), true, &PauseDialog::Close);
}

// Each choice closes first: the action may replace the page that holds this dialog.
void PauseDialog::OnClickNewGame() {
    // Copied out first, since closing may destroy the dialog and its member with it. Run is a free
    // function and needs no dialog.
    Action action = m_newDealCallback;
    Close();
    Run(action);
}

void PauseDialog::OnClickRestart() {
    Action action = m_restartCallback;
    Close();
    Run(action);
}

void PauseDialog::OnClickHome() {
    Action action = m_giveupCallback;
    Close();
    Run(action);
}

// Plays the tap for the choices as well, so their handlers add no sound of their own.
void PauseDialog::Close() {
    SFXMgr::S().Basic(BasicSound::Tap);
    UIMgr::S().CloseUIDialog(UIDialogName::PauseDialog);
}

void PauseDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_buttonNewGame", &PauseDialog::m_buttonNewGame)
        .Field("m_buttonRestart", &PauseDialog::m_buttonRestart)
        .Field("m_buttonHomePage", &PauseDialog::m_buttonHomePage)
        .Field("m_buttonClose", &PauseDialog::m_buttonClose)
        .Method("OnClickNewGame", &PauseDialog::OnClickNewGame)
        .Method("OnClickRestart", &PauseDialog::OnClickRestart)
        .Method("OnClickHome", &PauseDialog::OnClickHome)
        .Method("Close", &PauseDialog::Close);
}
