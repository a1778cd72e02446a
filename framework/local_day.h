#pragma once

#include "framework/date_time.h"

namespace Vorn {

// Calendar days of the local clock. A day is stored by its stamp: the Unix second (rounded
// down) at which its local midnight falls, as one number that a change of time zone moves.
class LocalDay {
public:
    // Today's local date at midnight (a local reading, even on a day whose midnight the clock
    // skips).
    static DateTime Today();
    // The stamp of today. One number all day, also on a day without a local midnight.
    static int TodayStamp();
    // True when `storedStamp` (a TodayStamp of an earlier check; 0 when there was none) is not
    // today's: the date changed, the clock was set back or the time zone moved.
    static bool IsNewDay(int storedStamp);
};

}  // namespace Vorn
