#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/time.h"
#include "engine/native/native_value.h"
#include "native/scripted_native.h"
#include "services/ab/ab_test_mgr.h"
#include "tests/data/res/bundle_fixture.h"

// A test host with a "datas/game" bundle of small tables and scripted native classes for the
// core facade, attribution, remote settings, the advert tablet question and analytics. Every
// analytics call is kept in order as (method, text arguments).
class DataBlocksTest : public BundleTest {
protected:
    using NativeText = engine::NativeText;

    // With these entries level 2 starts at 100 experience, level 3 at 300 and level 4 at 600. An
    // experience of 650 is therefore level 4, as the player tests expect.
    static constexpr const char* kLevelExp = R"([{"Exp":100},{"Exp":300},{"Exp":600}])";

    // The base set-up runs first because writing the bundle depends on it.
    void SetUp() override {
        BundleTest::SetUp();
        WriteBundle("datas/game", tables);
        // The app version 1.0.0 is what the upgrade tests compare stored versions with. The
        // country here is fixed, while the native getCountryCode below follows the country field.
        ABTestMgr::S().SetPlatform({
            .getGroup = [] { return std::string(); },
            .ackGroup = [] {},
            .appVersion = [] { return std::string("1.0.0"); },
            .appVersionCode = [] { return 14; },
            .countryCode = [] { return std::string("us"); },
        });
        torJni.Define("getDeviceId", [] { return std::string("device-1"); });
        torJni.Define("getCountryCode", [this] { return country; });
        torJni.Define("getAppVersion", [] { return std::string("1.0.0"); });
        // A test switch is on for just the key held in testSwitch, so at most one can be on at a
        // time.
        torJni.Define("isTestOn", [this](const NativeText& key) { return key == testSwitch; });
        torJni.Define("toast", [](const NativeText&) {});
        adjust.Define("adjustGetAdid", [this] { return adid; });
        adjust.Define("isOrganic", [this] { return organic; });
        // The three remote getters share one rule: a key in the matching map wins, and a missing
        // key hands back the caller's default.
        appConfig.Define("getGameFunctionSettingFloat",
                         [this](const std::string& key, float defaultValue) {
                             const auto found = remoteFloats.find(key);
                             return found == remoteFloats.end() ? defaultValue : found->second;
                         });
        appConfig.Define("getGameFunctionSettingBool",
                         [this](const std::string& key, bool defaultValue) {
                             const auto found = remoteBools.find(key);
                             return found == remoteBools.end() ? defaultValue : found->second;
                         });
        appConfig.Define("getGameFunctionSettingString", [this](const std::string& key,
                                                                const NativeText& defaultValue) {
            const auto found = remoteTexts.find(key);
            return found == remoteTexts.end() ? defaultValue : NativeText(found->second);
        });
        nexoAd.Define("deviceIsTablet", [this] { return tablet; });
        ta.Define("getDistinctId", [] { return std::string("distinct-1"); });
        ta.Define("getSessionTime", [this] { return sessionMilliseconds; });
        ta.Define("login", [this](const std::string& id) { Keep("login", id); });
        // Name and JSON are joined by one space, so a test compares an event as a single text.
        ta.Define("track", [this](const std::string& name, const std::string& json) {
            Keep("track", name + " " + json);
        });
        // The method pointer is captured by value because the loop variable ends with its pass,
        // while the literal it points to lives on.
        for (const char* method : {"setSuperProperties", "userSet", "userSetOnce", "userAdd"}) {
            ta.Define(method, [this, method](const std::string& json) { Keep(method, json); });
        }
    }

    void Keep(const std::string& method, const std::string& text) {
        analytics.emplace_back(method, text);
    }

    // The kept texts of one analytics method, in order.
    std::vector<std::string> Analytics(const std::string& method) const {
        std::vector<std::string> texts;
        for (const auto& [name, text] : analytics) {
            if (name == method) {
                texts.push_back(text);
            }
        }
        return texts;
    }

    // Runs frames of `seconds` each.
    void Step(double seconds, int frames = 1) {
        // The wanted delta is set before stepping and stays in force for later frames of the host.
        host().SetFrameDelta(seconds);
        host().Step(frames);
    }

    // The arguments are local wall-clock time, not UTC. Hours and minutes are added to that day's
    // midnight, so (2026, 3, 10, 23, 59) is one minute before 11 March.
    void SetLocal(int year, unsigned month, unsigned day, int hours, int minutes = 0) {
        using namespace std::chrono;
        host().SetLocalTime(local_days{std::chrono::year{year} / month / day} +
                            std::chrono::hours{hours} + std::chrono::minutes{minutes});
    }

    std::map<std::string, std::string> tables{{"LevelExp", kLevelExp}};
    NativeText country = std::string("us");
    NativeText adid = std::string("adid-1");
    NativeText testSwitch;
    bool organic = false;
    bool tablet = false;
    std::int64_t sessionMilliseconds = 12'345;
    std::map<std::string, float> remoteFloats;
    std::map<std::string, bool> remoteBools;
    std::map<std::string, std::string> remoteTexts;
    // Methods share one list, so the order of calls across different methods is kept as well.
    std::vector<std::pair<std::string, std::string>> analytics;

    // The scripted classes are declared after the fields their handlers read. Members are
    // destroyed in reverse order, so the handlers go before those fields do.
    native::ScriptedNative torJni{"com.pelago.velmo.template.TorJni"};
    native::ScriptedNative adjust{"com.nexo.velmo.NexoAdjust"};
    native::ScriptedNative appConfig{"com.quarn.velmogameshow.AppConfig"};
    native::ScriptedNative nexoAd{"com.nexo.velmo.NexoAd"};
    native::ScriptedNative ta{"com.velmo.sdk.TA"};
};
