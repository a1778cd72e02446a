// The statistics wrapper's seven-day pay record. Start runs once per process, so one test walks
// through the days.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "bridge/vel_sta.h"
#include "framework/stored_prefs.h"
#include "native/scripted_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;

class PayRecordTest : public EngineTest {};

TEST_F(PayRecordTest, KeepsOneEntryPerDayForTheLastSevenDays) {
    native::ScriptedNative sta("com.quarn.velmogameshow.VelmoSta");
    // Both native methods get empty bodies because the test only looks at the recorded calls and
    // their arguments.
    sta.Define("startV2", [](const NativeText&, const NativeText&, const NativeText&,
                             const NativeText&, const NativeText&) {});
    sta.Define("onPay",
               [](float, const NativeText&, std::int32_t, std::int32_t, const NativeText&) {});
    engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    // The unreadable record has to be stored before Start, which reads it.
    store.SetString(VelSta::kPay7DKey, "not json");

    // 2026-01-01 12:00 UTC: the test host's start.
    const double dayStart = 1767225600;
    // The clock stands at noon, yet the entry is stamped 1767225600, which is midnight UTC. An
    // entry's time is therefore the start of its day, not the moment of the call.
    VelSta::Start("key", "device", "B", "", "");
    EXPECT_TRUE(VelSta::IsStarted());
    EXPECT_EQ(VelSta::abVersion(), "B");
    EXPECT_EQ(store.GetString(VelSta::kPay7DKey), R"([{"time":1767225600.0,"value":0.0}])")
        << "a broken record is ignored; today starts at 0";
    EXPECT_EQ(sta.CallsOf("startV2")[0].arguments[0], engine::NativeValue(NativeText("key")));

    VelSta::OnPay(1.5f, "gems", 1, VelSta::IapType::Dollars, "");
    VelSta::OnPay(2.0f, "gems", 1, VelSta::IapType::Dollars, "");
    VelSta::OnPay(50.0f, "coins", 1, VelSta::IapType::Coins, "");
    ASSERT_EQ(VelSta::pay7Day().size(), 1u);
    EXPECT_FLOAT_EQ(VelSta::pay7Day()[0].value, 3.5f) << "two dollar payments add up; coins not";

    for (int day = 1; day <= 7; ++day) {
        // Moves the clock to 01:00 UTC of the next day. For day 1 that is 1767225600 + 86400 +
        // 3600 = 1767315600, and the entry must still be stamped 1767312000.
        host().SetWallClock(std::chrono::sys_seconds{
            std::chrono::seconds{static_cast<long long>(dayStart) + day * 86400 + 3600}});
        VelSta::OnPay(0.0f, "none", 1, VelSta::IapType::Dollars, "");
        // The second payment of the day must go into the entry the first one made. Even a payment
        // of 0 opens an entry for its day.
        VelSta::OnPay(0.0f, "none", 1, VelSta::IapType::Dollars, "");
    }
    ASSERT_EQ(VelSta::pay7Day().size(), 7u) << "eight days keep the last seven";
    // Days 0 to 7 would make eight entries. Day 0, with its 3.5, has dropped out, so the list
    // starts at day 1.
    EXPECT_DOUBLE_EQ(VelSta::pay7Day().front().time, dayStart + 86400);
    EXPECT_DOUBLE_EQ(VelSta::pay7Day().back().time, dayStart + 7 * 86400);
    // Reads the preference back, so the trimming is proved for the stored text as well as for the
    // list in memory.
    const std::optional<JsonHelper::Json> stored =
        engine::json::Parse(store.GetString(VelSta::kPay7DKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 7u);
    // Three payments on the first day and two on each of seven days make 3 + 14 = 17. The coin
    // payment counts here although the record leaves it out.
    EXPECT_EQ(sta.CallsOf("onPay").size(), 17u) << "every payment still reaches the native side";
}

}  // namespace
