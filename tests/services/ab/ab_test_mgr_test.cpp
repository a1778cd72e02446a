/*
 * Checks how the A/B test manager turns a JSON configuration and the platform's answers into one
 * stored version string. The first tests call the parser and the applicability rule directly. The
 * later ones write a configuration bundle, plug in lambdas for the native side and drive
 * GenerateABVersionByFirebase through an immediate group, a late one and a give-up. Results are
 * read back from the player preferences, the acknowledgement counter and the handler count of the
 * remote configuration event. The last test builds its own host over the shipped assets.
 */
#include "services/ab/ab_test_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/zo_nexo_messenger.h"
#include "data/prefs/player_prefs_mgr.h"
#include "tests/data/res/bundle_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;
using namespace std::chrono;

// One test for build 14 in KR and US, 2026.01.01 00:00:00 to 2026.01.31 23:59:59 (UTC-8).
constexpr const char* kConfig = R"([{
    "key": "KR1", "desc": "new table", "buildVersion": 14,
    "startTime": "2026.01.01 00:00:00", "expiredTime": "2026.01.31 23:59:59",
    "weight": 100, "index": 0,
    "boundary": {"country": ["KR", "US", 7]},
    "value": [{"name": "A", "version": "14.0.3_A", "weight": 50},
              {"name": "B", "version": "14.0.3_B", "weight": 50}]
}])";

// Takes UTC parts, while the configuration's times are UTC-8: midnight there is 08:00 here.
sys_seconds Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

class ABTestMgrTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // This noon lies inside the window of kConfig, so in the tests below the country alone
        // decides whether the test applies.
        host().SetWallClock(Utc(2026, 1, 10, 12, 0, 0));
    }

    // Installs the configuration and a fake native side; `group` is what it has assigned.
    void UseConfig(const std::string& config, std::string country = "kr") {
        WriteBundle("datas/game", {{"ABTestConfig", config}});
        // The lambdas read `group` through `this` at the moment of asking, so a test may assign it
        // after this call. The country is a parameter that dies on return and is therefore
        // captured by value.
        ABTestMgr::S().SetPlatform({
            .getGroup =
                [this] {
                    ++groupAsks;
                    return group;
                },
            .ackGroup = [this] { ++acks; },
            .appVersion = [] { return std::string("1.0.0"); },
            .appVersionCode = [] { return 14; },
            .countryCode = [country] { return country; },
        });
    }

    static std::string Stored() {
        return PlayerPrefsMgr::GetString(ABTestMgr::kStoredKey, "<none>");
    }

    // Empty stands for "nothing assigned yet"; the manager then waits for the remote configuration
    // event.
    std::string group;
    int groupAsks = 0;
    int acks = 0;
};

TEST_F(ABTestMgrTest, ReadsEveryFieldOfATest) {
    const auto configs = ABTestMgr::ParseConfigs(kConfig);
    ASSERT_EQ(configs.size(), 1u);
    const auto& test = configs[0];
    EXPECT_EQ(test.key, "KR1");
    EXPECT_EQ(test.desc, "new table");
    EXPECT_EQ(test.buildVersion, 14);
    EXPECT_EQ(test.weight, 100);
    // The 7 in the configuration's country list is not a string and is dropped without losing its
    // neighbours.
    EXPECT_THAT(test.boundary.country, ElementsAre("KR", "US"));
    ASSERT_EQ(test.value.size(), 2u);
    EXPECT_EQ(test.value[1].name, "B");
    EXPECT_EQ(test.value[1].version, "14.0.3_B");
    EXPECT_EQ(test.value[1].weight, 50);

    LogCapture log;
    // An object instead of a list, or no text, gives an empty result. A list entry that is no
    // object is skipped, while a test with nothing but a key is kept.
    EXPECT_TRUE(ABTestMgr::ParseConfigs("{}").empty());
    EXPECT_TRUE(ABTestMgr::ParseConfigs("").empty());
    EXPECT_EQ(ABTestMgr::ParseConfigs(R"([{"key": "X"}, 3])").size(), 1u);
}

TEST_F(ABTestMgrTest, ApplicabilityTable) {
    const ABTestMgr::ABConfig test = ABTestMgr::ParseConfigs(kConfig)[0];
    // Both ends of the window belong to it. The start, 2026.01.01 00:00:00 in UTC-8, is 08:00:00
    // UTC; the end, 2026.01.31 23:59:59, is 07:59:59 UTC on February 1. One second outside either
    // end must fail.
    const struct {
        const char* what;
        int build;
        const char* country;
        sys_seconds now;
        bool applies;
    } cases[] = {
        {"inside", 14, "KR", Utc(2026, 1, 10, 0, 0, 0), true},
        {"other build", 13, "KR", Utc(2026, 1, 10, 0, 0, 0), false},
        {"other country", 14, "DE", Utc(2026, 1, 10, 0, 0, 0), false},
        {"lower-case country", 14, "kr", Utc(2026, 1, 10, 0, 0, 0), false},
        {"start, UTC-8", 14, "US", Utc(2026, 1, 1, 8, 0, 0), true},
        {"before start", 14, "US", Utc(2026, 1, 1, 7, 59, 59), false},
        {"last second", 14, "US", Utc(2026, 2, 1, 7, 59, 59), true},
        {"after the end", 14, "US", Utc(2026, 2, 1, 8, 0, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ABTestMgr::IsApplicable(test, c.build, c.country, c.now), c.applies) << c.what;
    }

    LogCapture log;
    // Unreadable times are not treated alike: a bad start leaves the test open, a bad end closes
    // it. The bad end has the right pattern but names February 30, so the date itself has to be
    // checked too.
    ABTestMgr::ABConfig badStart = test;
    badStart.startTime = "2026-01-01 00:00:00";
    EXPECT_TRUE(ABTestMgr::IsApplicable(badStart, 14, "KR", Utc(2026, 1, 10, 0, 0, 0)));
    ABTestMgr::ABConfig badEnd = test;
    badEnd.expiredTime = "2026.02.30 00:00:00";
    EXPECT_FALSE(ABTestMgr::IsApplicable(badEnd, 14, "KR", Utc(2026, 1, 10, 0, 0, 0)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Time format error!"));
}

TEST_F(ABTestMgrTest, ListsTheGroupsOfApplicableTests) {
    UseConfig(kConfig);
    // The fake platform reports "kr", and IsApplicable refuses lower case, so the manager has to
    // convert the country before it compares. "Random" heads the list even when no test applies.
    EXPECT_THAT(ABTestMgr::S().GetAllABVersion(),
                ElementsAre("Random", "KR1_14.0.3_A", "KR1_14.0.3_B"));
    UseConfig(kConfig, "de");
    EXPECT_THAT(ABTestMgr::S().GetAllABVersion(), ElementsAre("Random"));
}

TEST_F(ABTestMgrTest, WithoutAnApplicableTestTheAppVersionIsStored) {
    UseConfig(kConfig, "de");
    ABTestMgr::S().GenerateABVersionByFirebase();
    EXPECT_EQ(Stored(), "1.0.0");
    // With no applicable test the native side is not even asked for a group.
    EXPECT_EQ(groupAsks, 0);
    EXPECT_TRUE(ABTestMgr::S().IsFirstLaunch());
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains(ABTestMgr::kStoredKey));
}

TEST_F(ABTestMgrTest, AnAssignedGroupIsStoredAndAcknowledged) {
    UseConfig(kConfig);
    group = "KR1_14.0.3_B";
    ABTestMgr::S().GenerateABVersionByFirebase();
    EXPECT_EQ(Stored(), "KR1_14.0.3_B");
    EXPECT_EQ(acks, 1);
    EXPECT_TRUE(ABTestMgr::S().IsVersionOn_14_0_3_B());
    // Giving up after a group has been stored must not replace it with the failure value.
    ABTestMgr::S().CancelGetGroup();
    EXPECT_EQ(Stored(), "KR1_14.0.3_B");
}

TEST_F(ABTestMgrTest, AGroupArrivingWithTheRemoteConfigurationIsStored) {
    UseConfig(kConfig);
    ABTestMgr::S().GenerateABVersionByFirebase();
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(ZoNexoMessenger::eventFirebaseRemoteConfig.Count(), 1u);

    // A failed fetch stores nothing and also removes the handler. That is why
    // GenerateABVersionByFirebase has to be called again below before a later success can be
    // heard.
    ZoNexoMessenger::eventFirebaseRemoteConfig.Raise(false);
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(ZoNexoMessenger::eventFirebaseRemoteConfig.Count(), 0u);

    ABTestMgr::S().GenerateABVersionByFirebase();
    group = "KR1_14.0.3_A";
    ZoNexoMessenger::eventFirebaseRemoteConfig.Raise(true);
    EXPECT_EQ(Stored(), "KR1_14.0.3_A");
    EXPECT_EQ(acks, 1);
}

TEST_F(ABTestMgrTest, AGroupAfterTheGiveUpIsAcknowledgedButNotStored) {
    UseConfig(kConfig);
    ABTestMgr::S().GenerateABVersionByFirebase();  // first scene
    // Two calls before any answer must still lead to a single acknowledgement when the event is
    // raised.
    ABTestMgr::S().GenerateABVersionByFirebase();  // loading scene
    ABTestMgr::S().CancelGetGroup();
    EXPECT_EQ(Stored(), "1.0.0_failedGroup");
    group = "KR1_14.0.3_B";
    // The handler outlives the give-up so that the late group can be acknowledged, but the version
    // already stored stays as it is.
    ZoNexoMessenger::eventFirebaseRemoteConfig.Raise(true);
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(Stored(), "1.0.0_failedGroup");
    EXPECT_FALSE(ABTestMgr::S().IsVersionOn_14_0_3_B());
    EXPECT_EQ(ZoNexoMessenger::eventFirebaseRemoteConfig.Count(), 0u);
}

TEST_F(ABTestMgrTest, SubscriptionsLeaveWithTheManager) {
    UseConfig(kConfig);
    ABTestMgr::S().GenerateABVersionByFirebase();
    // The event is not part of the manager and is still there after the reset, so a handler left
    // on it would outlast its owner.
    Vorn::Singletons::ResetAll();
    EXPECT_EQ(ZoNexoMessenger::eventFirebaseRemoteConfig.Count(), 0u);
}

TEST_F(ABTestMgrTest, VersionChecksAreExact) {
    UseConfig(kConfig, "de");
    // The first version set wins: the second SetABVersion below leaves the stored text alone. The
    // lower-case b also shows that names are compared with case, and one exact match in a list is
    // enough.
    ABTestMgr::S().SetABVersion("KR1_14.0.3_b");
    EXPECT_FALSE(ABTestMgr::S().IsVersionOn_14_0_3_B());
    const std::vector<std::string> names = {"x", "KR1_14.0.3_b"};
    EXPECT_TRUE(ABTestMgr::S().ABVersionIsOn(names));
    ABTestMgr::S().SetABVersion("KR1_14.0.3_B");
    EXPECT_EQ(Stored(), "KR1_14.0.3_b");
}

// The configuration the build ships.
TEST(ShippedABTestConfig, HasNoActiveTestSoTheAppVersionIsTheABVersion) {
    // This test has no fixture to clear the singletons, so it starts by dropping any manager left
    // by an earlier test.
    Vorn::Singletons::ResetAll();
    const auto folder = std::filesystem::path(::testing::TempDir()) / "spider_shipped_ab";
    std::filesystem::remove_all(folder);
    {
        engine::TestHostSettings settings;
        settings.persistentDataPath = folder.string();
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        engine::TestHost host(settings);
        // A group is on offer here, so storing 1.0.0 shows that the shipped configuration led to
        // no applicable test.
        ABTestMgr::S().SetPlatform({
            .getGroup = [] { return std::string("KR1_14.0.3_B"); },
            .ackGroup = [] {},
            .appVersion = [] { return std::string("1.0.0"); },
            .appVersionCode = [] { return 14; },
            .countryCode = [] { return std::string("KR"); },
        });
        ABTestMgr::S().GenerateABVersionByFirebase();
        EXPECT_EQ(PlayerPrefsMgr::GetString(ABTestMgr::kStoredKey), "1.0.0");
        EXPECT_TRUE(ABTestMgr::S().Configs().has_value());
        // The singletons go while the host still exists, and the folder is removed after the block
        // has destroyed the host.
        Vorn::Singletons::ResetAll();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
