#pragma once

#include <functional>

#include "data/blocks/data_mgr.h"

// The player's game settings, stored under "Setting_" keys (backed up, deferred save).
class Settings : public DataMgr::GameData {
public:
    static constexpr const char* kPrefix = "Setting_";

    // What the settings ask of screens above the data layer; empty until their owners install
    // them: the playing table's guide-hint cancel and the suit guide's progress.
    struct Hooks {
        std::function<void()> cancelGuideHintOfPlayingTable;
        std::function<int()> suitGuideStep;
    };
    static Hooks& hooks();

    bool handMode() const;
    void handMode(bool value);
    bool autoHint() const;
    void autoHint(bool value);
    // Large cards; the first read stores the device's default (medium on tablets).
    bool fontSize() const;
    void fontSize(bool value);
    int suit() const;
    void suit(int value);
    int animationSpeed() const;
    void animationSpeed(int value);
    bool sound() const;
    void sound(bool value);
    bool hapticFeedback() const;
    void hapticFeedback(bool value);
    int adaptMode() const;
    bool settingNewTag() const;
    void settingNewTag(bool value);

    // On an app upgrade: the new-feature tag goes once the suit guide has finished.
    void OnAppUpgrade();
};
