/*
 * Turns analytics properties into JSON and hands them to SdkTA. User properties collect in models
 * that mark themselves and raise a shared dirty flag; OnUpdateTime counts ticks and, at a
 * threshold, has User::Upload send the marked ones group by group. Super properties skip that path
 * and are sent inside the write itself. Login fills both kinds: on a first login it sends the
 * set-once group straight away, and it leaves the set group to the next scheduled upload.
 */
#include "services/analytics/ta_data.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "bridge/tor_jni.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/prefs/player_prefs_mgr.h"
#include "services/analytics/sdk_ta.h"

namespace {

template <class T>
engine::Json PropertyJson(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return engine::json::FromFloat(value);
    } else {
        return engine::Json(value);
    }
}

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char may hold.
std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

// Floors to whole seconds, then to the day, and takes the difference as the clock, so 2024-03-05
// 07:08:09.6 becomes "2024-03-05 07:08:09". Flooring keeps the difference non-negative before 1970
// as well.
TAData::User::UTime::UTime(const Vorn::DateTime& time) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time.wallClock);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    tValue = text;
}

TAData::User::ModelBase::ModelBase(Group& group, User& user, std::string key)
    : m_user(user), m_key(std::move(key)) {
    group.Add(*this);
}

template <class T>
engine::Json TAData::User::Model<T>::ToJson() const {
    if constexpr (std::is_same_v<T, UTime>) {
        return engine::Json(m_value.tValue);
    } else {
        return PropertyJson(m_value);
    }
}

bool TAData::User::Group::TryFormat(std::string& text) {
    engine::Json object = engine::Json::object();
    for (ModelBase* model : m_models) {
        if (model->isChanged) {
            object[model->Key()] = model->ToJson();
            model->isChanged = false;
        }
    }
    text = object.empty() ? std::string() : engine::json::Write(object);
    return !object.empty();
}

TAData::User::SetOnceGroup::SetOnceGroup(User& user)
    : account_id(*this, user, "account_id"),
      channel(*this, user, "channel"),
      register_time(*this, user, "register_time"),
      ab_version(*this, user, "ab_version"),
      install_version(*this, user, "install_version"),
      first_game_start_time(*this, user, "first_game_start_time") {}

void TAData::User::SetOnceGroup::Upload() {
    std::string text;
    if (TryFormat(text)) {
        SdkTA::UserSetOnce(text);
    }
}

TAData::User::SetGroup::SetGroup(User& user)
    : device_id(*this, user, "device_id"),
      country_code(*this, user, "country_code"),
      fb_login(*this, user, "fb_login"),
      current_level(*this, user, "current_level"),
      current_stage(*this, user, "current_stage"),
      total_plays(*this, user, "total_plays"),
      language(*this, user, "language"),
      anime_speed(*this, user, "anime_speed"),
      auto_hint(*this, user, "auto_hint"),
      right_hand_mode(*this, user, "right_hand_mode"),
      total_treasure(*this, user, "total_treasure"),
      last_login_time(*this, user, "last_login_time"),
      last_coin(*this, user, "last_coin"),
      current_session_time(*this, user, "current_session_time") {}

void TAData::User::SetGroup::Upload() {
    // Written before TryFormat so that the session time is marked: this group therefore has
    // something to send on every upload, even when only a set-once property changed.
    current_session_time.Value(static_cast<float>(SdkTA::GetSessionTime()));
    std::string text;
    if (TryFormat(text)) {
        SdkTA::UserSet(text);
    }
}

void TAData::User::AddGroup::Upload() {
    std::string text;
    if (TryFormat(text)) {
        SdkTA::UserAdd(text);
    }
}

TAData::User::User() : m_setOnce(*this), m_set(*this) {}

void TAData::User::Upload() {
    if (!isDirty) {
        return;
    }
    m_setOnce.Upload();
    m_set.Upload();
    // Has to come last, because SetGroup::Upload writes current_session_time and that raises the
    // flag again; reset earlier, the user would stay dirty and upload at each threshold.
    isDirty = false;
}

// No comparison with the held value: writing the same value twice sends it twice. The value is
// stored after the send, so an exception from SdkTA leaves the old one in place.
template <class T>
void TAData::Common::Model<T>::Value(T value) {
    engine::Json object = engine::Json::object();
    object[m_key] = PropertyJson(value);
    SdkTA::SetSuperProperties(engine::json::Write(object));
    m_value = std::move(value);
}

// The body of Value is in this file, so other files can link only against the types listed here; a
// Common::Model of a new type needs its own line.
template class TAData::Common::Model<int>;
template class TAData::Common::Model<bool>;
template class TAData::Common::Model<float>;
template class TAData::Common::Model<std::string>;

TAData::Common::Common() = default;

void TAData::Common::InitData() {
    Player& player = DataMgr::S().player();
    const int wins = player.totalWinCount();
    // With 7 wins, stage is 7 and stage_id is 8.
    stage.Value(wins);
    stage_id.Value(wins + 1);
    ab_test.Value(DataMgr::S().gameInfo().abVersion());
    const auto& portrait = Sources().isPortrait;
    // 1 needs an installed source that answers false; without a source the value is 0.
    rotation.Value(portrait && !portrait() ? 1 : 0);
    level.Value(player.level());
}

TAData::LoginSources& TAData::Sources() {
    static LoginSources sources;
    return sources;
}

TAData::TAData() {
    m_Commons.InitData();
}

TAData::~TAData() = default;

// A missing key reads as 1, so a fresh install counts as a first login.
bool TAData::isFirstLogin() const {
    return PlayerPrefsMgr::GetInt(kFirstLoginKey, 1) == 1;
}

void TAData::isFirstLogin(bool value) {
    PlayerPrefsMgr::SetInt(kFirstLoginKey, value ? 1 : 0, true);
    PlayerPrefsMgr::Save(false);
}

void TAData::Login() {
    const LoginSources& sources = Sources();
    Player& player = DataMgr::S().player();
    User::SetOnceGroup& setOnce = m_users.SetOnce();
    User::SetGroup& set = m_users.Set();
    if (isFirstLogin()) {
        // Stored before the snapshot below, so the next Login takes the other branch.
        isFirstLogin(false);
        player.LoadAccountId();
        setOnce.ab_version.Value(DataMgr::S().gameInfo().abVersion());
        setOnce.install_version.Value(TorJni::GetAppVersion());
        setOnce.first_game_start_time.Value(User::UTime(Vorn::DateTime::Now()));
        set.fb_login.Value(sources.hasValidSocialLogin && sources.hasValidSocialLogin());
        set.current_level.Value(player.level());
        set.current_stage.Value(player.totalWinCount());
        set.total_plays.Value(player.totalPlayCount());
        set.language.Value(sources.languageEnName ? sources.languageEnName() : std::string());
        Settings& settings = DataMgr::S().settings();
        set.anime_speed.Value(settings.animationSpeed());
        set.auto_hint.Value(settings.autoHint());
        set.right_hand_mode.Value(settings.handMode());
        set.total_treasure.Value(sources.openStarChestCount ? sources.openStarChestCount() : 0);
        set.last_coin.Value(player.coins());
        setOnce.channel.Value(kChannel);
        // Sent at once rather than on the schedule. The user stays dirty, so the set group filled
        // above still goes out with the next upload.
        setOnce.Upload();
        m_Commons.current_bg_inuse.Value(1);
        m_Commons.current_bg_own.Value(2);
        m_Commons.current_bg_id.Value(
            sources.selectedBackgroundThemeIndex ? sources.selectedBackgroundThemeIndex() : 0);
        m_Commons.current_facecard_own.Value(1);
        m_Commons.current_faceback_inuse.Value(1);
        m_Commons.current_faceback_own.Value(2);
        m_Commons.current_effect_inuse.Value(1);
        m_Commons.current_effect_own.Value(1);
        m_Commons.coin.Value(0);
    } else if (const auto id = player.account_id(); !id || id->empty()) {
        player.LoadAccountId();
    }
    set.country_code.Value(Upper(sources.countryCode ? sources.countryCode() : std::string()));
    set.last_login_time.Value(User::UTime(Vorn::DateTime::Now()));
}

void TAData::OnNewDay() {
    // The timer keeps its count: at 40 ticks, the next tick makes 41, which passes the first
    // threshold of 1 and uploads.
    kTargetUpdateIndex = 0;
}

// Uploads fall on ticks 1, 121, 301 and 601, then every 300 ticks, as long as no new day resets
// the index. A step counts even when User::Upload finds nothing changed.
void TAData::OnUpdateTime() {
    timer += 1;
    if (kTargetUpdateTime[static_cast<std::size_t>(kTargetUpdateIndex)] <=
        static_cast<float>(timer)) {
        timer = 0;
        m_users.Upload();
        if (kTargetUpdateIndex < 3) {
            ++kTargetUpdateIndex;
        }
    }
}
