#include "framework/local_day.h"

#include <chrono>
#include <cmath>

#include "framework/utils.h"

namespace Vorn {

DateTime LocalDay::Today() {
    const DateTime now = DateTime::Now();
    const auto midnight = std::chrono::floor<std::chrono::days>(now.wallClock);
    return {std::chrono::time_point_cast<DateTime::Duration>(midnight), DateTimeKind::Local};
}

int LocalDay::TodayStamp() {
    // Compared as stored, never converted back: a skipped midnight converts to an instant whose
    // local reading is not midnight, yet it is the same instant all day.
    return static_cast<int>(std::floor(Utils::ConvertToUnixTimestamp(Today().ToUniversalTime())));
}

bool LocalDay::IsNewDay(int storedStamp) {
    return storedStamp != TodayStamp();
}

}  // namespace Vorn
