#pragma once

#include <optional>
#include <string>

#include "bridge/sdk_adjust.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/level_table.h"
#include "engine/json/json.h"

// The player profile: coins, experience and level, play and win counters, name, analytics
// account id and a few one-off flags, stored under "Player_" keys. Loads the level table
// ("LevelExp" of "datas/game") when it is made.
class Player : public DataMgr::GameData {
public:
    static constexpr const char* kPrefix = "Player_";
    static constexpr const char* kAccountIdToast = "获取成功AccountId: ";

    Player();
    ~Player() override;

    int useCoinMagic = 0;
    int undisplayedCoins() const { return m_undisplayedCoins; }
    void undisplayedCoins(int value) { m_undisplayedCoins = value; }

    int coins() const;
    void coins(int value);
    int totalExp() const;
    void totalExp(int value);
    int level() const { return GetLevelOfExp(totalExp()); }
    int playerAbility() const;
    void playerAbility(int value);
    int totalPlayCount() const;
    void totalPlayCount(int value);
    int totalWinCount() const;
    void totalWinCount(int value);
    int totalRandomPlayCount() const;
    void totalRandomPlayCount(int value);
    int totalRandomWinCount() const;
    void totalRandomWinCount(int value);
    void lastRandomDealIsWin(bool value);
    void lastDealIsWin(bool value);
    bool failedTimes() const;
    void failedTimes(bool value);
    bool first_move() const;
    void first_move(bool value);
    int dailyPlayCount() const;
    void dailyPlayCount(int value);
    int dailyWinCount() const;
    void dailyWinCount(int value);
    int oldPlayerState() const;
    void oldPlayerState(int value);
    bool isOldPlayer() const { return oldPlayerState() == 1; }
    int totalAllPlayCount() const;
    void totalAllPlayCount(int value);
    int firstPlayTime() const;
    void firstPlayTime(int value);
    std::string name() const;
    void name(const std::string& value);
    // Nothing while no id is stored.
    std::optional<std::string> account_id() const;
    void account_id(const std::string& value);
    bool isGreenBg() const;
    void isGreenBg(bool value);
    // Whole days from the first day of play to today; the first read stores today.
    int days() const;

    int GetLevelOfExp(int exp) const { return m_levels.GetLevelOfExp(exp); }
    int GetLevelNeededTotalExp(int level) const { return m_levels.GetLevelNeededTotalExp(level); }
    int GetNextLevelNeededExp(int totalExp) const {
        return m_levels.GetNextLevelNeededExp(totalExp);
    }
    int GetCurrentLevelExp(int totalExp) const { return m_levels.GetCurrentLevelExp(totalExp); }

    void OnNewDay() override;

    // The coins and level of a cloud backup envelope as restored (see PlayerPrefsMgr::ReadBackup);
    // false when either is missing or no integer.
    bool ParseBackedupData(const engine::Json* jsonData, int& nCoins, int& nLevel) const;

    void LoadAccountId();
    void SetTaData(const std::string& id);
    void AttributionChangedCallback(const SDKAdjust::Attribution& att);

private:
    static std::string Key(const char* suffix) { return std::string(kPrefix) + suffix; }
    static void StoreBackedUp(const char* suffix, int value);
    void PreloadDatas();

    int m_undisplayedCoins = 0;
    LevelTable m_levels;
};
