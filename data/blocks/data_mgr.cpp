/*
 * Owns the game's data blocks and drives their upgrade, new-day and once-a-second hooks. Accessors
 * create a block on first use, and the checks go through the same accessors, so running their
 * hooks also creates the blocks. Update gathers frame time into a tick that checks the day before
 * it updates the player and analytics blocks. CommonDataMgr reaches all this through a raw
 * pointer, set in OnSingletonInit and cleared by the destructor.
 */
#include "data/blocks/data_mgr.h"

#include <memory>

#include "data/blocks/difficulty.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/blocks/s3_config.h"
#include "data/blocks/settings.h"
#include "data/prefs/player_prefs_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/time.h"
#include "framework/local_day.h"
#include "framework/utils.h"
#include "services/adinfo/ad_info.h"
#include "services/analytics/ta_data.h"

#include "bridge/vel_ad.h"

namespace {

// The reference stays valid until Reset drops the block, so callers should fetch it again rather
// than hold it across a Reset.
template <class T>
T& Made(std::unique_ptr<T>& block) {
    if (!block) {
        block = std::make_unique<T>();
    }
    return *block;
}

}  // namespace

bool CommonDataMgr::isOpenSound() const {
    return theDelegate == nullptr || theDelegate->GetIsOpenSound();
}

void CommonDataMgr::averageFps(float fps) {
    if (theDelegate != nullptr) {
        theDelegate->SetAverageFps(fps);
    }
}

int CommonDataMgr::totalPlayCount() const {
    return theDelegate == nullptr ? 0 : theDelegate->GetTotalPlayCount();
}

int CommonDataMgr::totalWinCount() const {
    return theDelegate == nullptr ? 0 : theDelegate->GetTotalWinCount();
}

int CommonDataMgr::todayWatchVideoCount() const {
    return theDelegate == nullptr ? 0 : theDelegate->GetTodayWatchVideoCount();
}

void CommonDataMgr::todayWatchVideoCount(int count) {
    if (theDelegate != nullptr) {
        theDelegate->SetTodayWatchVideoCount(count);
    }
}

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete block types, which are included above.
DataMgr::DataMgr() = default;

DataMgr::~DataMgr() {
    // Exists() comes first so that S() is not called once CommonDataMgr is gone. The comparison
    // leaves a delegate set by someone else in place.
    if (CommonDataMgr::Exists() && CommonDataMgr::S().theDelegate == this) {
        CommonDataMgr::S().theDelegate = nullptr;
    }
}

Player& DataMgr::player() {
    return Made(m_player);
}
Settings& DataMgr::settings() {
    return Made(m_settings);
}
GameInfo& DataMgr::gameInfo() {
    return Made(m_gameInfo);
}
AdInfo& DataMgr::adInfo() {
    return Made(m_adInfo);
}
S3Config& DataMgr::s3Config() {
    return Made(m_s3Config);
}
Record& DataMgr::record() {
    return Made(m_record);
}
Difficulty& DataMgr::difficulty() {
    return Made(m_difficulty);
}
Theme& DataMgr::theme() {
    return Made(m_theme);
}
TAData& DataMgr::taData() {
    return Made(m_taData);
}

// Each block is dropped before either check runs, so the hooks work on blocks made afresh from the
// store. Upgrade hooks run before new-day hooks.
void DataMgr::Reset() {
    m_player.reset();
    m_settings.reset();
    m_gameInfo.reset();
    m_adInfo.reset();
    m_s3Config.reset();
    m_record.reset();
    m_difficulty.reset();
    m_theme.reset();
    m_taData.reset();
    CheckUpgrade();
    CheckNewDay();
}

std::optional<std::string> DataMgr::GetIsUpgradeFromVersion() {
    std::string stored = PlayerPrefsMgr::GetString(kLastVersionKey);
    // On a first start the current version is stored and compared with itself below, so it does
    // not count as an upgrade.
    if (stored.empty()) {
        player();
        PlayerPrefsMgr::SetString(kLastVersionKey, kDataVersion, true);
        stored = kDataVersion;
    }
    if (Utils::ConvertVersionStringToNumber(stored) <
        Utils::ConvertVersionStringToNumber(kDataVersion)) {
        return stored;
    }
    return std::nullopt;
}

void DataMgr::CheckUpgrade() {
    if (const auto oldVersion = GetIsUpgradeFromVersion()) {
        for (GameData* block :
             std::initializer_list<GameData*>{&player(), &settings(), &gameInfo(), &theme(),
                                              &adInfo(), &s3Config(), &record(), &difficulty()}) {
            block->OnVersionUpgrade(*oldVersion);
        }
        VelAd::OnAppUpdate();
    }
    // Written after the hooks, so if the app ends during them the old version is still stored and
    // they run again. It also runs without an upgrade, which replaces a newer stored version with
    // this one.
    PlayerPrefsMgr::SetString(kLastVersionKey, kDataVersion, true);
}

void DataMgr::CheckNewDay() {
    const int stamp = PlayerPrefsMgr::GetInt(kPreDayKey, 0);
    if (!Vorn::LocalDay::IsNewDay(stamp)) {
        return;
    }
    // The first start only stores its day.
    if (stamp != 0) {
        for (GameData* block : std::initializer_list<GameData*>{
                 &player(), &settings(), &gameInfo(), &theme(), &adInfo(), &s3Config(), &record(),
                 &difficulty(), &taData()}) {
            block->OnNewDay();
        }
    }
    // Stored after the hooks: a hook that called CheckNewDay would still find the old stamp and
    // start the round again.
    PlayerPrefsMgr::SetInt(kPreDayKey, Vorn::LocalDay::TodayStamp(), true);
    PlayerPrefsMgr::Save(false);
}

void DataMgr::OnUpdateTime() {
    // Comes first so that the updates below already work on data rolled over to the new day.
    CheckNewDay();
    player().OnUpdateTime();
    taData().OnUpdateTime();
}

void DataMgr::Update() {
    m_timer += engine::Time::deltaTime();
    // m_timer starts at 1, so the first Update ticks at once. The excess is dropped: frames of 0.3
    // s tick at 1.2 s and start again from 0, and one long frame gives one tick.
    if (m_timer >= 1) {
        m_timer = 0;
        OnUpdateTime();
    }
}

void DataMgr::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) {
        CheckNewDay();
    }
}

void DataMgr::OnSingletonInit() {
    CommonDataMgr::S().theDelegate = this;
}

bool DataMgr::GetIsOpenSound() {
    return settings().sound();
}
void DataMgr::SetAverageFps(float fps) {
    gameInfo().averageFps(fps);
}
int DataMgr::GetTotalPlayCount() {
    return player().totalPlayCount();
}
int DataMgr::GetTotalWinCount() {
    return player().totalWinCount();
}
int DataMgr::GetTodayWatchVideoCount() {
    return adInfo().todayWatchVideoCount();
}
void DataMgr::SetTodayWatchVideoCount(int count) {
    adInfo().todayWatchVideoCount(count);
}
