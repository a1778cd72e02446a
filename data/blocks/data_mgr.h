#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/singleton.h"

class Player;
class Settings;
class GameInfo;
class AdInfo;
class S3Config;
class Record;
class Difficulty;
class Theme;
class TAData;

// What framework code asks of the game's data without knowing DataMgr.
class CommonDataMgrDelegate {
public:
    virtual ~CommonDataMgrDelegate() = default;
    virtual bool GetIsOpenSound() = 0;
    virtual void SetAverageFps(float fps) = 0;
    virtual int GetTotalPlayCount() = 0;
    virtual int GetTotalWinCount() = 0;
    virtual int GetTodayWatchVideoCount() = 0;
    virtual void SetTodayWatchVideoCount(int count) = 0;
};

// Forwards to its delegate, which DataMgr sets when it is created. Without a delegate the
// reads answer the stored defaults (sound on, no plays, wins or videos) and the writes are
// dropped.
class CommonDataMgr : public Vorn::TSingleton<CommonDataMgr> {
public:
    CommonDataMgrDelegate* theDelegate = nullptr;

    bool isOpenSound() const;
    void averageFps(float fps);
    int totalPlayCount() const;
    int totalWinCount() const;
    int todayWatchVideoCount() const;
    void todayWatchVideoCount(int count);
};

// Owns the data blocks, each made on first read from the stored values, and fans the new-day
// and version-upgrade checks out to them; ticks once a second of game time.
class DataMgr : public Vorn::TSingleton<DataMgr>, public CommonDataMgrDelegate {
public:
    // Base of every data block; the hooks are empty by default.
    class GameData {
    public:
        virtual ~GameData() = default;
        virtual void OnNewDay() {}
        virtual void OnUpdateTime() {}
        virtual void OnVersionUpgrade(const std::string& /*oldVersion*/) {}
    };

    static constexpr const char* kDataVersion = "1.0.0";
    static constexpr const char* kLastVersionKey = "DataMgr_LastVersion";
    static constexpr const char* kPreDayKey = "DataMgr_PreDay";

    DataMgr();
    ~DataMgr() override;

    Player& player();
    Settings& settings();
    GameInfo& gameInfo();
    AdInfo& adInfo();
    S3Config& s3Config();
    Record& record();
    Difficulty& difficulty();
    Theme& theme();
    TAData& taData();

    // Drops every block, then runs the version and day checks.
    void Reset();
    void CheckUpgrade();
    // The stored data version when it is older than this build's; nothing otherwise.
    std::optional<std::string> GetIsUpgradeFromVersion();
    void CheckNewDay();
    // The 1-second tick.
    void OnUpdateTime();

    // Called every frame by the game manager.
    void Update();
    // Called by the game manager when the app pauses (true) or resumes (false).
    void OnApplicationPause(bool pauseStatus);

    void OnSingletonInit() override;

    bool GetIsOpenSound() override;
    void SetAverageFps(float fps) override;
    int GetTotalPlayCount() override;
    int GetTotalWinCount() override;
    int GetTodayWatchVideoCount() override;
    void SetTodayWatchVideoCount(int count) override;

private:
    float m_timer = 1;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<GameInfo> m_gameInfo;
    std::unique_ptr<AdInfo> m_adInfo;
    std::unique_ptr<S3Config> m_s3Config;
    std::unique_ptr<Record> m_record;
    std::unique_ptr<Difficulty> m_difficulty;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<TAData> m_taData;
};
