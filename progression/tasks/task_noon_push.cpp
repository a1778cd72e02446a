/*
 * Plans reminders for 12:35 local time when the app goes to the background, quits or asks for a
 * refresh, and on start or return asks RyPush which of them count as retained. Each planning run
 * cancels the earlier set first, so repeated runs do not pile up. The two halves meet only in
 * stored settings: CheckRetain writes the one-time flag and the text index, and UpdatePush reads
 * them.
 */
#include "progression/tasks/task_noon_push.h"

#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "progression/tasks/push_clock.h"
#include "services/push/ry_push.h"

namespace {

constexpr const char* kNextNoonIsPushed = "NextNoonIsPushed";
constexpr const char* kSatNoonPushStrIndex = "SatNoonPushStrIndex";
constexpr int kFriday = 5;

}  // namespace

TaskNoonPush::TaskNoonPush() {
    taskId = TaskID::NoonPush;
    taskName = TaskIDName(TaskID::NoonPush);
    taskMinLevel = 1;
}

void TaskNoonPush::UpdatePush() {
    if (!RyPush::GetSystemPushIsOpen()) {
        return;
    }
    PushClock::Cancel(kNextNoonPushId);
    for (int i = 0; i < kSaturdayPushCount; ++i) {
        PushClock::Cancel(kSaturdayPushId + i);
    }
    const RyPush& push = RyPush::S();
    if (!push.basePushIsOpen() || !push.commonPushIsOpen()) {
        return;
    }
    const Vorn::DateTime now = PushClock::LocalNow();
    bool planned = false;
    const int wins = DataMgr::S().player().dailyWinCount();
    if (GetSettingInt(kNextNoonIsPushed, 0, false) != 1 && wins != 0) {
        const std::string text = ReplaceAll(PushClock::PushText("NextNoonPush"),
                                            "#YesterdayRounds#", std::to_string(wins));
        PushClock::Schedule(kNextNoonPushId, PushClock::At(now, 1, 12, 35), now, text);
        planned = true;
    }
    const int dayOfWeek = PushClock::DayOfWeek(now);
    // Days to the next Saturday, not counting today: Wednesday (3) gives 3, while Saturday (6)
    // gives 0 and becomes 7.
    int days = 6 - dayOfWeek;
    if (days == 0) {
        days = 7;
    }
    // The next-day reminder planned on a Friday already lands on Saturday at 12:35, so the
    // Saturday series starts after 8 days instead of 1.
    if (dayOfWeek == kFriday && planned) {
        days += 7;
    }
    int text = GetSettingInt(kSatNoonPushStrIndex, 0, false);
    for (int w = 0; w < kSaturdayPushCount; ++w) {
        const Vorn::DateTime due = PushClock::At(now, days + 7 * w, 12, 35);
        PushClock::Schedule(kSaturdayPushId + w, due, now,
                            PushClock::PushText("SatNoonPush" + std::to_string(text + 1)));
        text = text + 1 >= kSaturdayPushCount ? 0 : text + 1;
    }
}

void TaskNoonPush::CheckRetain() {
    const double now = PushClock::UnixSeconds(Vorn::DateTime::UtcNow());
    RyPush& push = RyPush::S();
    if (push.CheckRetain(kNextNoonPushId, VelSta::NoticeType::NextDayNoon, now)) {
        SetSettingInt(kNextNoonIsPushed, 1, false, false);
    }
    int fired = 0;
    for (int i = 0; i < kSaturdayPushCount; ++i) {
        fired +=
            push.CheckRetain(kSaturdayPushId + i, VelSta::NoticeType::SaturdayNoon, now) ? 1 : 0;
    }
    if (fired > 0) {
        // The stored index is 0 to 3 and fired is at most 4, so one subtraction is enough: 3 + 4 =
        // 7 becomes 3.
        int index = GetSettingInt(kSatNoonPushStrIndex, 0, false) + fired;
        if (index >= kSaturdayPushCount) {
            index -= kSaturdayPushCount;
        }
        SetSettingInt(kSatNoonPushStrIndex, index, false, false);
    }
}
