#pragma once

#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/adapt/screen_fit.h"
#include "services/cloud/task_backup.h"

// The cloud save dialog (dialog 9): a log-in button before the social log-in is active, an
// upload and a download button after it. It fetches the cloud copy as soon as the player is
// logged in, so that the confirm dialog can show both sides at once.
class FBRecoverSelectDialog final : public engine::Component {
public:
    engine::Ref<engine::Button> m_buttonFBLogin;
    engine::Ref<engine::Button> m_buttonUpload;
    engine::Ref<engine::Button> m_buttonDownload;
    engine::Ref<engine::Button> m_buttonClose;

    static void Show();

    void OnClickLogin();
    void OnClickUpload();
    void OnClickDownload();
    void OnClickClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Upload (0) and download (1) wait for the running or a new fetch.
    void WaitForData(int clickIndex);
    void Prefetch();
    void GoToUpload();
    void GoToDownload();
    void ShowLoggedIn(bool loggedIn);

    bool m_dataIsReady = false;
    bool m_dataIsValid = false;
    bool m_isDownloading = false;
    bool m_isForceDownload = false;
    int m_forceClickIndex = 0;
};

// Shows the cloud copy beside the local data (coins and level) and asks to confirm the upload
// or the download (dialog 19). A confirmed download replaces the local data.
class FBRecoverConfirmDialog final : public engine::Component {
public:
    using CloseCallback = std::function<void(bool bConfirm)>;

    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textCloudCoins;
    engine::Ref<engine::Text> m_textCloudRank;
    engine::Ref<engine::Text> m_textLocalCoins;
    engine::Ref<engine::Text> m_textLocalRank;
    engine::Ref<engine::Text> m_textDescription;
    engine::Ref<engine::Button> m_buttonConfirm;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<DialogAdapt> m_dialogAdapt;
    engine::Ref<engine::VerticalLayoutGroup> m_vLayout;

    static void Show(bool bUpload, CloseCallback closeCallback);

    void OnClickConfirm();
    void OnClickClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Confirmed(bool confirm);
    engine::Routine RelayoutAtEndOfFrame();

    TaskBackup::DataSummary m_cloudData;
    TaskBackup::DataSummary m_localData;
    bool m_bUpload = false;
    CloseCallback m_closeCallback;
};
