/*
 * Gives the advert tests a manager whose surroundings are plain fields. SetUp registers the
 * fixture as delegate for player data and UI and scripts the native calls with lambdas that read
 * those fields when called, so a test can change a field in mid-test and the next decision sees
 * it. Results come back through the recorded native calls, alerts and breaks. TearDown takes the
 * delegates away again before the fixture object is destroyed.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "framework/common_ui_mgr.h"
#include "native/scripted_native.h"
#include "services/ads/ad_mgr.h"
#include "tests/framework/engine_fixture.h"

// The advert manager over the packed advert tables, with the native side scripted: what is
// cached and ready, remote settings by key, the player's wins and rounds, and a recorded UI.
class AdTest : public PackedAssetsTest, public CommonDataMgrDelegate, public CommonUIMgrDelegate {
protected:
    using NativeText = engine::NativeText;

    // One recorded ShowADBreak call. The cancel function is empty for a break that cannot be
    // tapped away, so test it before calling it.
    struct Break {
        bool show;
        float lock;
        std::function<void()> cancel;
    };

    void SetUp() override {
        // The base class sets up first, since the singletons and native scripts below are used on
        // top of its environment.
        PackedAssetsTest::SetUp();
        CommonDataMgr::S().theDelegate = this;
        CommonUIMgr::S().theDelegate = this;
        tor_.Define("getCountryCode", [this] { return NativeText(country); });
        tor_.Define("hasAdWithGrades", [this](std::int64_t grades, const NativeText& placement) {
            // An unknown placement gets an empty set from operator[] and so counts as not ready; a
            // null placement is looked up under the empty name.
            return ready[placement.value_or("")].contains(grades);
        });
        tor_.Define("cacheCount", [this](std::int64_t kind) {
            // A kind that was not filled in answers 0, because operator[] creates a zero entry.
            return static_cast<std::int32_t>(cacheByKind[kind]);
        });
        tor_.Define("cacheCountWithGrades", [this](std::int64_t kind, std::int64_t grades) {
            return static_cast<std::int32_t>(cacheByGrade[{kind, grades}]);
        });
        tor_.Define("hasAdWithPlatforms", [](const NativeText&, std::int64_t) { return true; });
        tor_.Define("showAdWithPlatforms",
                    [](const NativeText&, const NativeText&, std::int64_t) {});
        tor_.Define("showADMobInterstitialOnly", [](const NativeText&, const NativeText&) {});
        tor_.Define("showVideoOnly", [](const NativeText&) {});
        tor_.Define("enablePlacementSubs", [](const NativeText&) {});
        tor_.Define("isAdPresent", [this] { return adPresent; });
        tor_.Define("hasVelmoInterstitialOnly", [this] { return crossCached; });
        tor_.Define("showVelmoInterstitialOnly", [](const NativeText&) {});
        tor_.Define("showAD", [](bool, bool, std::int32_t, const NativeText&) {});
        iap_.Define("isIAPNoAD", [this] { return noAds; });
        // The token is built from the placement id, so a test can tell from "token-8" which
        // placement a native call belongs to.
        sta_.Define("getToken", [](const NativeText& id, std::int32_t) {
            return NativeText("token-" + id.value_or(""));
        });
        sta_.Define("onAdPresentByToken", [](const NativeText&, std::int32_t, bool) {});
        adjust_.Define("isOrganic", [this] { return organic; });
        config_.Define("getGameFunctionSettingBool", [this](const std::string& key, bool fallback) {
            const auto found = remote.find(key);
            // Only the exact text "true" counts as true; another text such as "1" gives false, not
            // the fallback.
            return found == remote.end() ? fallback : found->second == "true";
        });
        config_.Define("getGameFunctionSettingFloat",
                       [this](const std::string& key, float fallback) {
                           const auto found = remote.find(key);
                           // std::stof accepts "1e20", "inf" and "nan", which the range tests
                           // depend on, but throws on text that is not a number or does not fit a
                           // float.
                           return found == remote.end() ? fallback : std::stof(found->second);
                       });
        config_.Define("getGameFunctionSettingString",
                       [this](const std::string& key, const NativeText& fallback) {
                           const auto found = remote.find(key);
                           return found == remote.end() ? fallback : NativeText(found->second);
                       });
    }

    void TearDown() override {
        // The singletons hold plain pointers to this fixture, and gtest creates a new fixture
        // object for each test; a pointer left here would dangle.
        CommonDataMgr::S().theDelegate = nullptr;
        CommonUIMgr::S().theDelegate = nullptr;
        PackedAssetsTest::TearDown();
    }

    // An interstitial ready at every grade the tables use.
    void FillInterstitial(int cached = 1) {
        // Readiness and cached count are separate answers of the native side, so both are set.
        // With cached = 0 the placement would be ready but have nothing counted.
        ready["fullscreen_0"] = {0, 1, 2, 4};
        cacheByKind[static_cast<std::int64_t>(VelAd::AdType::Interstitial)] = cached;
    }
    void FillVideo() { ready["rewardedvideo_0"] = {0, 1, 2}; }
    // Clears the supply of videos as well as interstitials, but leaves remote settings and
    // crossCached as they are.
    void Empty() {
        ready.clear();
        cacheByKind.clear();
        cacheByGrade.clear();
    }

    std::vector<native::RecordedCall> TorCalls(const char* method) const {
        return tor_.CallsOf(method);
    }

    // CommonDataMgrDelegate
    bool GetIsOpenSound() override { return false; }
    void SetAverageFps(float) override {}
    int GetTotalPlayCount() override { return rounds; }
    int GetTotalWinCount() override { return wins; }
    int GetTodayWatchVideoCount() override { return videosToday; }
    // Writes into the same field that GetTodayWatchVideoCount reads, so the daily cap follows the
    // payments, and a test starts a new day by setting the field to 0.
    void SetTodayWatchVideoCount(int count) override { videosToday = count; }

    // CommonUIMgrDelegate
    void ShowAlert(const std::string& title, const std::string& content, const std::string&,
                   std::function<void()>, bool) override {
        // Title and content are joined with a slash so that a test can compare one string per
        // alert.
        alerts.push_back(title + "/" + content);
    }
    void ShowADBreak(bool bShow, float lockDuration, std::function<void()> cancel) override {
        breaks.push_back({bShow, lockDuration, std::move(cancel)});
    }

    std::string country = "us";
    std::map<std::string, std::set<std::int64_t>> ready;
    std::map<std::int64_t, int> cacheByKind;
    // The key is the pair of kind and grade.
    std::map<std::pair<std::int64_t, std::int64_t>, int> cacheByGrade;
    // Values are kept as text whatever their type, and the scripted getters convert them. A
    // missing key yields the caller's fallback, so erasing a key brings the table value back.
    std::map<std::string, std::string> remote;
    bool adPresent = false;
    bool crossCached = false;
    bool noAds = false;
    bool organic = true;
    int rounds = 10;
    // The player's level is one above the wins, so the default is level 11, past the opening
    // levels 3 and 5 that the tests lower the wins to get below.
    int wins = 10;
    int videosToday = 0;
    std::vector<std::string> alerts;
    std::vector<Break> breaks;

    // Each script answers for the native class named in its constructor. As members they are
    // created anew for each test, together with their recorded calls.
    native::ScriptedNative tor_{"com.pelago.velmo.template.TorJni"};
    native::ScriptedNative iap_{"com.velmo.billing.NexoIap"};
    native::ScriptedNative sta_{"com.quarn.velmogameshow.VelmoSta"};
    native::ScriptedNative adjust_{"com.nexo.velmo.NexoAdjust"};
    native::ScriptedNative config_{"com.quarn.velmogameshow.AppConfig"};
};
