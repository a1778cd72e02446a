// The desktop's answers for the advert, cross-promotion, cloud, social, review, share,
// statistics, attribution and remote-settings classes of the phone's plugin.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "engine/native/native_messages.h"
#include "engine/storage/data_file.h"
#include "native/desktop_native.h"

namespace native {
namespace {

using engine::NativeText;
using Json = nlohmann::json;

// Each message sent from here goes to this one receiver; only the message name and its text
// differ.
constexpr const char* kReceiver = "NexoMessenger";
constexpr const char* kRemoteSettingsFile = "remote_settings.json";
constexpr const char* kLaunchDaysFile = "native_launch_days.json";
// The cloud copy has a subfolder of its own, which WriteFileAtomically creates on the first push.
// The other two files lie directly in the data folder.
constexpr const char* kCloudFolder = "cloud";
constexpr const char* kCloudFile = "save.json";

void Send(const char* message, std::string text) {
    engine::NativeMessages::Send(kReceiver, message, std::move(text));
}

// Keeps an absent text apart from an empty one: the first becomes JSON null, the second "".
Json TextOrNull(const NativeText& text) {
    return text.has_value() ? Json(*text) : Json(nullptr);
}

// Writes beside the target and renames, so a crash never leaves half a file.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    // The result of creating the folders is not looked at, because a folder that is still missing
    // makes the stream below fail to open, and that returns false.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The temporary file shares the target's folder, so the rename stays within one file system
    // and replaces the target in one step.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block ends the stream's life before the rename, so the text is flushed and the
        // file closed by the time it gets its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// The kind of a placement name ("rewardedvideo_0" is a rewarded video, "fullscreen_0" an
// interstitial, "bbanner_0" a big banner, "banner_0" a banner).
std::string KindOfPlacement(const NativeText& placement) {
    // An absent placement is treated as an empty name, which matches no kind and so ends as an
    // interstitial.
    const std::string name = placement.value_or("");
    // None of these kinds is the start of another, so their order does not matter: "bbanner_0"
    // does not start with "banner". A kind added later must keep to this or come before the
    // shorter one.
    for (const char* kind : {"rewardedvideo", "bbanner", "banner", "native", "splash"}) {
        if (name.starts_with(kind)) {
            return kind;
        }
    }
    return "interstitial";
}

// Gives the same kind names as KindOfPlacement, so both can be put to settings_.Fills. The match
// is on the exact number: 24, the sum of 8 and 16, fits no case. Unlike an unknown placement, an
// unknown type gives an empty kind, not an interstitial.
std::string KindOfAdType(std::int64_t adType) {
    switch (adType) {
        case 1:
            return "banner";
        case 4:
            return "bbanner";
        case 8:
            return "interstitial";
        case 16:
            return "rewardedvideo";
        case 32:
            return "native";
        case 64:
            return "splash";
        default:
            return "";
    }
}

// Local calendar days as "YYYY-MM-DD".
std::string Today() {
    // Rounds down to the start of the local day, so launches at 23:59 and 00:01 fall on two
    // different days.
    const auto day = std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
    const std::chrono::year_month_day date{day};
    char text[16];
    // The zero padding matters: it makes the text order of the days their date order ("2024-09-30"
    // before "2024-10-01"), which the sorted set in LaunchDays relies on, and gives the ten
    // characters that its Read asks for.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Turns the text into a count of days, so that stepping back by one crosses month and year ends
// correctly: the day before 2024-03-01 comes out as 2024-02-29.
std::chrono::sys_days ParseDay(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    std::sscanf(text.c_str(), "%d-%u-%u", &year, &month, &day);
    return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} /
                                 std::chrono::day{day}};
}

// Keeps the set of days with a launch as a JSON list of texts in one file. Only the path is held
// in memory; each question reads the file again, so an answer includes whatever RecordToday last
// wrote.
class LaunchDays {
public:
    explicit LaunchDays(std::filesystem::path file) : file_(std::move(file)) {}

    // Writes only when today is new to the set, so further launches on the same day leave the file
    // untouched. An unreadable file gives no set and is therefore kept, while a missing one, or
    // one that is not a list, is replaced by a list holding just today.
    void RecordToday() const {
        std::optional<std::set<std::string>> days = Read();
        if (days && days->insert(Today()).second) {
            if (!WriteFileAtomically(file_, Json(*days).dump())) {
                engine::Log::Error("Native launch days " + file_.string() + " cannot be written");
            }
        }
    }

    // Counts distinct days, not launches. A file that cannot be read counts as zero days.
    int OpenDays() const { return static_cast<int>(Read().value_or(Days()).size()); }

    // Consecutive days up to the last launch.
    int OpenDaysInARow() const {
        const Days days = Read().value_or(Days());
        int count = 0;
        std::chrono::sys_days expected{};
        // Walks from the newest day back. With 05-01, 05-02, 05-04 and 05-05 stored, 05-05 and
        // 05-04 are counted, then 05-03 is expected but 05-02 is found, so the answer is 2.
        for (auto it = days.rbegin(); it != days.rend(); ++it) {
            const std::chrono::sys_days day = ParseDay(*it);
            // The newest day has nothing to be compared with and is accepted as it is. Today's
            // date is not consulted, so a run that ended last week still gives its length until a
            // new day is recorded.
            if (count > 0 && day != expected) {
                break;
            }
            ++count;
            expected = day - std::chrono::days{1};
        }
        return count;
    }

private:
    using Days = std::set<std::string>;

    // Nothing for a file that is there but cannot be read: it is not to be written over.
    std::optional<Days> Read() const {
        Days days;
        const engine::DataFile file = engine::ReadDataFile(file_);
        if (file.state == engine::DataFile::State::Unreadable) {
            engine::Log::Error("Native launch days " + file_.string() + " cannot be read (" +
                               file.text + "); they are left as they are");
            return std::nullopt;
        }
        // No file yet is the normal state of a first start, so it gives an empty set without an
        // error in the log.
        if (file.state == engine::DataFile::State::Missing) {
            return days;
        }
        // With exceptions turned off, malformed text yields a discarded value. That is not an
        // array either, so broken JSON and JSON of another shape take the same path below.
        const Json data = Json::parse(file.text, nullptr, false);
        if (!data.is_array()) {
            engine::Log::Error("Native launch days " + file_.string() + " are not a list; reset");
            return days;
        }
        for (const Json& day : data) {
            // Entries that are not texts of ten characters are dropped silently, and they vanish
            // from the file at the next write. Repeated days collapse in the set.
            if (day.is_string() && day.get<std::string>().size() == 10) {
                days.insert(day.get<std::string>());
            }
        }
        return days;
    }

    std::filesystem::path file_;
};

// The optional remote settings file; a value of another type than asked gives the default.
class RemoteSettings {
public:
    // Reads the file once; later edits to it are not seen by this object. On every failure values_
    // stays an empty object, so Find gives null for each key and the callers fall back to their
    // defaults.
    explicit RemoteSettings(const std::filesystem::path& file) {
        const engine::DataFile read = engine::ReadDataFile(file);
        if (read.state == engine::DataFile::State::Unreadable) {
            engine::Log::Error("Remote settings " + file.string() + " cannot be read (" +
                               read.text + "); the defaults are used");
        }
        // A missing file also ends here, without an error, since the file is optional.
        if (read.state != engine::DataFile::State::Read) {
            return;
        }
        // The last argument allows comments in the file, and the one before it turns exceptions
        // off, so malformed text reaches the error branch below as something that is not an
        // object.
        const Json data = Json::parse(read.text, nullptr, false, true);
        if (data.is_object()) {
            values_ = data;
        } else {
            engine::Log::Error("Remote settings " + file.string() +
                               " are not a JSON object; the defaults are used");
        }
    }

    // The pointer leads into values_ and holds only as long as this object does. A key stored as
    // JSON null is found and gives a valid pointer, so callers must still check the type.
    const Json* Find(const std::string& key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? nullptr : &*found;
    }

private:
    Json values_ = Json::object();
};

}  // namespace

// Adds the advert and consent methods to the class it is given. Many of the handlers capture this
// object and read its settings at the time of the call, so they must not be called once it is
// gone.
void DesktopNative::DefineAdverts(engine::NativeClass& torJni) const {
    torJni.Define("enableEcpmPlacement", [](const NativeText&, bool) {});
    torJni.Define("enablePlacementSubs", [](const NativeText&) {});
    // The grade has no influence here, nor have the platforms in the method below: only the
    // placement's kind decides. Note that the two methods take their arguments in opposite order.
    torJni.Define("hasAdWithGrades", [this](std::int64_t, const NativeText& placement) {
        return settings_.Fills(KindOfPlacement(placement));
    });
    torJni.Define("hasAdWithPlatforms", [this](const NativeText& placement, std::int64_t) {
        return settings_.Fills(KindOfPlacement(placement));
    });
    // There is no real cache to count, so a kind that the settings fill reports one advert and any
    // other reports none.
    torJni.Define("cacheCount", [this](std::int64_t adType) -> std::int32_t {
        return settings_.Fills(KindOfAdType(adType)) ? 1 : 0;
    });
    torJni.Define("cacheCountWithGrades",
                  [this](std::int64_t adType, std::int64_t) -> std::int32_t {
                      return settings_.Fills(KindOfAdType(adType)) ? 1 : 0;
                  });
    // Shared by the three show methods below. Only a rewarded video gets the rewarded break; every
    // other kind runs as an interstitial. Whether it is filled is still asked under the
    // placement's own kind, so "splash_0" shows as an interstitial but depends on the "splash"
    // setting.
    const auto show = [this](const NativeText& token, const NativeText& placement) {
        const std::string kind = KindOfPlacement(placement);
        adBreak_->Show(
            kind == "rewardedvideo" ? AdBreak::Kind::RewardedVideo : AdBreak::Kind::Interstitial,
            token.value_or(""), settings_.Fills(kind));
    };
    torJni.Define("showAdWithPlatforms",
                  [show](const NativeText& token, const NativeText& placement, std::int64_t) {
                      show(token, placement);
                  });
    torJni.Define("showADMobInterstitialOnly", show);
    // This call brings no placement, so a fixed name is passed that KindOfPlacement resolves to a
    // rewarded video.
    torJni.Define("showVideoOnly",
                  [show](const NativeText& token) { show(token, NativeText("rewardedvideo_0")); });
    torJni.Define("hideBbanner", [](const NativeText&, bool) {});
    torJni.Define("resumeBbanner", [](const NativeText&, const NativeText&) {});
    torJni.Define("showNativeAd", [](const NativeText&, const NativeText&) {});
    torJni.Define("hideNativeAd", [](bool) {});
    torJni.Define("isAdPresent", [this] { return adBreak_->IsPresent(); });
    torJni.Define("needConsent", [this] { return settings_.consentNeeded; });
    torJni.Define("showConsent", [this] {
        // Both routes below end in this one function, so the log line and the message are the same
        // whoever answers. It captures nothing, so it stays valid however long the player takes to
        // choose.
        const auto answer = [](bool accepted) {
            engine::Log::Info(std::string("Desktop consent: ") +
                              (accepted ? "accepted" : "declined"));
            Send("onConsentDismissWithResult", accepted ? "1" : "0");
        };
        // Without a player the answer is given within this call. With one, it is left to the
        // prompt. When Ask refuses, no message is sent for this call, so callers must not count on
        // one reply per request.
        if (!config_.playerAnswers) {
            answer(settings_.consentChoice);
        } else if (!consent_->Ask(answer)) {
            engine::Log::Info("Desktop consent: the question is already open");
        }
    });
    torJni.Define("hasVelmoInterstitialOnly", [] { return false; });
    // Although the method above reports that no such advert is available, showing one still
    // replies that it closed, with the caller's token, so a game waiting for the close can go on.
    torJni.Define("showVelmoInterstitialOnly", [](const NativeText& token) {
        Send("interstitialDidClose", token.value_or(""));
    });
}

// Reports no games: hasMore is false and the list is an empty JSON array, which a caller can parse
// like a filled one. Only a click on an item leaves a trace, in the event log.
std::shared_ptr<engine::NativeClass> DesktopNative::MakeGameShow() const {
    auto show = std::make_shared<engine::NativeClass>("com.quarn.velmogameshow.VelmoGameShow");
    show->Define("cacheBanner", [] {});
    show->Define("hasMore", [](bool) { return false; });
    show->Define("cacheMore", [] {});
    show->Define("getMoreGames", [] { return std::string("[]"); });
    show->Define("onMoreItemDidClick", [this](const NativeText& item) {
        events_.Append("com.quarn.velmogameshow.VelmoGameShow", "onMoreItemDidClick",
                       {TextOrNull(item)});
    });
    return show;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeCloud() const {
    auto cloud = std::make_shared<engine::NativeClass>("com.quarn.velmogameshow.VelmoCloud");
    // The handlers below hold their own copy of this path, so pulling and pushing do not reach
    // back into this object.
    const std::filesystem::path file = config_.dataFolder / kCloudFolder / kCloudFile;
    cloud->Define("start", [](const NativeText&) {});
    cloud->Define("isAuthorized", [] { return true; });
    // Accepts whatever user id comes in and echoes it in the reply, as null when absent. The
    // second argument is not looked at, and the token in the reply is a fixed text.
    cloud->Define("authFacebook", [](const NativeText& userId, const NativeText&) {
        const Json reply{{"errcode", 0}, {"userid", TextOrNull(userId)}, {"token", "desktop"}};
        Send("onCloudAuth", reply.dump());
    });
    // Answers in one of three ways. A readable copy is sent as "data", as one text and not as
    // nested JSON. A missing copy gives errcode 0 without "data", so having no save yet is no
    // error. A damaged or unreadable copy gives errcode 5 with a reason in "err".
    cloud->Define("pullData", [file] {
        Json reply{{"errcode", 0}};
        const engine::DataFile copy = engine::ReadDataFile(file);
        // The text has to be checked before it goes into the reply, because dump() throws on a
        // string that is not valid UTF-8.
        if (copy.state == engine::DataFile::State::Read && engine::json::WritesExactly(copy.text)) {
            reply["data"] = copy.text;
        } else if (copy.state == engine::DataFile::State::Read) {
            engine::Log::Error("The cloud copy " + file.string() + " is not valid UTF-8");
            reply = Json{{"errcode", 5}, {"err", "the cloud copy is damaged"}};
        } else if (copy.state == engine::DataFile::State::Unreadable) {
            engine::Log::Error("The cloud copy " + file.string() + " cannot be read (" + copy.text +
                               ")");
            reply = Json{{"errcode", 5}, {"err", "the cloud copy cannot be read"}};
        }
        Send("onCloudPullData", reply.dump());
    });
    // Replaces the whole stored copy with the given text without parsing it; absent data is stored
    // as an empty text. The flag has no effect. The reply goes out only after the write has ended,
    // so it carries the write's outcome.
    cloud->Define("pushData", [file](const NativeText& data, bool) {
        Json reply{{"errcode", 0}};
        if (!WriteFileAtomically(file, data.value_or(""))) {
            reply = Json{{"errcode", 5}, {"err", "the cloud folder cannot be written"}};
        }
        Send("onCloudPushData", reply.dump());
    });
    return cloud;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeFacebook() const {
    auto social = std::make_shared<engine::NativeClass>("com.pelago.velmo.template.NexoFB");
    // Builds the account from the device id alone, so each login on one device gives the same
    // user. An id starting with "1a2b3c4d" gives the userID "desktop-1a2b3c4d", while tokenString
    // carries the full id.
    const auto token = [this] {
        return Json{{"userID", "desktop-" + deviceId_.substr(0, 8)},
                    {"tokenString", "local-" + deviceId_}}
            .dump();
    };
    social->Define("ISFacebookSupported", [this] { return settings_.socialLogin; });
    social->Define("isLogin", [this] { return settings_.socialLogin && *loggedIn_; });
    // Gives an empty text, not an error, when social login is off or nobody has logged in yet.
    social->Define("getToken", [this, token] {
        return settings_.socialLogin && *loggedIn_ ? token() : std::string();
    });
    // Replies in both cases, with an empty text when social login is off, so the caller is not
    // left waiting. The login state sits behind a pointer because this method's maker is const:
    // the pointer is fixed, but the flag it leads to can change. It is not stored, so each run
    // begins logged out.
    social->Define("login", [this, token](const NativeText&) {
        if (!settings_.socialLogin) {
            Send("onFBLogin", "");
            return;
        }
        *loggedIn_ = true;
        Send("onFBLogin", token());
    });
    social->Define("logEvent", [this](const NativeText& eventId, const NativeText& params) {
        events_.Append("com.pelago.velmo.template.NexoFB", "logEvent",
                       {TextOrNull(eventId), TextOrNull(params)});
    });
    return social;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeFirebase() const {
    auto firebase = std::make_shared<engine::NativeClass>("com.pelago.velmo.template.NexoFirebase");
    firebase->Define(
        "analyticsLogEvent", [this](const NativeText& eventId, const NativeText& params) {
            events_.Append("com.pelago.velmo.template.NexoFirebase", "analyticsLogEvent",
                           {TextOrNull(eventId), TextOrNull(params)});
        });
    return firebase;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeGame() const {
    // Being static, the name can be used inside the handlers without a capture and outlives this
    // call.
    static constexpr const char* kName = "com.nexo.velmo.NexoGame";
    auto game = std::make_shared<engine::NativeClass>(kName);
    // This name is defined twice, for one text and for two. The logged row has as many values as
    // the call had, so the two forms can be told apart in the log.
    game->Define("onGameEvent", [this](const NativeText& state) {
        events_.Append(kName, "onGameEvent", {TextOrNull(state)});
    });
    game->Define("onGameEvent", [this](const NativeText& eventId, const NativeText& extra) {
        events_.Append(kName, "onGameEvent", {TextOrNull(eventId), TextOrNull(extra)});
    });
    game->Define("onPlayLevel",
                 [this](std::int32_t level, std::int32_t wins, const NativeText& extra) {
                     events_.Append(kName, "onPlayLevel", {level, wins, TextOrNull(extra)});
                 });
    // The values are logged in the order of the parameters. The statistics class has a method of
    // the same name whose third value is moves, not wins, so rows of the two must be read by class
    // name.
    game->Define("onLevelEnd", [this](std::int32_t level, bool passed, std::int32_t wins,
                                      const NativeText& extra) {
        events_.Append(kName, "onLevelEnd", {level, passed, wins, TextOrNull(extra)});
    });
    game->Define("onUserLevel",
                 [this](std::int32_t level) { events_.Append(kName, "onUserLevel", {level}); });
    return game;
}

// The reply is fixed and sent within the call, so a game that waits for the result of the review
// can go on.
std::shared_ptr<engine::NativeClass> DesktopNative::MakeReview() const {
    auto review =
        std::make_shared<engine::NativeClass>("com.velmo.googlereview.IVelmoReviewManager");
    // No store page on the desktop: nothing was shown.
    review->Define("openGoogleReview", [] { Send("onGoogleReviewShowResult", "0"); });
    return review;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeShare() const {
    auto share = std::make_shared<engine::NativeClass>("com.pelago.velmo.template.NexoShare");
    // No share sheet on the desktop: nothing was shared.
    share->Define("shareViaOS", [](const std::string&, const std::string&, const std::string&) {
        // Sent within the call whatever was to be shared; the three texts are not used.
        Send("onNexoShareResult", "false");
    });
    return share;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeStatistics() const {
    static constexpr const char* kName = "com.quarn.velmogameshow.VelmoSta";
    auto sta = std::make_shared<engine::NativeClass>(kName);
    // Several handlers share this object, and each holds a reference, so it lives as long as the
    // last of them and does not depend on this method's scope.
    auto days = std::make_shared<LaunchDays>(config_.dataFolder / kLaunchDaysFile);
    // Both start methods record the day. Calling both, or one of them twice, still counts one day,
    // since the set takes each date once.
    sta->Define("start", [days](const NativeText&) { days->RecordToday(); });
    sta->Define("startV2", [this, days](const NativeText&, const NativeText& deviceId,
                                        const NativeText& abtest, const NativeText& version,
                                        const NativeText& extra) {
        days->RecordToday();
        // The first text of the call is left out of the logged row; the other four follow in
        // order, with null for an absent one.
        events_.Append(
            kName, "startV2",
            {TextOrNull(deviceId), TextOrNull(abtest), TextOrNull(version), TextOrNull(extra)});
    });
    // The two counts include today only after one of the start methods has recorded it, so a game
    // should call start first.
    sta->Define("getAppOpenDays", [days] { return std::int32_t{days->OpenDays()}; });
    sta->Define("getAppOpenDaysCont", [days] { return std::int32_t{days->OpenDaysInARow()}; });
    sta->Define("getCountryCode", [this] { return country_; });
    sta->Define("onPay", [this](float value, const NativeText& payId, std::int32_t level,
                                std::int32_t type, const NativeText& extra) {
        events_.Append(kName, "onPay", {value, TextOrNull(payId), level, type, TextOrNull(extra)});
    });
    // Joins the advert id and the level with a colon: "ad7" at level 12 gives "ad7:12", and an
    // absent id gives ":12". Nothing is remembered about tokens handed out.
    sta->Define("getToken", [](const NativeText& adId, std::int32_t level) {
        return adId.value_or("") + ":" + std::to_string(level);
    });
    // Logs the token as it comes, without taking it apart or checking it.
    sta->Define("onAdPresentByToken",
                [this](const NativeText& token, std::int32_t adType, bool shown) {
                    events_.Append(kName, "onAdPresentByToken", {TextOrNull(token), adType, shown});
                });
    sta->Define("onPlayLevel", [this](std::int32_t level, const NativeText& extra) {
        events_.Append(kName, "onPlayLevel", {level, TextOrNull(extra)});
    });
    sta->Define("onLevelEnd", [this](std::int32_t level, bool passed, std::int32_t moves,
                                     const NativeText& extra) {
        events_.Append(kName, "onLevelEnd", {level, passed, moves, TextOrNull(extra)});
    });
    sta->Define("onEvent",
                [this](std::int32_t eventId, std::int32_t level, const NativeText& extra) {
                    events_.Append(kName, "onEvent", {eventId, level, TextOrNull(extra)});
                });
    sta->Define("onUserData", [this](const NativeText& json) {
        events_.Append(kName, "onUserData", {TextOrNull(json)});
    });
    return sta;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeAdjust() const {
    static constexpr const char* kName = "com.nexo.velmo.NexoAdjust";
    auto adjust = std::make_shared<engine::NativeClass>(kName);
    adjust->Define("isOrganic", [this] { return settings_.organic; });
    // Works on a copy and removes the hyphens, so "1a2b-3c4d" becomes "1a2b3c4d". The member keeps
    // its hyphens, because the social login builds its user from it.
    adjust->Define("adjustGetAdid", [this] {
        std::string adid = deviceId_;
        std::erase(adid, '-');
        return adid;
    });
    adjust->Define("adjustTrackEvent", [this](const NativeText& token) {
        events_.Append(kName, "adjustTrackEvent", {TextOrNull(token)});
    });
    adjust->Define("adjustTrackUrl", [this](const NativeText& url, const NativeText& tracker,
                                            const NativeText& campaign, const NativeText& adgroup,
                                            const NativeText& creative) {
        events_.Append(kName, "adjustTrackUrl",
                       {TextOrNull(url), TextOrNull(tracker), TextOrNull(campaign),
                        TextOrNull(adgroup), TextOrNull(creative)});
    });
    return adjust;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeAppConfig() const {
    auto config = std::make_shared<engine::NativeClass>("com.quarn.velmogameshow.AppConfig");
    // The file is read once, here, when the class is made, and the three getters share the result.
    // Changed settings take effect when the class is made again.
    auto remote = std::make_shared<const RemoteSettings>(config_.dataFolder / kRemoteSettingsFile);
    // Only a JSON true or false counts. The number 1 or the text "true" gives the caller's
    // fallback, as does an absent key.
    config->Define("getGameFunctionSettingBool", [remote](const std::string& key, bool fallback) {
        const Json* value = remote->Find(key);
        return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
    });
    config->Define("getGameFunctionSettingFloat", [remote](const std::string& key, float fallback) {
        const Json* value = remote->Find(key);
        // Whole numbers are accepted as well as fractions, so 3 in the file gives 3.0. A number
        // written as text gives the fallback.
        if (value == nullptr || !value->is_number()) {
            return fallback;
        }
        // Beyond float's range the phone's narrowing hands over an infinity.
        const double number = value->get<double>();
        // Checked before the cast because converting a double outside float's range is undefined
        // in C++. The largest float is about 3.4e38, so 1e39 gives infinity and -1e39 minus
        // infinity.
        if (std::fabs(number) > std::numeric_limits<float>::max()) {
            constexpr float kInfinity = std::numeric_limits<float>::infinity();
            return number > 0 ? kInfinity : -kInfinity;
        }
        return static_cast<float>(number);
    });
    // The fallback may itself be absent and is then returned as absent. A null in the file is not
    // a string and so gives the fallback too.
    config->Define("getGameFunctionSettingString", [remote](const std::string& key,
                                                            const NativeText& fallback) {
        const Json* value = remote->Find(key);
        return value != nullptr && value->is_string() ? NativeText(value->get<std::string>())
                                                      : fallback;
    });
    return config;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeABTest() const {
    auto abTest = std::make_shared<engine::NativeClass>("com.nexo.velmo.ABTest");
    // Nothing assigns groups on the desktop.
    abTest->Define("getGroup", [] { return std::string(); });
    // No group is kept here, so acknowledging one changes nothing and is not logged.
    abTest->Define("ackGroup", [] {});
    return abTest;
}

}  // namespace native
