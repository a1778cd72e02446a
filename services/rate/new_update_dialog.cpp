/*
 * Opens the update prompt and fills it with the caller's bonus, force flag and callbacks. Show
 * stores these values on the new dialog, Start reads them to set up the buttons and texts, and the
 * button handlers call back to whoever opened it. The values must therefore be in place before
 * Start runs.
 */
#include "services/rate/new_update_dialog.h"

#include <string>
#include <utility>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/log.h"
#include "shell/ui/ui_mgr.h"

NewUpdateDialog* NewUpdateDialog::Show(int bonusNum, bool forceUpdate,
                                       std::function<void()> updateCallback,
                                       std::function<void()> closeCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    NewUpdateDialog* opened = nullptr;
    // The lambda captures Show's locals by reference, so it has to run before OpenUIDialog
    // returns. The result stays null if it is not run or the instance lacks this component.
    UIMgr::S().OpenUIDialog(UIDialogName::NewUpdateDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<NewUpdateDialog>();
        if (opened != nullptr) {
            opened->m_bonusNum = bonusNum;
            opened->m_forceUpdate = forceUpdate;
            opened->m_updateCallback = std::move(updateCallback);
            opened->m_closeCallback = std::move(closeCallback);
        }
    });
    return opened;
}

void NewUpdateDialog::Start() {
    if (engine::Button* update = m_updateButton.get()) {
        update->onClick().AddListener(this, &NewUpdateDialog::OnUpdate);
    }
    if (engine::Button* close = m_closeButton.get()) {
        close->onClick().AddListener(this, &NewUpdateDialog::OnClose);
        // A forced update hides the close button, which leaves the player without the path through
        // OnClose.
        close->gameObject()->SetActive(!m_forceUpdate);
    }
    const std::string bonus = std::to_string(m_bonusNum);
    if (engine::Text* value = m_rewardValueText.get()) {
        // A bonus of 200 gives "#coin# <color=#E74551>+200</color>".
        value->SetText("#coin# <color=#E74551>+" + bonus + "</color>");
    }
    if (engine::Text* description = m_rewardDescriptionText.get()) {
        // The 200 here is part of the localization key; the number handed to Format is m_bonusNum.
        description->SetText(Vorn::Log::Format(Loc::Get("Update now and you will get 200 coins"),
                                               {"<color=#ff0000>" + bonus + "</color>"}));
    }
}

void NewUpdateDialog::OnUpdate() {
    if (m_updateCallback) {
        m_updateCallback();
    }
}

void NewUpdateDialog::OnClose() {
    // The callback runs while the dialog is still open, and either callback may be empty.
    if (m_closeCallback) {
        m_closeCallback();
    }
    UIMgr::S().CloseUIDialog(UIDialogName::NewUpdateDialog);
}

void NewUpdateDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    // Only the widget references and handlers are registered by name. The bonus, the force flag
    // and the callbacks are not, and come from Show.
    type.Field("m_bonusPreviewImage", &NewUpdateDialog::m_bonusPreviewImage)
        .Field("m_rewardValueText", &NewUpdateDialog::m_rewardValueText)
        .Field("m_rewardDescriptionText", &NewUpdateDialog::m_rewardDescriptionText)
        .Field("m_updateButton", &NewUpdateDialog::m_updateButton)
        .Field("m_closeButton", &NewUpdateDialog::m_closeButton)
        .Method("OnUpdate", &NewUpdateDialog::OnUpdate)
        .Method("OnClose", &NewUpdateDialog::OnClose);
}
