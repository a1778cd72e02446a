/*
 * Keeps the player's advert counters and flags, each stored under its own prefixed key in the
 * player preferences. The stored values go through Get, GetFlag and Store, so nothing is cached
 * here and a write is followed at once by a save. The three appear counters live in members
 * instead and take their start from the remote settings through StartAt. OnNewDay puts the daily
 * values back to their defaults and leaves the first-use flags and the appear counters alone.
 */
#include "services/adinfo/ad_info.h"

#include <functional>

#include "data/blocks/s3_config.h"
#include "data/prefs/player_prefs_mgr.h"

namespace {

int Get(const char* name, int defaultValue) {
    return PlayerPrefsMgr::GetInt(AdInfo::Key(name), defaultValue);
}

// Flags are stored as integers and only 1 reads as true. A key that was never stored reads as
// defaultValue.
bool GetFlag(const char* name, bool defaultValue) {
    return Get(name, defaultValue ? 1 : 0) == 1;
}

void Store(const char* name, int value, bool backup) {
    PlayerPrefsMgr::SetInt(AdInfo::Key(name), value, backup);
    PlayerPrefsMgr::Save(false);
}

// The counter, first set to the remote interval while it is still -1.
template <class Interval>
int StartAt(int& counter, Interval interval) {
    // -1 marks a counter that has not started, so setting it to -1 makes the next read fetch the
    // interval again. With an interval of 3 the first read gives 3; once the setter stores 2,
    // reads give 2.
    if (counter == -1) {
        counter = interval(DataMgr::S().s3Config());
    }
    return counter;
}

}  // namespace

int AdInfo::todayWatchVideoCount() const {
    return Get("todayWatchVideoCount", 0);
}
void AdInfo::todayWatchVideoCount(int value) {
    Store("todayWatchVideoCount", value, false);
}

int AdInfo::todayLuckySpinCount() const {
    return Get("todayLuckySpinCount", 0);
}
void AdInfo::todayLuckySpinCount(int value) {
    Store("todayLuckySpinCount", value, false);
}

bool AdInfo::todayFirstInGameSpin() const {
    return GetFlag("todayFirstInGameSpin", true);
}
void AdInfo::todayFirstInGameSpin(bool value) {
    Store("todayFirstInGameSpin", value, false);
}

int AdInfo::todayFlipCardCount() const {
    return Get("todayFlipCardCount", 0);
}
void AdInfo::todayFlipCardCount(int value) {
    Store("todayFlipCardCount", value, false);
}

bool AdInfo::firstOfMagicNormal() const {
    return GetFlag("firstOfMagicNormal", true);
}
void AdInfo::firstOfMagicNormal(bool value) {
    Store("firstOfMagicNormal", value, true);
}

bool AdInfo::firstOfMagicDead() const {
    return GetFlag("firstOfMagicDead", true);
}
void AdInfo::firstOfMagicDead(bool value) {
    Store("firstOfMagicDead", value, true);
}

bool AdInfo::firstOfMagic() const {
    // The stored key differs from the method's name. Getter and setter must keep using the same
    // one, or a stored value is no longer found.
    return GetFlag("firstOfMagicDeadB", true);
}
void AdInfo::firstOfMagic(bool value) {
    Store("firstOfMagicDeadB", value, true);
}

bool AdInfo::firstOfShuffle() const {
    return GetFlag("firstOfShuffle", true);
}
void AdInfo::firstOfShuffle(bool value) {
    Store("firstOfShuffle", value, true);
}

bool AdInfo::todayOpenedMoreGame() const {
    return GetFlag("todayOpenedMoreGame", false);
}
void AdInfo::todayOpenedMoreGame(bool value) {
    Store("todayOpenedMoreGame", value, false);
}

int AdInfo::countTimesOfHomeSpinButton() {
    return StartAt(m_countTimesOfHomeSpinButton,
                   std::mem_fn(&S3Config::GetHomeSpinButtonAppearInterval));
}

int AdInfo::countTimesOfGameSpinButton() {
    return StartAt(m_countTimesOfGameSpinButton,
                   std::mem_fn(&S3Config::GetGameSpinButtonAppearInterval));
}

int AdInfo::countTimesOfResultBox() {
    return StartAt(m_countTimesOfResultBox, std::mem_fn(&S3Config::GetResultBoxAppearInterval));
}

void AdInfo::OnNewDay() {
    todayWatchVideoCount(0);
    todayLuckySpinCount(0);
    todayFirstInGameSpin(true);
    todayFlipCardCount(0);
    todayOpenedMoreGame(false);
}
