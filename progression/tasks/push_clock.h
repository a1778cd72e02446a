#pragma once

#include <string>

#include "framework/date_time.h"

// Local wall-clock helpers of the reminder tasks.
namespace PushClock {

// The current local reading.
Vorn::DateTime LocalNow();
// Whole Unix seconds of a reading (a local one is converted to UTC first).
double UnixSeconds(const Vorn::DateTime& date);
// The local date of `local` moved by `days`, at hour:minute:00.
Vorn::DateTime At(const Vorn::DateTime& local, int days, int hour, int minute);
// hour x 60 + minute of a local reading.
int MinuteOfDay(const Vorn::DateTime& local);
// Sunday 0 ... Saturday 6.
int DayOfWeek(const Vorn::DateTime& local);
// Real seconds from `from` to `to`, truncated.
int SecondsBetween(const Vorn::DateTime& from, const Vorn::DateTime& to);
// Schedules a reminder and records its due time.
void Schedule(int nid, const Vorn::DateTime& due, const Vorn::DateTime& now,
              const std::string& text);
// Cancels a reminder and marks its due time done.
void Cancel(int nid);
// The translated, formatted text of a localisation key.
std::string PushText(const std::string& key);

}  // namespace PushClock
