// The crash-report settings as read from the remote settings.
#include "services/appservice/ry_game_config.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "native/scripted_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

class RyGameConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Answers like a settings store: a key missing from floats_ returns the caller's fallback.
        // The map is read at call time, so a test can change a value without defining the method
        // again.
        config_.Define("getGameFunctionSettingFloat",
                       [this](const std::string& key, float fallback) {
                           const auto found = floats_.find(key);
                           return found == floats_.end() ? fallback : found->second;
                       });
    }

    native::ScriptedNative config_{"com.quarn.velmogameshow.AppConfig"};
    std::map<std::string, float> floats_;
};

TEST_F(RyGameConfigTest, RemoteNumbersAreTruncatedAndHeldToTheIntRange) {
    // Nothing is stored yet, so these are the fallbacks that the code passes in.
    EXPECT_EQ(RyGameConfig::GetCrashReportLines(), 4);
    EXPECT_EQ(RyGameConfig::GetCrashReportId(), 1000);
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Fractions are cut towards zero, so -2.5 becomes -2. Converting a float outside the int range
    // is undefined in C++, hence the held limits for 1e20 and infinity. NaN has no nearest int and
    // yields the fallbacks 4 and 1000.
    const struct {
        float remote;
        int lines, id;
    } cases[] = {
        {7.9F, 7, 7},
        {-2.5F, -2, -2},
        {1e20F, kMax, kMax},
        {-1e20F, kMin, kMin},
        {std::numeric_limits<float>::infinity(), kMax, kMax},
        {std::numeric_limits<float>::quiet_NaN(), 4, 1000},
    };
    for (const auto& c : cases) {
        floats_["CrashLines"] = c.remote;
        floats_["CrashReportId"] = c.remote;
        EXPECT_EQ(RyGameConfig::GetCrashReportLines(), c.lines) << c.remote;
        EXPECT_EQ(RyGameConfig::GetCrashReportId(), c.id) << c.remote;
    }
}

}  // namespace
