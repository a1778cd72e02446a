#pragma once

#include <functional>

#include "data/blocks/data_mgr.h"

// The remote game settings as typed values with built-in defaults, each asked afresh.
class S3Config : public DataMgr::GameData {
public:
    // Whether purchases are supported; the purchase manager installs its answer. Until then,
    // and in this game, they are not.
    static inline std::function<bool()> isIapSupported;

    int GetMoreGameEntranceLevelLimit() const;
    bool GetShareIsOpen() const;
    int GetResultBoxAppearInterval() const;
    int GetUpdateBonusThisVersion() const;
    bool Change_Background() const;
    float GetPauseFullScreenTime() const;
    int GetOneDayMaxLuckySpinCount() const;
    int GetHomeSpinButtonAppearInterval() const;
    int GetGameSpinButtonAppearInterval() const;
    bool GetRateOpen() const;
    // Whether the rate dialog may open by itself in this country.
    bool GetAutoShowRate() const;
    int GetSpinButtonRecurrenceInterval() const;
    int GetMoreGameStartCacheLevelLimit() const;
    int GetBannerStartCacheLevelLimit() const;
    int GetShowMoreGameDayLimit() const;
    int GetOneDayMaxFlipCardCount() const;
    bool GetRemoveAdsButtonIsActive() const;
    bool GetShareHasReward() const;
    bool GetNotificationSettingIsOpen() const;
};
