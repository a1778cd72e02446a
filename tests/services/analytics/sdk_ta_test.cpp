#include "services/analytics/sdk_ta.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/native/native_registry.h"
#include "native/event_log.h"
#include "native/ta_standin.h"

namespace {

// A file that cannot be opened gives an empty list, so the size check in the test reports it.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(SdkTAOverTheDesktopStandIn, CallsAreAppendedToTheNativeEventLog) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("spider_ta_standin_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::NativeClassRegistration registration(native::TaStandIn::Make(folder, "dev-9"));
        SdkTA::Login("acc-1");
        SdkTA::Track("coin_cost", R"({"cost":5,"cost_type":"magic"})");
        SdkTA::SetSuperProperties(R"({"coin":5})");
        SdkTA::UserSetOnce(R"({"channel":"GooglePlay"})");
        EXPECT_EQ(SdkTA::GetDistinctId(), "dev-9");
        EXPECT_GE(SdkTA::GetSessionTime(), 0);
    }
    const auto lines = Lines(folder / native::EventLog::kFileName);
    // Six calls but four lines; this must hold before the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    const auto line = [&](std::size_t index) { return nlohmann::json::parse(lines[index]); };
    EXPECT_EQ(line(0), nlohmann::json::parse(
                           R"({"class":"com.velmo.sdk.TA","method":"login","args":["acc-1"]})"));
    EXPECT_EQ(line(1)["method"], "track");
    // The properties travel as one string argument, so their quotes are escaped instead of forming
    // a nested object.
    EXPECT_EQ(line(1)["args"],
              nlohmann::json::parse(R"(["coin_cost","{\"cost\":5,\"cost_type\":\"magic\"}"])"));
    EXPECT_EQ(line(2)["method"], "setSuperProperties");
    EXPECT_EQ(line(3)["method"], "userSetOnce");
    std::filesystem::remove_all(folder);
}

}  // namespace
