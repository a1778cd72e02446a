/*
 * Checks that LocalDay marks a day by the Unix second of its local midnight and reports a new day
 * whenever that second differs from a stored one. Tests set the host's UTC clock and zone offset,
 * take a stamp with TodayStamp, move the clock or the zone, and ask IsNewDay. The last test covers
 * zones whose clocks jump over midnight, where the day starts at 01:00 yet must keep one stamp.
 */
#include "framework/local_day.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/framework/engine_fixture.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

class LocalDayTest : public EngineTest {
protected:
    static int StampOf(sys_days day, seconds utcOffset = 0s) {
        // Local midnight in UTC is the date's midnight less the offset: 11 March at +2 h is 10
        // March 22:00 UTC.
        return static_cast<int>(duration_cast<seconds>(day.time_since_epoch() - utcOffset).count());
    }
};

TEST_F(LocalDayTest, TodayIsTheLocalMidnightAndItsStampTheUnixSecondOfIt) {
    host().SetUtcOffset(2h);
    host().SetWallClock(sys_days{2026y / 3 / 10} + 23h);  // 01:00 on the 11th, local
    EXPECT_TRUE(Vorn::LocalDay::Today().wallClock == sys_days{2026y / 3 / 11});
    EXPECT_EQ(Vorn::LocalDay::Today().kind, Vorn::DateTimeKind::Local);
    EXPECT_EQ(Vorn::LocalDay::TodayStamp(), StampOf(sys_days{2026y / 3 / 11}, 2h));
}

TEST_F(LocalDayTest, AnyMoveOffTheStoredMidnightIsANewDay) {
    const sys_days day{2026y / 3 / 10};
    host().SetUtcOffset(0s);
    host().SetWallClock(day + 12h);
    const int stamp = Vorn::LocalDay::TodayStamp();
    struct Case {
        const char* what;
        sys_seconds clock;
        seconds utcOffset;
        bool newDay;
    };
    // A zone change moves midnight even when the date stays: at +1 h the clock reads 04:00 on the
    // 10th, but midnight now lies an hour before the stored stamp.
    const Case cases[] = {
        {"later the same day", day + 23h + 59min, 0s, false},
        {"early the same day", day + 1s, 0s, false},
        {"past midnight", day + 24h, 0s, true},
        {"the clock set back a day", day - 2h, 0s, true},
        {"the same local day, another zone", day + 3h, 1h, true},
        {"a zone across the date line", day + 5h, -6h, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host().SetUtcOffset(c.utcOffset);
        host().SetWallClock(c.clock);
        EXPECT_EQ(Vorn::LocalDay::IsNewDay(stamp), c.newDay);
        EXPECT_FALSE(Vorn::LocalDay::IsNewDay(Vorn::LocalDay::TodayStamp()));
    }
    EXPECT_TRUE(Vorn::LocalDay::IsNewDay(0)) << "no day stored yet";
}

TEST_F(LocalDayTest, ADayWhoseMidnightTheClockSkipsIsOneNewDayAllDay) {
    struct Zone {
        const char* name;
        sys_days day;
        hours before, after;  // UTC offsets around the change at local midnight
    };
    const Zone zones[] = {
        {"Atlantic/Azores", sys_days{2027y / 3 / 28}, -1h, 0h},
        {"America/Havana", sys_days{2027y / 3 / 14}, -5h, -4h},
        {"America/Santiago", sys_days{2026y / 9 / 6}, -4h, -3h},
    };
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.name);
        // For Havana, midnight at -5 h is 05:00 UTC; from then on -4 h applies, so the wall clock
        // goes from 23:59 to 01:00.
        const sys_seconds change = zone.day - zone.before;  // local midnight before the change
        host().SetZoneChange(zone.before, change, zone.after);
        host().SetWallClock(change - 1min);
        const int eve = Vorn::LocalDay::TodayStamp();
        host().SetWallClock(change + 30min);  // 01:30 local
        ASSERT_TRUE(Vorn::LocalDay::IsNewDay(eve)) << "the day begins at 01:00";
        const int stamp = Vorn::LocalDay::TodayStamp();
        for (const auto local : {1h + 31min, 2h + 0min, 12h + 0min, 23h + 59min}) {
            // Ticks of that day, a second apart.
            for (int tick = 0; tick < 3; ++tick) {
                // Local time is turned into UTC with the offset after the change, which holds for
                // the rest of the day.
                host().SetWallClock(zone.day + local - zone.after + seconds(tick));
                EXPECT_FALSE(Vorn::LocalDay::IsNewDay(stamp))
                    << duration_cast<minutes>(local).count() << " min past midnight";
            }
        }
        host().SetWallClock(zone.day + days(1) - zone.after);
        EXPECT_TRUE(Vorn::LocalDay::IsNewDay(stamp)) << "the next midnight";
    }
}

}  // namespace
