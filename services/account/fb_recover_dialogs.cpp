/*
 * Drives the cloud save by hand: log in, then upload the local save or restore the cloud one, each
 * after a confirm dialog. The select dialog fetches the cloud data once the player is logged in; a
 * tap that comes before it is ready is remembered and carried out when the download succeeds. The
 * confirm dialog does the upload or restore through TaskBackup and reports a bool to its callback,
 * on which the select dialog closes. The callbacks given to TaskBackup may come after a dialog is
 * destroyed, so they hold Refs.
 */
#include "services/account/fb_recover_dialogs.h"

#include <string>
#include <utility>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/widgets/ui_parts.h"
#include "shell/startup/loading_indicator.h"
#include "shell/ui/common_alert_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace {

void Warn(const char* key) {
    CommonAlertDialog::ShowWarning(Loc::Get(key), nullptr);
}

using Vorn::SetShown;

void SetNumber(const engine::Ref<engine::Text>& text, const char* marker, int value) {
    if (engine::Text* t = text.get()) {
        t->SetText(std::string(marker) + std::to_string(value));
    }
}

}  // namespace

// ---- cloud save dialog ----

void FBRecoverSelectDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::FBRecoverSelectDialog);
}

void FBRecoverSelectDialog::Start() {
    const TaskBackup* task = TaskBackup::S();
    // Without a TaskBackup the dialog shows its logged-out state, in which the upload and download
    // buttons are hidden.
    const bool loggedIn = task != nullptr && task->GetFBIsLogin();
    ShowLoggedIn(loggedIn);
    // Pairs each button with its handler so that one loop does the null check and the wiring; a
    // new button needs a row here.
    const std::pair<engine::Ref<engine::Button>*, void (FBRecoverSelectDialog::*)()> handlers[] = {
        {&m_buttonFBLogin, &FBRecoverSelectDialog::OnClickLogin},
        {&m_buttonUpload, &FBRecoverSelectDialog::OnClickUpload},
        {&m_buttonDownload, &FBRecoverSelectDialog::OnClickDownload},
        {&m_buttonClose, &FBRecoverSelectDialog::OnClickClose}};
    for (const auto& [button, handler] : handlers) {
        if (engine::Button* b = button->get()) {
            b->onClick().AddListener(this, handler);
        }
    }
    if (loggedIn) {
        Prefetch();
    }
}

void FBRecoverSelectDialog::OnDestroy() {
    // Cancels a login or download that may still be pending, since this dialog can no longer use
    // the result.
    if (TaskBackup* task = TaskBackup::S()) {
        task->CancelFBLogin();
        task->CancelFBDownload();
    }
}

void FBRecoverSelectDialog::ShowLoggedIn(bool loggedIn) {
    SetShown(m_buttonFBLogin, !loggedIn);
    SetShown(m_buttonUpload, loggedIn);
    SetShown(m_buttonDownload, loggedIn);
}

void FBRecoverSelectDialog::OnClickLogin() {
    TaskBackup* task = TaskBackup::S();
    if (task == nullptr) {
        return;
    }
    engine::Ref<FBRecoverSelectDialog> self(this);
    task->FbLogin([self](bool succeed) {
        FBRecoverSelectDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        if (!succeed) {
            Warn("FBLoginError");
            return;
        }
        dialog->ShowLoggedIn(true);
        dialog->Prefetch();
    });
}

void FBRecoverSelectDialog::OnClickUpload() {
    // Upload waits for the cloud data as well, because the confirm dialog shows the cloud figures
    // beside the local ones.
    if (!m_isDownloading && m_dataIsReady) {
        GoToUpload();
    } else {
        WaitForData(0);
    }
}

void FBRecoverSelectDialog::OnClickDownload() {
    if (!m_isDownloading && m_dataIsReady) {
        GoToDownload();
    } else {
        WaitForData(1);
    }
}

void FBRecoverSelectDialog::WaitForData(int clickIndex) {
    // 0 stands for upload and 1 for download; the callback in Prefetch reads it when the data
    // arrives.
    m_forceClickIndex = clickIndex;
    m_isForceDownload = true;
    LoadingIndicator::Show(Loc::Get("Loading"));
    // A download already under way isn't started twice: its callback finds m_isForceDownload set
    // and carries on with the remembered tap.
    if (!m_isDownloading) {
        Prefetch();
    }
}

void FBRecoverSelectDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverSelectDialog);
}

void FBRecoverSelectDialog::Prefetch() {
    TaskBackup* task = TaskBackup::S();
    if (task == nullptr) {
        return;
    }
    // Set before the call: if FBDownload called back before returning, setting the flag afterwards
    // would undo the callback's false, and later taps would wait for a download that is over.
    m_isDownloading = true;
    engine::Ref<FBRecoverSelectDialog> self(this);
    task->FBDownload([self](bool succeed) {
        FBRecoverSelectDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        dialog->m_isDownloading = false;
        LoadingIndicator::Dismiss();
        if (!succeed) {
            dialog->m_dataIsReady = dialog->m_dataIsValid = false;
            // A failed prefetch that the player didn't ask for stays silent; the warning is for
            // one who tapped and is waiting.
            if (dialog->m_isForceDownload) {
                Warn("FBGetCloudDataError");
            }
            return;
        }
        dialog->m_dataIsReady = true;
        const TaskBackup* backup = TaskBackup::S();
        // Ready means that the download succeeded, valid that it also brought a save. An account
        // without a save is ready but not valid: upload goes on, while GoToDownload warns and
        // stops.
        dialog->m_dataIsValid = backup != nullptr && backup->GetFBCloudData().has_value();
        if (dialog->m_isForceDownload) {
            if (dialog->m_forceClickIndex == 1) {
                dialog->GoToDownload();
            } else {
                dialog->GoToUpload();
            }
        }
    });
}

void FBRecoverSelectDialog::GoToUpload() {
    FBRecoverConfirmDialog::Show(true, [](bool confirm) {
        if (confirm) {
            UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverSelectDialog);
        }
    });
}

void FBRecoverSelectDialog::GoToDownload() {
    if (!m_dataIsValid) {
        Warn("FBCloudDataIsNull");
        return;
    }
    FBRecoverConfirmDialog::Show(false, [](bool confirm) {
        // False comes from closing the confirm dialog or from a restore that found no save; the
        // select dialog then stays open.
        if (!confirm) {
            return;
        }
        if (TaskBackup* task = TaskBackup::S()) {
            task->CancelFBDownload();
        }
        UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverSelectDialog);
        // The game starts again from its start-up flow on the restored data.
        engine::SceneManager::LoadScene("loading");
    });
}

void FBRecoverSelectDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_buttonFBLogin", &FBRecoverSelectDialog::m_buttonFBLogin)
        .Field("m_buttonUpload", &FBRecoverSelectDialog::m_buttonUpload)
        .Field("m_buttonDownload", &FBRecoverSelectDialog::m_buttonDownload)
        .Field("m_buttonClose", &FBRecoverSelectDialog::m_buttonClose);
}

// ---- confirm dialog ----

void FBRecoverConfirmDialog::Show(bool bUpload, CloseCallback closeCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // The setup lambda captures Show's parameters by reference, so it has to run within this call.
    // It must also run before Start, which picks the title and the hint from m_bUpload.
    UIMgr::S().OpenUIDialog(
        UIDialogName::FBRecoverConfirmDialog, [&](engine::GameObject* instance) {
            if (auto* dialog = instance->GetComponent<FBRecoverConfirmDialog>()) {
                dialog->m_bUpload = bUpload;
                dialog->m_closeCallback = std::move(closeCallback);
            }
        });
}

void FBRecoverConfirmDialog::Start() {
    if (const TaskBackup* task = TaskBackup::S()) {
        // If the cloud holds no save, as before a first upload, the cloud side shows a default
        // summary.
        m_cloudData = task->GetFBCloudData().value_or(TaskBackup::DataSummary{});
        m_localData = task->GetLocalData();
    }
    if (engine::Text* title = m_textTitle.get()) {
        title->SetText(Loc::Get(m_bUpload ? "Upload to Cloud" : "Download from Cloud"));
    }
    if (engine::Text* description = m_textDescription.get()) {
        description->SetText(Loc::Get(m_bUpload ? "FBUploadConfirmHint" : "FBDownloadConfirmHint"));
    }
    SetNumber(m_textCloudCoins, "#coin# ", m_cloudData.coins);
    SetNumber(m_textCloudRank, "#level# ", m_cloudData.rank);
    SetNumber(m_textLocalCoins, "#coin# ", m_localData.coins);
    SetNumber(m_textLocalRank, "#level# ", m_localData.rank);
    if (engine::Button* confirm = m_buttonConfirm.get()) {
        confirm->onClick().AddListener(this, &FBRecoverConfirmDialog::OnClickConfirm);
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &FBRecoverConfirmDialog::OnClickClose);
    }
    if (DialogAdapt* adapt = m_dialogAdapt.get()) {
        engine::Ref<FBRecoverConfirmDialog> self(this);
        // The hook belongs to another object, so it holds a Ref, and OnDestroy clears it; an adapt
        // event after the dialog is gone then does nothing.
        adapt->onDialogAdapt = [self] {
            if (FBRecoverConfirmDialog* dialog = self.get()) {
                dialog->StartCoroutine(dialog->RelayoutAtEndOfFrame());
            }
        };
    }
}

void FBRecoverConfirmDialog::OnDestroy() {
    if (DialogAdapt* adapt = m_dialogAdapt.get()) {
        adapt->onDialogAdapt = nullptr;
    }
}

// Runs the layout group by hand at the end of the frame: first the input of both axes, then the
// placement of both, so that the placement works on fresh sizes.
engine::Routine FBRecoverConfirmDialog::RelayoutAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (engine::VerticalLayoutGroup* layout = m_vLayout.get()) {
        for (int axis = 0; axis < 2; ++axis) {
            layout->CalculateLayoutInput(axis);
        }
        for (int axis = 0; axis < 2; ++axis) {
            layout->SetLayout(axis);
        }
    }
}

void FBRecoverConfirmDialog::OnClickConfirm() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TaskBackup* task = TaskBackup::S();
    if (task == nullptr) {
        return;
    }
    if (!m_bUpload) {
        // Restoring gives its result at once. The confirm dialog closes either way, and
        // `recovered` tells the select dialog whether to close and load the "loading" scene or to
        // stay open.
        const bool recovered = task->FBRecover();
        UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverConfirmDialog);
        if (!recovered) {
            Warn("FBCloudDataIsNull");
        }
        Confirmed(recovered);
        return;
    }
    LoadingIndicator::Show(Loc::Get("Uploading"));
    engine::Ref<FBRecoverConfirmDialog> self(this);
    task->FBUpload([self](bool succeed) {
        // Comes before the checks, so the indicator also goes away on failure or when the dialog
        // no longer exists.
        LoadingIndicator::Dismiss();
        FBRecoverConfirmDialog* dialog = self.get();
        // On failure the dialog stays open and keeps its callback, so the player can confirm
        // again.
        if (!succeed) {
            Warn("FBUploadDataError");
            return;
        }
        CommonAlertDialog::Show("Congratulations", Loc::Get("FBUploadDataSucceed"), "", nullptr,
                                false);
        // The success notice appears even if the dialog is gone; only the report to the select
        // dialog needs it alive.
        if (dialog != nullptr) {
            dialog->Confirmed(true);
        }
        if (TaskBackup* backup = TaskBackup::S()) {
            backup->CancelFBUpload();
        }
        SFXMgr::S().Basic(BasicSound::CloseDialog);
        UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverConfirmDialog);
    });
}

void FBRecoverConfirmDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverConfirmDialog);
    Confirmed(false);
}

void FBRecoverConfirmDialog::Confirmed(bool confirm) {
    // Empties the member before the call, so a confirm followed by a close reports only once.
    if (CloseCallback callback = std::exchange(m_closeCallback, nullptr)) {
        callback(confirm);
    }
}

void FBRecoverConfirmDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_textTitle", &FBRecoverConfirmDialog::m_textTitle)
        .Field("m_textCloudCoins", &FBRecoverConfirmDialog::m_textCloudCoins)
        .Field("m_textCloudRank", &FBRecoverConfirmDialog::m_textCloudRank)
        .Field("m_textLocalCoins", &FBRecoverConfirmDialog::m_textLocalCoins)
        .Field("m_textLocalRank", &FBRecoverConfirmDialog::m_textLocalRank)
        .Field("m_textDescription", &FBRecoverConfirmDialog::m_textDescription)
        .Field("m_buttonConfirm", &FBRecoverConfirmDialog::m_buttonConfirm)
        .Field("m_buttonClose", &FBRecoverConfirmDialog::m_buttonClose)
        .Field("m_dialogAdapt", &FBRecoverConfirmDialog::m_dialogAdapt)
        .Field("m_vLayout", &FBRecoverConfirmDialog::m_vLayout);
}
