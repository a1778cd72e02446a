/*
 * Keeps the sign-in cycle in a few settings: the last signed day, its Unix time and a
 * comma-separated list of seven multipliers. GetCurrentSignedDay compares local calendar dates to
 * find today's place in the cycle, and resets the stored state when a day was missed or the cycle
 * is complete. The launch and back-to-home checks build on it through DueToday, and ShowDialog
 * passes the result to the dialog. SetTodayIsSigned stores a sign-in and then plans the reminder,
 * which counts from a separately stored time.
 */
#include "progression/signin/task_daily_sign.h"

#include "services/ads/ad_mgr.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/res/localization_mgr.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "progression/signin/daily_sign_dialog.h"
#include "progression/tasks/task_registry.h"
#include "services/push/ry_push.h"

namespace {

constexpr const char* kDailyAwardDay = "DailyAwardDay";
constexpr const char* kDailyAwardTime = "DailyAwardTime";
constexpr const char* kMultipleList = "DailyAwardMultipleList";
constexpr const char* kIsFirst = "IsFirst";
constexpr const char* kPushHistory = "RyPush_DailyHistory";
constexpr int kDays = 7;

// Accepts only text that is a number from end to end: "12" gives 12, while "", "12a" and a value
// too large for long long give none.
std::optional<long long> ParseInteger(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Flooring to whole days makes sign-ins comparable by calendar date: 23:50 and 00:10 the next
// morning are one day apart, though only 20 minutes passed.
std::chrono::sys_days LocalDate(const Vorn::DateTime& local) {
    return std::chrono::floor<std::chrono::days>(local.wallClock);
}

std::chrono::sys_days LocalDateOfUnix(long long unixSeconds) {
    return LocalDate(
        Utils::ConvertFromUnixTimestamp(static_cast<double>(unixSeconds)).ToLocalTime());
}

long long NowUnix() {
    return static_cast<long long>(Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow()));
}

// An empty text gives no items, so callers must not assume seven entries.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        items.push_back(item);
    }
    return items;
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i ? "," : "") + items[i];
    }
    return text;
}

}  // namespace

void RegisterSignInTasks() {
    // The static's initializer runs the registration on the first call; later calls find it done.
    static const bool registered = [] {
        TaskRegistration<TaskDailySign>{TaskBuildPosition::DailySign};
        return true;
    }();
    (void)registered;
}

TaskDailySign::TaskDailySign() {
    taskId = TaskID::DailySign;
    taskName = TaskIDName(TaskID::DailySign);
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::DailySign;
    isCountDown = false;
    isAppLaunchForceToShow = true;
    isRepeat = true;
}

int TaskDailySign::GetDailyAwardDay() const {
    const int day = GetSettingInt(kDailyAwardDay, 0, false);
    // A negative stored day is repaired to 0 in the settings too, so the remainders taken from it
    // elsewhere stay within 0 to 6.
    if (day < 0) {
        SetSettingInt(kDailyAwardDay, 0, false, true);
        return 0;
    }
    return day;
}

void TaskDailySign::SetDailyAwardDay(int day) {
    SetSettingInt(kDailyAwardDay, day, false, true);
    if (day == 0) {
        ClearDailySignMultipleList();
    }
}

// Not a plain getter: an unreadable time, a missed day or a finished cycle writes day 0, which
// also clears the multipliers.
int TaskDailySign::GetCurrentSignedDay() {
    const auto signedAt = ParseInteger(GetSettingString(kDailyAwardTime, "", false));
    if (!signedAt) {
        SetDailyAwardDay(0);
        return 1;
    }
    const auto signedDate = LocalDateOfUnix(*signedAt);
    const auto today = LocalDate(Vorn::DateTime::Now());
    const int awardDay = GetDailyAwardDay();
    // A whole calendar day without a sign-in breaks the streak: signed on the 1st and asked on the
    // 3rd, the cycle starts over at day 1.
    if (today > signedDate + std::chrono::days(1)) {
        SetDailyAwardDay(0);
        return 1;
    }
    if (today == signedDate + std::chrono::days(1)) {
        // Signed yesterday as day 3, today is day 4; after day 7 the remainder is 0 and a new
        // cycle begins.
        const int next = awardDay % kDays;
        if (next == 0) {
            SetDailyAwardDay(0);
            return 1;
        }
        return next + 1;
    }
    if (today == signedDate) {
        const int current = awardDay % kDays;
        // The remainder turns day 7 into 0, so it is mapped back to 7 while that sign-in is still
        // today's.
        return awardDay >= 1 && current == 0 ? kDays : current;
    }
    return 0;
}

bool TaskDailySign::GetTodayIsSigned() const {
    const auto signedAt = ParseInteger(GetSettingString(kDailyAwardTime, "", false));
    return signedAt && LocalDateOfUnix(*signedAt) == LocalDate(Vorn::DateTime::Now());
}

std::string TaskDailySign::MultipleList() {
    std::string list = GetSettingString(kMultipleList, "", false);
    if (list.empty()) {
        ClearDailySignMultipleList();
        list = kEmptyMultipleList;
    }
    return list;
}

int TaskDailySign::GetDailyAwardMultiple(int day) {
    if (day < 1 || day > kDays) {
        Vorn::Log::e("TaskDailySign GetDailyAwardMultiple Error!");
        return 2;
    }
    const auto items = Split(MultipleList());
    // A list shorter than seven items reads as "0" for the days it lacks.
    const std::string item =
        static_cast<std::size_t>(day - 1) < items.size() ? items[day - 1] : std::string("0");
    // A past day left at "0" was signed without a multiplier and counts once. With the list
    // "5,0,0,0,0,0,0" on day 3, day 1 gives 5, day 2 gives 1 and day 3 still gives 0.
    if (day < GetCurrentSignedDay() && item == "0") {
        return 1;
    }
    return static_cast<int>(ParseInteger(item).value_or(0));
}

void TaskDailySign::SetDailyAwardMultiple(int multiple, int day) {
    // Tested before the range check, so -1 clears the list whatever day is passed.
    if (multiple == -1) {
        ClearDailySignMultipleList();
        return;
    }
    if (day < 1 || day > kDays) {
        return;
    }
    auto items = Split(MultipleList());
    // Pads or cuts the list to seven items, which keeps the index below in range; 5 for day 2
    // turns the empty list into "0,5,0,0,0,0,0".
    items.resize(kDays, "0");
    items[static_cast<std::size_t>(day - 1)] = std::to_string(multiple);
    SetSettingString(kMultipleList, Join(items), false, true);
}

void TaskDailySign::ClearDailySignMultipleList() {
    SetSettingString(kMultipleList, kEmptyMultipleList, false, true);
}

void TaskDailySign::SetTodayIsSigned(int day) {
    SetSettingInt(kDailyAwardDay, day, false, true);
    SetSettingString(kDailyAwardTime, std::to_string(NowUnix()), false, true);
    // Comes after both writes because the reminder text is built from the stored award day.
    SetDailyBonusPush(false);
}

bool TaskDailySign::VideoReady() const {
    return ADMgr::S().AskForAVideo(kVideoPlacement, false);
}

bool TaskDailySign::HasVideoFunction() const {
    // False while the free first multiplication is still open, even if a video is ready.
    return !firstVideo() && VideoReady();
}

bool TaskDailySign::firstVideo() const {
    return GetSettingBool(kIsFirst, true, false);
}

void TaskDailySign::firstVideo(bool value) {
    SetSettingBool(kIsFirst, value, false, true);
}

// An empty history is filled with the current time and stored, so later calls keep counting from
// that same moment.
std::string TaskDailySign::pushDateTime() {
    std::string value = GetSettingString(kPushHistory, "", true);
    if (value.empty()) {
        value = std::to_string(static_cast<long long>(
            Utils::ConvertToUnixTimestamp(ConvertToSafeDateTime(Vorn::DateTime::Now()))));
        pushDateTime(value);
    }
    return value;
}

void TaskDailySign::pushDateTime(const std::string& value) {
    SetSettingString(kPushHistory, value, true, false);
}

Vorn::DateTime TaskDailySign::ConvertToSafeDateTime(const Vorn::DateTime& local) {
    const auto midnight = std::chrono::floor<std::chrono::days>(local.wallClock);
    const auto minute =
        std::chrono::duration_cast<std::chrono::minutes>(local.wallClock - midnight).count();
    const auto at = [&](int hour, int min) {
        return Vorn::DateTime{midnight + std::chrono::hours(hour) + std::chrono::minutes(min),
                              Vorn::DateTimeKind::Local};
    };
    // Minute 544 is 09:04, so anything earlier than 09:05 moves up to 09:05 of the same date.
    if (minute <= 544) {
        return at(9, 5);
    }
    // Minute 1266 is 21:06, so later times move back to 21:05; a sign-in at 22:00 is reminded at
    // 21:05 the next day.
    if (minute >= 1266) {
        return at(21, 5);
    }
    return local;
}

// With history false the 24 hours start again from now; with true the stored start is kept, so
// going to the background does not postpone the reminder.
void TaskDailySign::SetDailyBonusPush(bool history) {
    if (!history) {
        pushDateTime(std::to_string(static_cast<long long>(
            Utils::ConvertToUnixTimestamp(ConvertToSafeDateTime(Vorn::DateTime::Now())))));
    }
    const std::string base = pushDateTime();
    if (!RyPush::GetSystemPushIsOpen()) {
        return;
    }
    // Cancelling comes before the two switches are tested, so a reminder planned earlier is
    // dropped when either of them is off.
    TorJni::CancelNotification(kPushId);
    RyPush::S().CancelAwakenPush(kPushId);
    if (!RyPush::S().basePushIsOpen() || !RyPush::S().rewardPushIsOpen()) {
        return;
    }
    const long long now = NowUnix();
    const long long due = ParseInteger(base).value_or(now) + 86400;
    const int seconds = static_cast<int>(due - now);
    // A due time already reached plans nothing.
    if (seconds <= 0) {
        return;
    }
    RyPush::S().SetAwakenPushTime(kPushId, static_cast<double>(due));
    const int awardDay = GetDailyAwardDay();
    // A completed week gets its own text; on other days #SignedDay# becomes the day count, such as
    // "3" after day 3.
    const char* key = awardDay >= 1 && awardDay % kDays == 0 ? "DailySignPush2" : "DailySignPush1";
    const std::string text = ReplaceAll(RyPush::FormatPushStr(Loc::Get(key)), "#SignedDay#",
                                        std::to_string(awardDay % kDays));
    TorJni::SetNotification(text, "", seconds, kPushId);
}

void TaskDailySign::CheckRetain() {
    const double now = static_cast<double>(NowUnix());
    for (int i = 0; i < kDays; ++i) {
        RyPush::S().CheckRetain(kPushId + i, VelSta::NoticeType::DailyReward, now);
    }
}

void TaskDailySign::OnStart() {
    if (GetSettingString(kMultipleList, "", false).empty()) {
        ClearDailySignMultipleList();
    }
    CheckRetain();
}

void TaskDailySign::OnNewDay() {
    m_startDateTime = Vorn::DateTime::UtcNow();
    // A day change can be noticed while the last sign-in is still on today's local date (after
    // a change of time zone); today's booked multiplier stays then.
    if (!GetTodayIsSigned()) {
        // Clears the entry of the day about to be signed. When the clock lies before the last
        // sign-in the day is 0, and the call changes nothing.
        SetDailyAwardMultiple(0, GetCurrentSignedDay());
    }
}

bool TaskDailySign::DueToday() const {
    // The cast is needed because GetCurrentSignedDay may reset the stored cycle, so even this
    // const check can write settings.
    auto& self = const_cast<TaskDailySign&>(*this);
    return CommonDataMgr::S().totalWinCount() >= 5 && self.GetCurrentSignedDay() > 0 &&
           !GetTodayIsSigned();
}

bool TaskDailySign::hasAppLaunchNotificationUI() const {
    // The first multiplication needs no video, so the dialog is due without asking for one.
    if (firstVideo()) {
        return DueToday();
    }
    return DueToday() && VideoReady();
}

bool TaskDailySign::hasBackToHomeNotificationUI() const {
    if (firstVideo()) {
        return DueToday();
    }
    if (!DueToday()) {
        return false;
    }
    if (VideoReady()) {
        return true;
    }
    // Without a video the dialog is held back until 120 seconds after the last noticed day change,
    // then shown anyway.
    return Vorn::DateTime::UtcNow().Instant() - m_startDateTime.Instant() >=
           std::chrono::seconds(120);
}

void TaskDailySign::ShowDialog(TaskProcessFinishedCallback& field,
                               TaskProcessFinishedCallback callback) {
    field = callback;
    // The dialog may outlive this task object; the callback runs once.
    auto kept = std::make_shared<TaskProcessFinishedCallback>(std::move(callback));
    // Copies of this closure share one callback through the pointer. It is emptied before it runs,
    // so a second or nested call does nothing.
    auto close = [kept] {
        if (auto finished = std::move(*kept)) {
            *kept = nullptr;
            finished();
        }
    };
    if (DailySignDialog::Show(GetCurrentSignedDay(), close) == nullptr) {
        // Without the dialog the flow would wait for ever.
        Vorn::Log::e("TaskDailySign: the sign-in dialog cannot open");
        close();
    }
}

void TaskDailySign::ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    ShowDialog(showAppLaunchNotificationUICallback, std::move(finishedCallback));
}

void TaskDailySign::ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    ShowDialog(showBackToHomeNotificationUICallback, std::move(finishedCallback));
}
