#pragma once

#include <functional>
#include <optional>
#include <string>

#include "bridge/vel_cloud.h"
#include "bridge/vel_facebook.h"
#include "engine/json/json.h"
#include "progression/tasks/base_task.h"

// The cloud save: logs the player in through the social log-in, signs the cloud in with it,
// uploads the backed-up stored preferences as one envelope and downloads it again, summarises a
// downloaded envelope and, on request, replaces the local store by it. Each run ends with its
// callback called once; nothing runs on its own.
class TaskBackup : public BasicTaskCreator<TaskBackup> {
public:
    using FBCallback = std::function<void(bool bSucceed)>;

    struct DataSummary {
        int rank = 1;
        int coins = 0;
    };

    TaskBackup();
    ~TaskBackup() override;

    std::string cachedDeviceId() const;
    void isSelectedSave(bool value) const;

    // The social log-in is active and its token holds a user id and a token text.
    bool GetFBIsLogin() const;
    void FbLogin(FBCallback callback);
    void CancelFBLogin();
    void FBUpload(FBCallback callback);
    void CancelFBUpload();
    void FBDownload(FBCallback callback);
    void CancelFBDownload();

    // The coins and level of the held envelope; none when it is no usable envelope of this or
    // an older app version.
    std::optional<DataSummary> GetFBCloudData() const;
    DataSummary GetLocalData() const;
    // Replaces the whole local store by the held envelope, only when it summarises; false (and
    // nothing touched) otherwise.
    bool FBRecover();

private:
    static VelFacebook::Token CurrentToken();
    void StartLogin();
    void RunStep();
    void FbLoginCallback(const VelFacebook::Token& loginToken);
    void FBCloudLogin(const VelFacebook::Token& loginToken);
    void FBCloudAuthCallback(const VelCloud::AuthData& response);
    void FBCloudBackup();
    void FBCloudPushDataCallback(VelCloud::CloudData& response);
    void FBCloudDownload();
    void FBCloudPullDataCallback(VelCloud::CloudData& response);
    // Calls the pending callback of the running upload or download once, then forgets it.
    void EndTransfer(bool succeed);
    static void CallOnce(FBCallback& callback, bool succeed);

    bool m_isUpload = false;
    bool m_isInnerFbLogin = false;
    std::optional<engine::Json> m_fbCloudJsonData;
    FBCallback m_fbLoginCallback;
    FBCallback m_fbDownloadCallback;
    FBCallback m_fbUploadCallback;
};
