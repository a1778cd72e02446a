#pragma once

#include <string>

#include "data/blocks/data_mgr.h"

// Counters around adverts and advert-paid features: today's videos, spins and flip cards, the
// free first uses of the magic wand and the shuffle (stored under "AdInfo_" keys), and the
// per-launch appear counters of the spin buttons and the result box.
class AdInfo : public DataMgr::GameData {
public:
    static constexpr const char* kPrefix = "AdInfo_";
    static std::string Key(const std::string& key) { return kPrefix + key; }

    bool isMoreGameCached = false;
    bool isMoreBannerCached = false;

    int todayWatchVideoCount() const;
    void todayWatchVideoCount(int value);
    int todayLuckySpinCount() const;
    void todayLuckySpinCount(int value);
    bool todayFirstInGameSpin() const;
    void todayFirstInGameSpin(bool value);
    int todayFlipCardCount() const;
    void todayFlipCardCount(int value);
    bool firstOfMagicNormal() const;
    void firstOfMagicNormal(bool value);
    bool firstOfMagicDead() const;
    void firstOfMagicDead(bool value);
    bool firstOfMagic() const;
    void firstOfMagic(bool value);
    bool firstOfShuffle() const;
    void firstOfShuffle(bool value);
    bool todayOpenedMoreGame() const;
    void todayOpenedMoreGame(bool value);

    // Start at the remote appear interval on first read.
    int countTimesOfHomeSpinButton();
    void countTimesOfHomeSpinButton(int value) { m_countTimesOfHomeSpinButton = value; }
    int countTimesOfGameSpinButton();
    void countTimesOfGameSpinButton(int value) { m_countTimesOfGameSpinButton = value; }
    int countTimesOfResultBox();
    void countTimesOfResultBox(int value) { m_countTimesOfResultBox = value; }

    double lastShowPauseFullSecs() const { return _lastShowPauseFullSecs; }
    void lastShowPauseFullSecs(double value) { _lastShowPauseFullSecs = value; }

    void OnNewDay() override;

private:
    int m_countTimesOfHomeSpinButton = -1;
    int m_countTimesOfGameSpinButton = -1;
    int m_countTimesOfResultBox = -1;
    double _lastShowPauseFullSecs = 0;
};
