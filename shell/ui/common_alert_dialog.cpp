/*
 * Fills and runs the shared message box. The static show methods all end in Show, which has the UI
 * manager open the dialog or find the open one and passes it a lambda that calls Fill. Fill stores
 * the done action and connects the buttons; each button handler then takes the action out of the
 * member before it closes the dialog, so an action runs at most once.
 */
#include "shell/ui/common_alert_dialog.h"

#include <utility>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/log.h"
#include "shell/ui/ui_mgr.h"

CommonAlertDialog* CommonAlertDialog::Show(const std::string& titleText,
                                           const std::string& contentText,
                                           const std::string& doneButtonText, Action doneCallBack,
                                           bool hideClose) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    CommonAlertDialog* filled = nullptr;
    // The manager runs this lambda before it returns, for a new alert and for one already open, so
    // the captured references are still valid. The result stays null when nothing was opened or
    // the component is absent.
    UIMgr::S().OpenUIDialog(UIDialogName::CommonAlert, [&](engine::GameObject* instance) {
        filled = instance->GetComponent<CommonAlertDialog>();
        if (filled != nullptr) {
            filled->Fill(titleText, contentText, doneButtonText, std::move(doneCallBack),
                         hideClose);
        }
    });
    return filled;
}

CommonAlertDialog* CommonAlertDialog::ShowWarning(const std::string& contentText,
                                                  Action doneCallBack) {
    return Show("Notice_noad", contentText, "", std::move(doneCallBack), false);
}

CommonAlertDialog* CommonAlertDialog::ShowCoinsReward(int coins, Action doneCallBack) {
    return Show("Congratulations",
                Vorn::Log::Format(Loc::Get("CoinsRewardInfo"), {std::to_string(coins)}),
                Loc::Get("Claim"), std::move(doneCallBack), true);
}

void CommonAlertDialog::Fill(const std::string& titleText, const std::string& contentText,
                             const std::string& doneButtonText, Action doneCallBack,
                             bool hideClose) {
    m_clickDoneCallBack = std::move(doneCallBack);
    m_bHideCloseButton = hideClose;
    if (engine::Button* close = m_buttonClose.get()) {
        // Fill runs again on an open alert; without the removal each refill would add a listener
        // and one tap would run the handler several times.
        close->onClick().RemoveAllListeners();
        close->onClick().AddListener(this, &CommonAlertDialog::OnClickClose);
    }
    if (engine::Button* done = m_buttonDone.get()) {
        done->onClick().RemoveAllListeners();
        done->onClick().AddListener(this, &CommonAlertDialog::OnClickDone);
    }
    if (engine::Text* content = m_textContent.get()) {
        content->SetText(contentText);
    }
    if (engine::Text* title = m_textTitle.get()) {
        // Only the title is looked up as a key here; the content and the button text are shown as
        // they were passed.
        title->SetText(titleText.empty() ? std::string() : Loc::Get(titleText));
    }
    if (engine::Text* label = m_textButtonTitle.get();
        label != nullptr && !doneButtonText.empty()) {
        label->SetText(doneButtonText);
    }
}

void CommonAlertDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    m_clickDoneCallBack = nullptr;
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::CommonAlert); });
}

void CommonAlertDialog::OnClickDone() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Closing destroys this dialog, so the action moves into the lambda first. It runs after the
    // close, so an action that shows another alert gets a new instance and not a refill of this
    // one.
    Action done = std::move(m_clickDoneCallBack);
    m_clickDoneCallBack = nullptr;
    OnDialogClose([done = std::move(done)] {
        UIMgr::S().CloseUIDialog(UIDialogName::CommonAlert);
        if (done) {
            done();
        }
    });
}

void CommonAlertDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_textTitle", &CommonAlertDialog::m_textTitle)
        .Field("m_textContent", &CommonAlertDialog::m_textContent)
        .Field("m_buttonDone", &CommonAlertDialog::m_buttonDone)
        .Field("m_textButtonTitle", &CommonAlertDialog::m_textButtonTitle)
        .Field("m_buttonClose", &CommonAlertDialog::m_buttonClose)
        .Method("OnClickClose", &CommonAlertDialog::OnClickClose)
        .Method("OnClickDone", &CommonAlertDialog::OnClickDone);
}
