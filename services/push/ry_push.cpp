/*
 * Keeps the reminder switches and the per-id reminder records in the player prefs. Each id has a
 * status, 0 for waiting and 1 for done, and a due time stored as text. SetAwakenPushTime arms an
 * id, CancelAwakenPush closes it silently, and CheckRetain closes it with a statistics report once
 * its time has passed.
 */
#include "services/push/ry_push.h"

#include <charconv>
#include <string>

#include "bridge/tor_jni.h"
#include "data/prefs/player_prefs_mgr.h"
#include "data/res/localization_mgr.h"
#include "framework/date_time.h"
#include "framework/utils.h"
#include "progression/tasks/tasks_mgr.h"

namespace {

bool ReadSwitch(const char* key) {
    // A switch that was never stored reads as open.
    return PlayerPrefsMgr::GetInt(key, 1) == 1;
}

void WriteSwitch(const char* key, bool open) {
    PlayerPrefsMgr::SetInt(key, open ? 1 : 0, true);
    PlayerPrefsMgr::Save(false);
}

std::string StatusKey(int pushId) {
    return std::string(RyPush::kAwakenStatus) + std::to_string(pushId);
}

std::string TimeKey(int pushId) {
    return std::string(RyPush::kAwakenPushTime) + std::to_string(pushId);
}

}  // namespace

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` matches at every position, so the loop below would never end.
    if (from.empty()) {
        return text;
    }
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again: "aa" with "a" turned into "aa" gives "aaaa".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool RyPush::basePushIsOpen() const {
    return ReadSwitch(kBasePushKey);
}
void RyPush::basePushIsOpen(bool open) {
    WriteSwitch(kBasePushKey, open);
}
bool RyPush::rewardPushIsOpen() const {
    return ReadSwitch(kRewardPushKey);
}
void RyPush::rewardPushIsOpen(bool open) {
    WriteSwitch(kRewardPushKey, open);
}
bool RyPush::commonPushIsOpen() const {
    return ReadSwitch(kCommonPushKey);
}
void RyPush::commonPushIsOpen(bool open) {
    WriteSwitch(kCommonPushKey, open);
}

void RyPush::DoNotificationAuthorization() {
    TorJni::sIsPausedByApp = true;
    TorJni::DoNotificationAuthorization();
}

void RyPush::RefreshNotification() {
    TasksMgr::S().OnRefreshPush();
}

void RyPush::SetAwakenPushTime(int pushId, double pushTimeUnix) {
    // Back to waiting, so an id that was counted or cancelled before can be reported again.
    PlayerPrefsMgr::SetInt(StatusKey(pushId), 0, false);
    // The cast drops the fraction: 1000.9 is stored as "1000".
    PlayerPrefsMgr::SetString(TimeKey(pushId), std::to_string(static_cast<long long>(pushTimeUnix)),
                              false);
    PlayerPrefsMgr::Save(false);
}

void RyPush::CancelAwakenPush(int pushId) {
    PlayerPrefsMgr::SetInt(StatusKey(pushId), 1, false);
    PlayerPrefsMgr::Save(false);
}

bool RyPush::CheckRetain(int pushId, VelSta::NoticeType type, double nowUnix) {
    if (nowUnix < 1) {
        nowUnix = Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow());
    }
    if (PlayerPrefsMgr::GetInt(StatusKey(pushId), 0) != 0) {
        return false;
    }
    const std::string text = PlayerPrefsMgr::GetString(TimeKey(pushId));
    double due = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), due);
    // An id with no stored time, or with text that is not a number to its last character, counts
    // as not due. So does a now equal to the due time.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        nowUnix <= due) {
        return false;
    }
    PlayerPrefsMgr::SetInt(StatusKey(pushId), 1, false);
    // An hour or more after the due time the report carries 0 as the awake time. With due 1000, a
    // now of 4599 is passed on, while 4600 gives 0.
    const double awake = nowUnix < due + 3600 ? nowUnix : 0;
    VelSta::ClientPushAwoke(type, due, awake);
    return true;
}

bool RyPush::IsRetain(double nowstamp, double timestamp) {
    // Both ends are excluded: for a timestamp of 1000, only times between 1000 and 4600 qualify.
    return timestamp < nowstamp && nowstamp < timestamp + 3600;
}

std::string RyPush::FormatPushStr(std::string oldStr) {
    return ReplaceAll(std::move(oldStr), "#BundleName#", Loc::Get("BundleDisplayName"));
}
