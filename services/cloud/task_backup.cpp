/*
 * Runs the cloud save as a chain of events. FBUpload and FBDownload store a callback and the
 * direction, then RunStep does whichever step is due and is entered again after each successful
 * log-in or cloud sign-in, until the transfer itself can start. Listeners are added just before
 * the call they wait for and removed when it answers. A download leaves its JSON tree in
 * m_fbCloudJsonData, which GetFBCloudData summarises and FBRecover writes over the local store.
 */
#include "services/cloud/task_backup.h"

#include <utility>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/prefs/player_prefs_mgr.h"
#include "framework/json_helper.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "progression/tasks/task_registry.h"
#include "progression/tasks/tasks_mgr.h"

namespace {

// Registers the task by being constructed during static initialisation; nothing uses it by name.
const TaskRegistration<TaskBackup> kRegistration(TaskBuildPosition::Backup);

// These names are the keys of stored settings; renaming one loses sight of the values saved under
// the old name.
constexpr const char* kCachedDeviceId = "CachedDeviceId";
constexpr const char* kIsSelectedSave = "IsSelectedSave";

}  // namespace

TaskBackup::TaskBackup() {
    taskId = TaskID::Backup;
    taskName = "TaskBackup";
}

// The events hold this object's address, so listeners still waiting for an answer must go before
// it is destroyed.
TaskBackup::~TaskBackup() {
    VelFacebook::eventLogin.Remove(this, &TaskBackup::FbLoginCallback);
    VelCloud::eventAuth.Remove(this, &TaskBackup::FBCloudAuthCallback);
    VelCloud::eventPushData.Remove(this, &TaskBackup::FBCloudPushDataCallback);
    VelCloud::eventPullData.Remove(this, &TaskBackup::FBCloudPullDataCallback);
}

std::string TaskBackup::cachedDeviceId() const {
    return GetSettingString(kCachedDeviceId, "", false);
}

void TaskBackup::isSelectedSave(bool value) const {
    SetSettingBool(kIsSelectedSave, value, false, true);
}

VelFacebook::Token TaskBackup::CurrentToken() {
    return VelFacebook::IsLogin() ? VelFacebook::Token(VelFacebook::GetToken())
                                  : VelFacebook::Token();
}

bool TaskBackup::GetFBIsLogin() const {
    return VelFacebook::IsLogin() && CurrentToken().isValid();
}

void TaskBackup::FbLogin(FBCallback callback) {
    m_fbLoginCallback = std::move(callback);
    // Marks the log-in as the caller's own, so its answer goes to m_fbLoginCallback instead of
    // continuing a transfer.
    m_isInnerFbLogin = false;
    StartLogin();
}

void TaskBackup::CancelFBLogin() {
    // Only forgets the callback; a log-in already under way goes on, and its answer then finds
    // nothing to call.
    m_fbLoginCallback = nullptr;
}

void TaskBackup::FBUpload(FBCallback callback) {
    m_fbUploadCallback = std::move(callback);
    m_isUpload = true;
    RunStep();
}

void TaskBackup::CancelFBUpload() {
    m_fbUploadCallback = nullptr;
    m_fbCloudJsonData.reset();
}

void TaskBackup::FBDownload(FBCallback callback) {
    m_fbDownloadCallback = std::move(callback);
    m_isUpload = false;
    RunStep();
}

void TaskBackup::CancelFBDownload() {
    m_fbDownloadCallback = nullptr;
    m_fbCloudJsonData.reset();
}

void TaskBackup::StartLogin() {
    // Removing first keeps a single registration when a log-in is started again before the last
    // one answered; two would handle one answer twice.
    VelFacebook::eventLogin.Remove(this, &TaskBackup::FbLoginCallback);
    VelFacebook::eventLogin.Add(this, &TaskBackup::FbLoginCallback);
    VelFacebook::Login();
}

// The step of an upload or download: log in, sign the cloud in, or transfer.
void TaskBackup::RunStep() {
    // Read afresh on each entry, since a log-in may have finished in between. An upload by a
    // logged-out player enters three times: for the log-in, for the cloud sign-in and for the
    // push.
    const VelFacebook::Token token = CurrentToken();
    if (!token.isValid()) {
        m_isInnerFbLogin = true;
        StartLogin();
    } else if (VelCloud::IsAuthorized()) {
        if (m_isUpload) {
            FBCloudBackup();
        } else {
            FBCloudDownload();
        }
    } else {
        FBCloudLogin(token);
    }
}

void TaskBackup::FbLoginCallback(const VelFacebook::Token& loginToken) {
    // Removed before anything is called, because a callback may start another log-in, and a later
    // removal would drop the listener that one added.
    VelFacebook::eventLogin.Remove(this, &TaskBackup::FbLoginCallback);
    if (m_isInnerFbLogin) {
        // Cleared before RunStep, which sets it again if it has to ask for another log-in.
        m_isInnerFbLogin = false;
        if (loginToken.isValid()) {
            RunStep();
        } else {
            EndTransfer(false);
        }
        return;
    }
    CallOnce(m_fbLoginCallback, loginToken.isValid());
}

void TaskBackup::FBCloudLogin(const VelFacebook::Token& loginToken) {
    VelCloud::eventAuth.Remove(this, &TaskBackup::FBCloudAuthCallback);
    VelCloud::eventAuth.Add(this, &TaskBackup::FBCloudAuthCallback);
    VelCloud::AuthFacebook(loginToken.userId, loginToken.token);
}

void TaskBackup::FBCloudAuthCallback(const VelCloud::AuthData& response) {
    VelCloud::eventAuth.Remove(this, &TaskBackup::FBCloudAuthCallback);
    if (response.IsSucceed()) {
        RunStep();
    } else {
        EndTransfer(false);
    }
}

void TaskBackup::FBCloudBackup() {
    const std::string envelope = PlayerPrefsMgr::Backup();
    // With an empty envelope nothing is pushed and the upload ends at once, reported as a success.
    if (envelope.empty()) {
        CallOnce(m_fbUploadCallback, true);
        return;
    }
    VelCloud::eventPushData.Remove(this, &TaskBackup::FBCloudPushDataCallback);
    VelCloud::eventPushData.Add(this, &TaskBackup::FBCloudPushDataCallback);
    VelCloud::PushData(envelope, true);
}

void TaskBackup::FBCloudPushDataCallback(VelCloud::CloudData& response) {
    VelCloud::eventPushData.Remove(this, &TaskBackup::FBCloudPushDataCallback);
    CallOnce(m_fbUploadCallback, response.IsSucceed());
}

void TaskBackup::FBCloudDownload() {
    VelCloud::eventPullData.Remove(this, &TaskBackup::FBCloudPullDataCallback);
    VelCloud::eventPullData.Add(this, &TaskBackup::FBCloudPullDataCallback);
    VelCloud::PullData();
}

void TaskBackup::FBCloudPullDataCallback(VelCloud::CloudData& response) {
    VelCloud::eventPullData.Remove(this, &TaskBackup::FBCloudPullDataCallback);
    // The callback reports the transfer, not the content: a download that is not JSON still yields
    // true, but the held tree is cleared and GetFBCloudData returns nothing.
    const bool succeed = response.IsSucceed();
    if (succeed) {
        const engine::Json* tree = response.Json();
        if (tree == nullptr) {
            Vorn::Log::w("TaskBackup: the downloaded backup is not JSON");
            m_fbCloudJsonData.reset();
        } else {
            m_fbCloudJsonData = *tree;
        }
    }
    CallOnce(m_fbDownloadCallback, succeed);
}

// Used for failures of the log-in and sign-in steps, where only m_isUpload tells which callback is
// waiting. The push and pull handlers know theirs.
void TaskBackup::EndTransfer(bool succeed) {
    CallOnce(m_isUpload ? m_fbUploadCallback : m_fbDownloadCallback, succeed);
}

// Empties the slot before calling, so the callback can start a new run that stores its own
// callback there; clearing afterwards would wipe it. A cancelled, empty callback is skipped.
void TaskBackup::CallOnce(FBCallback& callback, bool succeed) {
    if (FBCallback pending = std::exchange(callback, nullptr)) {
        pending(succeed);
    }
}

std::optional<TaskBackup::DataSummary> TaskBackup::GetFBCloudData() const {
    // An empty object dumps as two characters, the braces, so a size of 2 or less means there is
    // nothing to restore.
    if (!m_fbCloudJsonData.has_value() || !m_fbCloudJsonData->is_object() ||
        m_fbCloudJsonData->dump().size() <= 2) {
        return std::nullopt;
    }
    // What a recovery would really store, not the envelope's raw numbers.
    const std::optional<engine::Json> restored = PlayerPrefsMgr::ReadBackup(*m_fbCloudJsonData);
    if (!restored) {
        return std::nullopt;
    }
    const engine::Json& snapshot = *restored;
    DataSummary summary;
    if (!DataMgr::S().player().ParseBackedupData(&snapshot, summary.coins, summary.rank)) {
        return std::nullopt;
    }
    const std::string version =
        JsonHelper::GetString(snapshot, TasksMgr::GetPublicSettingRealKey("LastVersion"), "");
    // A backup without a version, or from a newer app than the running one, is refused; an equal
    // version passes.
    if (version.empty() || Utils::ConvertVersionStringToNumber(version) >
                               Utils::ConvertVersionStringToNumber(TorJni::GetAppVersion())) {
        return std::nullopt;
    }
    return summary;
}

TaskBackup::DataSummary TaskBackup::GetLocalData() const {
    const Player& player = DataMgr::S().player();
    // The order follows the struct: rank, then coins. Both are int, so swapping them would still
    // compile.
    return DataSummary{player.level(), player.coins()};
}

bool TaskBackup::FBRecover() {
    // Only an envelope that was read whole and summarises replaces the store.
    if (!GetFBCloudData().has_value()) {
        Vorn::Log::w("TaskBackup: the held backup is not usable; the local data stays");
        return false;
    }
    TasksMgr::S().OnStop();
    if (!PlayerPrefsMgr::Recover(*m_fbCloudJsonData)) {
        return false;
    }
    // Set after the recovery, which replaces the whole store and could overwrite a flag written
    // earlier.
    isSelectedSave(true);
    return true;
}
