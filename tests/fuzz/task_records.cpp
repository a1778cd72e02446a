// The task records outside the data blocks. Input: a byte choosing the record, then its text:
// a day's challenge (0), a month of challenge codes (1), the daily goals' progress (2), or the
// idle reminder's four stored numbers (3).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/time.h"
#include "progression/challenge/challenge_records.h"
#include "progression/goals/task_daily_goals.h"
#include "progression/tasks/task_idle_push.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

// Refused text ends the check quietly. Accepted text is written, read and written again, and the
// two written forms are compared, because the input itself may be spelled differently.
void ReadChallenge(std::string_view text) {
    const auto challenge = ChallengeRecords::Challenge::FromJson(text);
    if (!challenge) {
        return;
    }
    const std::string written = challenge->ToJson();
    const auto again = ChallengeRecords::Challenge::FromJson(written);
    fuzz::Require(again.has_value(), "a written challenge reads back");
    fuzz::Require(again->ToJson() == written, "a written challenge reads back as itself");
    // Called just to run it on a challenge that was read back; the result does not matter.
    static_cast<void>(again->day());
}

void ReadMonthCodes(std::string_view text) {
    const ChallengeRecords::DayCodes codes = ChallengeRecords::UnpackMonthCodes(text);
    // The same codes are packed once for each possible month length.
    for (const int days : {28, 29, 30, 31}) {
        // Entries past the month's end keep their initial value, so for 28 days the last three
        // must read back as unset whatever the input held there.
        ChallengeRecords::DayCodes kept{};
        std::copy(codes.begin(), codes.begin() + days, kept.begin());
        const std::string written = ChallengeRecords::PackMonthCodes(kept, days);
        fuzz::Require(ChallengeRecords::UnpackMonthCodes(written) == kept,
                      "written month codes read back as themselves");
    }
}

// Joins the goals' records in the container's order, giving one text to compare. The comma keeps
// 12 and 3 from looking like 1 and 23.
std::string GoalRecords(const TaskDailyGoals& task) {
    std::string text;
    for (const auto& [type, goal] : task.GetAllDailyGoals()) {
        text += goal->record() + ",";
    }
    return text;
}

// Runs the task twice over one data folder. The inner block ends the first task and its start
// before the second begins, so the second can know the progress only from what was stored.
void ReadGoals(std::string_view text) {
    fuzz::RemoveDataFolder();
    std::string read;
    {
        const fuzz::Start start(fuzz::HarnessFolder());
        TaskDailyGoals task;
        // Stored before OnStart, so that the task starts up with this text in place.
        task.SetSettingString(TaskDailyGoals::kProgress, text, false, false);
        task.OnStart();
        read = GoalRecords(task);
        // The flush has to come after the records are taken and before the block ends, or the
        // second run might find nothing to read.
        task.FlushData();
    }
    const fuzz::Start again(fuzz::HarnessFolder());
    TaskDailyGoals task;
    task.OnStart();
    // The comparison is with what the first task made of the text, not with the text, which may be
    // malformed.
    fuzz::Require(GoalRecords(task) == read, "the goals' progress reads back as it was read");
}

// The idle reminder over two pauses and returns, from stored numbers of any value.
void ReadIdlePush(std::string_view bytes) {
    fuzz::RemoveDataFolder();
    int stored[4] = {};
    // Copies as many bytes as the input has, up to the size of the array. Missing bytes stay zero,
    // and copying avoids reading integers from an unaligned address.
    std::memcpy(stored, bytes.data(), std::min(bytes.size(), sizeof stored));
    fuzz::Start start(fuzz::HarnessFolder());
    TaskIdlePush task;
    const char* const keys[] = {"PauseTimes", "PauseTimeStamp", "PushAppearTime", "PushStrIndex"};
    for (int i = 0; i < 4; ++i) {
        task.SetSettingInt(keys[i], stored[i], false, false);
    }
    task.OnStart();
    for (int step = 0; step < 3; ++step) {
        // The clock is set by hand to 12, 13 and 14 o'clock of one fixed day, so a given input
        // behaves the same on each run.
        start.host().SetWallClock(std::chrono::system_clock::time_point(
                                      std::chrono::sys_days{std::chrono::year{2026} / 6 / 1}) +
                                  std::chrono::hours(12 + step));
        const int now = static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(engine::Time::Now().time_since_epoch())
                .count());
        // Read before the pause, to tell afterwards whether that pause was counted.
        const int pauses = task.GetSettingInt("PauseTimes", 0, false);
        task.OnEnterBackground();
        // Either the stamp equals the current second or the count has not moved. A count going
        // from 2 to 3 with an old stamp fails.
        fuzz::Require(task.GetSettingInt("PauseTimeStamp", 0, false) == now ||
                          task.GetSettingInt("PauseTimes", 0, false) == pauses,
                      "a counted pause stamps its time");
        task.OnEnterForeground();
        task.OnApplicationQuit();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseDataFolder("tasks");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The remainder folds any first byte onto the four records, so 6 reads goals.
    switch (data[0] % 4) {
        case 0:
            ReadChallenge(text);
            break;
        case 1:
            ReadMonthCodes(text);
            break;
        case 2:
            ReadGoals(text);
            break;
        default:
            ReadIdlePush(text);
            break;
    }
    return 0;
}
