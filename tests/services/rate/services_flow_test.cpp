// The online services as a won round and a resumed app reach them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "native/event_log.h"
#include "services/stats/ry_sta_record.h"
#include "tests/app/win_flow_steps.h"
#include "tests/services/rate/rate_fixture.h"

namespace spider_app {
namespace {

class ServicesFlowTest : public RateTest {
protected:
    // The lines of the stand-in's event log that name `text`.
    std::vector<std::string> EventsWith(const std::string& text) const {
        std::vector<std::string> found;
        std::ifstream log(dataFolder() / native::EventLog::kFileName);
        for (std::string line; std::getline(log, line);) {
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    static void Win() { GameMgr::S()->playingTableUI->TestWinDirectly(); }
};

TEST_F(ServicesFlowTest, TheTenthWinSendsItsMilestoneAndTheThirdEndsItsFlowWithTheRatePrompt) {
    BootAllowingRate();
    DataMgr::S().player().totalWinCount(9);
    Win();
    ASSERT_TRUE(RunUntil([] { return DataMgr::S().player().totalWinCount() == 10; }, 5));
    EXPECT_EQ(EventsWith(R"("level10")").size(), 2U) << "to the social and Firebase analytics";
    EXPECT_EQ(EventsWith(R"("lvq003")").size(), 1U);
    EXPECT_TRUE(EventsWith(R"("level11")").empty());

    // The prompt comes last in the win flow, and only once.
    bool prompted = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked for before the next tap, which could close it.
            if (Dialog(UIDialogName::RateDialog) != nullptr) {
                prompted = true;
                EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 1) << "after every other";
                return true;
            }
            TapThroughWinDialogs(host());
            return false;
        },
        60))
        << LastMissedTap();
}

TEST_F(ServicesFlowTest, AResumeRecordsTheOpenDayCount) {
    BootAllowingRate();
    ASSERT_EQ(RyStaRecord::LastOpenDays(), 0);
    host().SetPaused(true);
    host().SetPaused(false);
    Step(kFrame, 2);
    EXPECT_EQ(RyStaRecord::LastOpenDays(), 1) << "the stand-in's first open day";
    EXPECT_TRUE(EventsWith(R"("day1")").empty()) << "no milestone for it";
}

}  // namespace
}  // namespace spider_app
