/*
 * Reads and writes the player's preferences straight through PlayerPrefsMgr, holding no copy of
 * its own, so a getter sees whatever was stored last. Getters and setters share the key and flag
 * helpers below, and two optional hooks carry calls to screens that this layer does not include.
 */
#include "data/blocks/settings.h"

#include <string>

#include "bridge/vel_ad.h"
#include "data/prefs/player_prefs_mgr.h"

namespace {

std::string Key(const char* suffix) {
    return std::string(Settings::kPrefix) + suffix;
}

int Get(const char* suffix, int defaultValue) {
    return PlayerPrefsMgr::GetInt(Key(suffix), defaultValue);
}

// Flags are kept as integers and only 1 counts as true, so a stored 2 reads as false whatever the
// default.
bool GetFlag(const char* suffix, bool defaultValue) {
    return Get(suffix, defaultValue ? 1 : 0) == 1;
}

void Store(const char* suffix, int value) {
    PlayerPrefsMgr::SetInt(Key(suffix), value, true);
    PlayerPrefsMgr::Save(false);
}

}  // namespace

Settings::Hooks& Settings::hooks() {
    static Hooks installed;
    return installed;
}

bool Settings::handMode() const {
    return GetFlag("handMode", true);
}
void Settings::handMode(bool value) {
    Store("handMode", value);
}

bool Settings::autoHint() const {
    return GetFlag("autoHint", true);
}
void Settings::autoHint(bool value) {
    Store("autoHint", value);
    // The value is stored before the hook runs, so a hook that reads the setting sees it off.
    // Turning hints on calls nothing.
    if (!value && hooks().cancelGuideHintOfPlayingTable) {
        hooks().cancelGuideHintOfPlayingTable();
    }
}

bool Settings::fontSize() const {
    // This getter can write: the first read fixes the device's choice, 0 on a tablet and 1
    // elsewhere, and later reads keep it.
    if (!PlayerPrefsMgr::HasKey(Key("fontSize"))) {
        Store("fontSize", VelAd::DeviceIsTablet() ? 0 : 1);
    }
    return Get("fontSize", 0) == 1;
}
void Settings::fontSize(bool value) {
    Store("fontSize", value);
}

int Settings::suit() const {
    return Get("suit", 0);
}
void Settings::suit(int value) {
    Store("suit", value);
}

int Settings::animationSpeed() const {
    return Get("animationSpeed", 1);
}
void Settings::animationSpeed(int value) {
    Store("animationSpeed", value);
}

bool Settings::sound() const {
    return GetFlag("sound", true);
}
void Settings::sound(bool value) {
    Store("sound", value);
}

bool Settings::hapticFeedback() const {
    return GetFlag("hapticFeedback", false);
}
void Settings::hapticFeedback(bool value) {
    Store("hapticFeedback", value);
}

int Settings::adaptMode() const {
    return Get("adaptMode", 2);
}

bool Settings::settingNewTag() const {
    return GetFlag("settingNewTag", true);
}
void Settings::settingNewTag(bool value) {
    Store("settingNewTag", value);
}

void Settings::OnAppUpgrade() {
    // With no hook installed the tag stays, so the hook must be in place before this runs.
    if (hooks().suitGuideStep && hooks().suitGuideStep() == -1) {
        settingNewTag(false);
    }
}
