/*
 * Keeps the player's profile in the preferences: getters read the stored value on each call, and
 * setters write it straight through. Coins, experience and wins are also mirrored into the common
 * analytics properties. Construction loads the level table and settles whether the player is old
 * or new. LoadAccountId logs in with the stored account id or has SetTaData make one from the
 * Adjust id, waiting for the attribution event when that id is not there yet.
 */
#include "data/blocks/player.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "bridge/tor_jni.h"
#include "data/prefs/player_prefs_mgr.h"
#include "data/res/res_mgr.h"
#include "framework/event_system.h"
#include "framework/local_day.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "services/analytics/sdk_ta.h"
#include "services/analytics/ta_data.h"

namespace {

constexpr const char* kBundle = "datas/game";
constexpr const char* kLevelTable = "LevelExp";

int Seconds(double timestamp) {
    return static_cast<int>(std::floor(timestamp));
}

TAData::Common& Commons() {
    return DataMgr::S().taData().Commons();
}

}  // namespace

Player::Player() {
    PreloadDatas();
}

// The event is static and can outlive this object, so a subscription left by LoadAccountId would
// keep calling a destroyed player.
Player::~Player() {
    SDKAdjust::eventAttributionChanged.Remove(this, &Player::AttributionChangedCallback);
}

// Does nothing once a table is loaded. Without a table the level queries fall back to level 1 and
// a threshold of 0.
void Player::PreloadDatas() {
    if (!m_levels.empty()) {
        return;
    }
    const auto asset = ResMgr::S().LoadAsset<TextAsset>(kBundle, kLevelTable);
    std::vector<int> entries;
    if (!asset || !LevelTable::Parse(asset->text, entries)) {
        Vorn::Log::e("Player: no level table");
        return;
    }
    m_levels = LevelTable(std::move(entries));
    // -1 means the player was never classified. A "FirstDay" already stored marks an old player
    // (1); otherwise the player is new (0) and the first play time is recorded. This has to happen
    // before days() is called, because days() stores "FirstDay" itself and would make a new player
    // look old.
    if (oldPlayerState() == -1) {
        if (PlayerPrefsMgr::GetInt(Key("FirstDay"), 0) != 0) {
            oldPlayerState(1);
        } else {
            oldPlayerState(0);
            firstPlayTime(Seconds(Utils::ConvertToLocalTimestamp(Vorn::DateTime::Now())));
        }
    }
}

// Common path of most setters: writes under the prefixed key with the last argument true, then
// saves at once. Flags arrive here as 1 or 0.
void Player::StoreBackedUp(const char* suffix, int value) {
    PlayerPrefsMgr::SetInt(Key(suffix), value, true);
    PlayerPrefsMgr::Save(false);
}

int Player::coins() const {
    return PlayerPrefsMgr::GetInt(Key("coins"), 0);
}
void Player::coins(int value) {
    Commons().coin.Value(value);
    StoreBackedUp("coins", value);
}

int Player::totalExp() const {
    return PlayerPrefsMgr::GetInt(Key("totalExp"), 0);
}
void Player::totalExp(int value) {
    StoreBackedUp("totalExp", value);
    // The level is worked out from the value read back, so the store above must come first; in the
    // other order analytics would get the previous level.
    Commons().level.Value(GetLevelOfExp(totalExp()));
}

int Player::playerAbility() const {
    return PlayerPrefsMgr::GetInt(Key("playerAbility"), -1);
}
void Player::playerAbility(int value) {
    StoreBackedUp("playerAbility", value);
}

int Player::totalPlayCount() const {
    return PlayerPrefsMgr::GetInt(Key("totalPlayCount"), 0);
}
void Player::totalPlayCount(int value) {
    StoreBackedUp("totalPlayCount", value);
}

int Player::totalWinCount() const {
    return PlayerPrefsMgr::GetInt(Key("totalWinCount"), 0);
}
void Player::totalWinCount(int value) {
    TAData::Common& commons = Commons();
    commons.stage.Value(value);
    // The stage id runs one ahead of the wins: after 12 wins stage is 12 and stage_id is 13.
    commons.stage_id.Value(value + 1);
    StoreBackedUp("totalWinCount", value);
}

int Player::totalRandomPlayCount() const {
    return PlayerPrefsMgr::GetInt(Key("totalRandomPlayCount"), 0);
}
void Player::totalRandomPlayCount(int value) {
    StoreBackedUp("totalRandomPlayCount", value);
}

int Player::totalRandomWinCount() const {
    return PlayerPrefsMgr::GetInt(Key("totalRandomWinCount"), 0);
}
void Player::totalRandomWinCount(int value) {
    StoreBackedUp("totalRandomWinCount", value);
}

void Player::lastRandomDealIsWin(bool value) {
    StoreBackedUp("lastRandomDealIsWin", value);
}
void Player::lastDealIsWin(bool value) {
    StoreBackedUp("lastDealIsWin", value);
}

// Holds a flag, not a count: only a stored 1 reads as true.
bool Player::failedTimes() const {
    return PlayerPrefsMgr::GetInt(Key("failedTimes"), 0) == 1;
}
void Player::failedTimes(bool value) {
    StoreBackedUp("failedTimes", value);
}

bool Player::first_move() const {
    return PlayerPrefsMgr::GetInt(Key("first_move"), 0) == 1;
}
void Player::first_move(bool value) {
    StoreBackedUp("first_move", value);
}

int Player::dailyPlayCount() const {
    return PlayerPrefsMgr::GetInt(Key("dailyPlayCount"), 0);
}
void Player::dailyPlayCount(int value) {
    StoreBackedUp("dailyPlayCount", value);
}

int Player::dailyWinCount() const {
    return PlayerPrefsMgr::GetInt(Key("dailyWinCount"), 0);
}
void Player::dailyWinCount(int value) {
    StoreBackedUp("dailyWinCount", value);
}

// The default of -1 is what PreloadDatas takes as "not classified yet", so it must stay distinct
// from 0 and 1.
int Player::oldPlayerState() const {
    return PlayerPrefsMgr::GetInt(Key("oldPlayerState"), -1);
}
// Bypasses StoreBackedUp: the last argument is false and no save follows. totalAllPlayCount and
// firstPlayTime are written the same way.
void Player::oldPlayerState(int value) {
    PlayerPrefsMgr::SetInt(Key("oldPlayerState"), value, false);
}

int Player::totalAllPlayCount() const {
    return PlayerPrefsMgr::GetInt(Key("totalAllPlayCount"), 0);
}
void Player::totalAllPlayCount(int value) {
    PlayerPrefsMgr::SetInt(Key("totalAllPlayCount"), value, false);
}

int Player::firstPlayTime() const {
    return PlayerPrefsMgr::GetInt(Key("firstPlayTime"), -1);
}
void Player::firstPlayTime(int value) {
    PlayerPrefsMgr::SetInt(Key("firstPlayTime"), value, false);
}

std::string Player::name() const {
    return PlayerPrefsMgr::GetString(Key("playerName"), "Player");
}
void Player::name(const std::string& value) {
    PlayerPrefsMgr::SetString(Key("playerName"), value, true);
    PlayerPrefsMgr::Save(false);
    // Sent after the write, so a listener that reads name() gets the new value.
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshName);
}

std::optional<std::string> Player::account_id() const {
    if (!PlayerPrefsMgr::HasKey(Key("account_id"))) {
        return std::nullopt;
    }
    return PlayerPrefsMgr::GetString(Key("account_id"));
}
void Player::account_id(const std::string& value) {
    PlayerPrefsMgr::SetString(Key("account_id"), value, true);
    PlayerPrefsMgr::Save(false);
}

bool Player::isGreenBg() const {
    return PlayerPrefsMgr::GetInt(Key("is_green_bg"), 0) == 1;
}
void Player::isGreenBg(bool value) {
    StoreBackedUp("is_green_bg", value);
}

// Although const, the first call writes today as the first day and returns 0. Later calls subtract
// the stored day from today, so a first day on Monday gives 3 on Thursday.
int Player::days() const {
    const Vorn::DateTime today = Vorn::LocalDay::Today();
    const int stored = PlayerPrefsMgr::GetInt(Key("FirstDay"), 0);
    Vorn::DateTime first = today;
    if (stored == 0) {
        PlayerPrefsMgr::SetInt(Key("FirstDay"), Seconds(Utils::ConvertToLocalTimestamp(today)),
                               true);
    } else {
        first = Utils::ConvertFromLocalTimestamp(stored);
    }
    using Days = std::chrono::duration<double, std::chrono::days::period>;
    return static_cast<int>(Days(today.wallClock - first.wallClock).count());
}

void Player::OnNewDay() {
    dailyWinCount(0);
    dailyPlayCount(0);
}

// Only reads the given object; no preference is changed. Its members are looked up by full key,
// such as "Player_coins", and the level is computed with this player's own table. Both outputs
// start at 0, but nCoins is already filled when only the experience is missing, so use them only
// after a true result.
bool Player::ParseBackedupData(const engine::Json* jsonData, int& nCoins, int& nLevel) const {
    nCoins = 0;
    nLevel = 0;
    if (jsonData == nullptr || !jsonData->is_object()) {
        return false;
    }
    // Both are stored as integers: a member of another kind would not restore as this number.
    const auto integer = [jsonData](const std::string& key) -> std::optional<int> {
        const auto member = jsonData->find(key);
        if (member == jsonData->end() || engine::json::KindOf(*member) != engine::JsonKind::Int) {
            return std::nullopt;
        }
        return member->get<int>();
    };
    const std::optional<int> coins = integer(Key("coins"));
    if (!coins) {
        return false;
    }
    nCoins = *coins;
    const std::optional<int> exp = integer(Key("totalExp"));
    if (!exp) {
        return false;
    }
    nLevel = GetLevelOfExp(*exp);
    return true;
}

// A stored, non-empty id logs in directly. Otherwise an available Adjust id is turned into an
// account id now, and a missing one defers that work to AttributionChangedCallback. The device id
// is reported in all three cases.
void Player::LoadAccountId() {
    const auto stored = account_id();
    if (!stored || stored->empty()) {
        const std::string adid = SDKAdjust::AdjustGetAdid().value_or(std::string());
        if (adid.empty()) {
            // Removing before adding leaves a single subscription when this runs again before the
            // attribution arrives.
            SDKAdjust::eventAttributionChanged.Remove(this, &Player::AttributionChangedCallback);
            SDKAdjust::eventAttributionChanged.Add(this, &Player::AttributionChangedCallback);
        } else {
            SetTaData(adid);
        }
    } else {
        SdkTA::Login(*stored);
        if (TorJni::IsTestOn("AccountId")) {
            TorJni::Toast(kAccountIdToast + *stored);
        }
    }
    DataMgr::S().taData().Users().Set().device_id.Value(TorJni::GetDeviceId());
}

// Appends the current Unix seconds to the given id without a separator: "abc" at second 1700000000
// becomes "abc1700000000". Each call therefore makes a different account id and replaces the
// stored one, so it should run only while none is stored.
void Player::SetTaData(const std::string& id) {
    const auto unixSeconds =
        static_cast<long long>(std::floor(Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow())));
    const std::string accountId = id + std::to_string(unixSeconds);
    // Once stored, the id is picked up by LoadAccountId on later runs, which keeps the login the
    // same.
    account_id(accountId);
    SdkTA::Login(accountId);
    TAData::User::SetOnceGroup& setOnce = DataMgr::S().taData().Users().SetOnce();
    setOnce.account_id.Value(accountId);
    setOnce.register_time.Value(TAData::User::UTime(Vorn::DateTime::Now()));
    if (TorJni::IsTestOn("AccountId")) {
        TorJni::Toast(kAccountIdToast + id + " distinctId: " + SdkTA::GetDistinctId());
    }
}

void Player::AttributionChangedCallback(const SDKAdjust::Attribution& att) {
    // Unsubscribes first so that one attribution creates the id; a further event would build
    // another with newer seconds and overwrite it.
    SDKAdjust::eventAttributionChanged.Remove(this, &Player::AttributionChangedCallback);
    // Without an Adjust id the text is empty, and the account id consists of the seconds alone.
    SetTaData(att.adid.value_or(std::string()));
}
