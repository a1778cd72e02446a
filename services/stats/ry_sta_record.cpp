/*
 * Filters and shapes statistics calls before they go to the wrappers. Payments and banner requests
 * are passed on with converted arguments; wins and app-open days are looked up in fixed milestone
 * tables. Two values live in the player prefs: the first-payment level, which these setters stop
 * changing once it is above 1, and the last open-day count, which keeps an unchanged count from
 * being reported twice.
 */
#include "services/stats/ry_sta_record.h"

#include <array>
#include <cstddef>

#include "bridge/sdk_adjust.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_facebook.h"
#include "bridge/vel_firebase.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/json/json.h"

namespace {

// `number` must be met exactly; `token` goes to SDKAdjust alone, while the other two wrappers get
// the readable event id.
struct Milestone {
    int number;
    const char* token;
};

constexpr std::array<Milestone, 13> kLevelPassed = {{{3, "lvq001"},
                                                     {5, "lvq002"},
                                                     {10, "lvq003"},
                                                     {20, "lvq004"},
                                                     {30, "lvq005"},
                                                     {50, "lvq006"},
                                                     {60, "lvq007"},
                                                     {70, "lvq008"},
                                                     {80, "lvq009"},
                                                     {90, "lvq010"},
                                                     {100, "lvq011"},
                                                     {120, "lvq012"},
                                                     {150, "lvq013"}}};

constexpr std::array<Milestone, 13> kLogins = {{{2, "dyq001"},
                                                {3, "dyq002"},
                                                {4, "dyq003"},
                                                {5, "dyq004"},
                                                {6, "dyq005"},
                                                {7, "dyq006"},
                                                {8, "dyq007"},
                                                {9, "dyq008"},
                                                {10, "dyq009"},
                                                {14, "dyq010"},
                                                {20, "dyq011"},
                                                {21, "dyq012"},
                                                {28, "dyq013"}}};

// Logs "<prefix><number>" to both analytics wrappers and sends the milestone's token.
template <std::size_t N>
void SendMilestone(const std::array<Milestone, N>& milestones, const char* prefix, int number) {
    for (const Milestone& milestone : milestones) {
        // Only an exact match reports: with the "level" prefix, 10 logs "level10" to both wrappers
        // and sends "lvq003", while 11 runs through the loop and sends nothing.
        if (milestone.number == number) {
            const std::string eventId = prefix + std::to_string(number);
            VelFacebook::LogEvent(eventId, "");
            VelFirebase::AnalyticsLogEvent(eventId, "");
            SDKAdjust::AdjustTrackEvent(milestone.token);
            return;
        }
    }
}

void StoreInt(const char* key, int value) {
    PlayerPrefsMgr::SetInt(key, value, true);
    PlayerPrefsMgr::Save(false);
}

}  // namespace

int RyStaRecord::FirstPayMaxLevel() {
    return PlayerPrefsMgr::GetInt(kFirstPayLevelKey, 1);
}

void RyStaRecord::FirstPayMaxLevel(int value) {
    // 1 is both the default and the mark for not yet set: writing 7 stores 7, and a later 12 is
    // dropped because the stored value is no longer 1.
    if (value > 1 && FirstPayMaxLevel() == 1) {
        StoreInt(kFirstPayLevelKey, value);
    }
}

int RyStaRecord::LastOpenDays() {
    return PlayerPrefsMgr::GetInt(kLastOpenDaysKey, 0);
}

void RyStaRecord::LastOpenDays(int value) {
    if (value != LastOpenDays()) {
        StoreInt(kLastOpenDaysKey, value);
    }
}

void RyStaRecord::OnPay(float value, int payId, VelSta::IapType iapType, RyStaIapPageId pageId,
                        int levelId) {
    // Only dollar payments depend on the tracking check; the other types go straight on.
    if (iapType == VelSta::IapType::Dollars && !VelSta::ShouldTrackIap()) {
        return;
    }
    // Stays empty for page None; for Game it becomes a JSON object with page_id 2.
    std::string extra;
    if (pageId != RyStaIapPageId::None) {
        engine::Json page = engine::Json::object();
        page["page_id"] = static_cast<int>(pageId);
        extra = engine::json::Write(page);
    }
    VelSta::OnPay(value, std::to_string(payId), levelId, iapType, extra);
}

void RyStaRecord::ShowAD(bool show, bool top, const engine::NativeText& token,
                         RyStaBannerTracker tracker) {
    TorJni::ShowAD(show, top, token, static_cast<int>(tracker));
}

void RyStaRecord::OnEventLevelPassed(int levelId) {
    // No record of sent levels is kept here, so a second call with the same number reports again.
    SendMilestone(kLevelPassed, "level", levelId);
}

void RyStaRecord::OnEventAppOpen() {
    const int days = VelSta::GetAppOpenDays();
    if (days == LastOpenDays()) {
        return;
    }
    // The count is stored even when no milestone matched. Going from 8 to 10 sends "day10" but not
    // the skipped "day9"; a further call with 10 returns above.
    SendMilestone(kLogins, "day", days);
    LastOpenDays(days);
}
