/*
 * Checks when user properties are uploaded and what a first or later login sends. Writes to the
 * Set group only mark changes; OnUpdateTime counts ticks and sends the collected changes when an
 * upload is due. Login sends the set-once group itself and leaves the other group to the next due
 * tick. Resetting DataMgr between two logins plays the part of a restart, with stored values
 * surviving it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "services/analytics/ta_data.h"
#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

class TAUserTest : public DataBlocksTest {
protected:
    TAData& ta() { return DataMgr::S().taData(); }
    void SetUp() override {
        DataBlocksTest::SetUp();
        ta();
        analytics.clear();
    }
    // Ticks until the next user-property upload; the number of ticks it took.
    int TicksToNextUpload(int limit = 400) {
        for (int tick = 1; tick <= limit; ++tick) {
            const std::size_t before = Analytics("userSet").size();
            ta().Users().Set().last_coin.Value(tick);
            ta().OnUpdateTime();
            if (Analytics("userSet").size() > before) {
                return tick;
            }
        }
        return -1;
    }
};

TEST_F(TAUserTest, UploadsFollowTheScheduleOfTicks) {
    ta().Users().Set().total_plays.Value(3);
    ta().OnUpdateTime();
    ASSERT_EQ(Analytics("userSet").size(), 1u) << "a change before the first tick goes at once";
    // Only the changed property is sent, with the session time added at the end.
    EXPECT_EQ(Analytics("userSet")[0], R"({"total_plays":3,"current_session_time":12.0})");
    // The waits grow from 120 to 180 to 300 ticks and then stay at 300.
    EXPECT_EQ(TicksToNextUpload(), 120);
    EXPECT_EQ(TicksToNextUpload(), 180);
    EXPECT_EQ(TicksToNextUpload(), 300);
    EXPECT_EQ(TicksToNextUpload(), 300);
}

TEST_F(TAUserTest, ANewDayUploadsOnItsOwnTickAndRestartsTheSchedule) {
    // Uses up the immediate first upload without a call, since nothing has changed yet.
    ta().OnUpdateTime();
    EXPECT_EQ(TicksToNextUpload(), 120);
    for (int tick = 0; tick < 50; ++tick) {
        ta().OnUpdateTime();
    }
    ta().Users().Set().last_coin.Value(1);
    ta().OnNewDay();
    ta().OnUpdateTime();
    // Without the new day this upload would be due 180 ticks after the previous one, and only 51
    // have passed.
    EXPECT_EQ(Analytics("userSet").size(), 2u);
    // 120 instead of 180 shows that the schedule began again.
    EXPECT_EQ(TicksToNextUpload(), 120);
}

TEST_F(TAUserTest, NothingChangedMeansNoCallButTheScheduleMovesOn) {
    ta().OnUpdateTime();
    for (int tick = 0; tick < 120; ++tick) {
        ta().OnUpdateTime();
    }
    EXPECT_TRUE(analytics.empty());
    // The upload due at tick 120 had nothing to send but still counted, so the next wait is 180.
    EXPECT_EQ(TicksToNextUpload(), 180);
    ASSERT_FALSE(Analytics("userSet").empty());
    // The property was written 180 times since; only the last value goes out.
    EXPECT_EQ(Analytics("userSet").back(), R"({"last_coin":180,"current_session_time":12.0})");
    EXPECT_TRUE(Analytics("userSetOnce").empty());
}

TEST_F(TAUserTest, FirstLoginSendsTheSetOnceGroupAtOnce) {
    SetLocal(2026, 2, 3, 4, 5);
    DataMgr::S().player().coins(70);
    DataMgr::S().settings().animationSpeed(2);
    TAData::Sources().languageEnName = [] { return std::string("English"); };
    TAData::Sources().countryCode = [] { return std::string("us"); };
    // Drops what the setters above recorded, so that the lists below hold the calls of Login
    // alone.
    analytics.clear();
    ta().Login();
    EXPECT_FALSE(ta().isFirstLogin());
    EXPECT_EQ(Analytics("login"), (std::vector<std::string>{"adid-11770091500"}));
    EXPECT_EQ(Analytics("userSetOnce"),
              (std::vector<std::string>{
                  R"({"account_id":"adid-11770091500","channel":"GooglePlay",)"
                  R"("register_time":"2026-02-03 04:05:00","ab_version":"1.0.0",)"
                  R"("install_version":"1.0.0","first_game_start_time":"2026-02-03 04:05:00"})"}));
    EXPECT_TRUE(Analytics("userSet").empty()) << "the set group waits for the schedule";
    EXPECT_EQ(Analytics("setSuperProperties"),
              (std::vector<std::string>{
                  R"({"current_bg_inuse":1})", R"({"current_bg_own":2})", R"({"current_bg_id":0})",
                  R"({"current_facecard_own":1})", R"({"current_faceback_inuse":1})",
                  R"({"current_faceback_own":2})", R"({"current_effect_inuse":1})",
                  R"({"current_effect_own":1})", R"({"coin":0})"}));
    ta().OnUpdateTime();
    // The first tick is due at once and sends the whole group; the country code "us" arrives in
    // upper case.
    EXPECT_EQ(Analytics("userSet"),
              (std::vector<std::string>{
                  R"({"device_id":"device-1","country_code":"US","fb_login":false,)"
                  R"("current_level":1,"current_stage":0,"total_plays":0,"language":"English",)"
                  R"("anime_speed":2,"auto_hint":true,"right_hand_mode":true,"total_treasure":0,)"
                  R"("last_login_time":"2026-02-03 04:05:00","last_coin":70,)"
                  R"("current_session_time":12.0})"}));
    TAData::Sources() = {};
}

TEST_F(TAUserTest, LaterLoginsOnlyMarkTheCountryAndTheTime) {
    ta().Login();
    // Sends the first login's properties before the reset, so that the upload checked below
    // belongs to the second login.
    ta().OnUpdateTime();
    DataMgr::S().Reset();
    analytics.clear();
    TAData::Sources().countryCode = [] { return std::string("de"); };
    ta().Login();
    EXPECT_TRUE(Analytics("userSetOnce").empty());
    EXPECT_TRUE(Analytics("login").empty()) << "the account id is stored";
    ta().OnUpdateTime();
    ASSERT_EQ(Analytics("userSet").size(), 1u);
    // rfind from position 0 tests for a prefix. It ends before the time, as this test sets no
    // clock, and shows that device_id is not sent again.
    EXPECT_EQ(Analytics("userSet")[0].rfind(R"({"country_code":"DE","last_login_time":)", 0), 0u);
    TAData::Sources() = {};
}

TEST_F(TAUserTest, ALaterLoginRetriesAMissingAccountId) {
    adid = std::string();
    ta().Login();
    DataMgr::S().Reset();
    analytics.clear();
    adid = std::string("adid-2");
    ta().Login();
    EXPECT_EQ(Analytics("login").size(), 1u);
    ta().OnUpdateTime();
    ASSERT_EQ(Analytics("userSet").size(), 1u);
    // With no account id stored by the first login, the second upload starts with device_id again,
    // unlike the later login above.
    EXPECT_EQ(Analytics("userSet")[0].rfind(R"({"device_id":"device-1","country_code":)", 0), 0u);
}

}  // namespace
