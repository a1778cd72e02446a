#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace native {

// What the desktop stand-in answers in place of a phone's settings, read from the JSON file
// "native_settings.json" in the data folder:
//
//     {"testSwitches": {"Debug": true, "Fps": true},
//      "systemSettings": {"accelerometer_rotation": 1},
//      "tablet": false,
//      "adFill": {"interstitial": false},      // kinds: banner, bbanner, interstitial,
//                                              // rewardedvideo, native, splash
//      "adBreakSeconds": 3,
//      "consentNeeded": false, "consentChoice": true,
//      "socialLogin": false,
//      "purchasesSucceed": false,
//      "organic": true,
//      "safeArea": {"top": 80, "bottom": 0, "left": 0, "right": 0},   // pixels, portrait
//      "safeAreaBottom": 0}                                          // extra bottom strip
//
// A missing file gives every switch off, every system setting 0, no tablet, every advert kind
// filled, a break of 3 s, no consent asked, social log-in off, every purchase failing, an organic
// install and the whole window safe; a malformed one is logged and gives the same. A member of the
// wrong type is logged and skipped. Unsafe edges of the screen in pixels, as a phone held upright
// has them.
struct SafeAreaInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    bool none() const { return top == 0 && bottom == 0 && left == 0 && right == 0; }
};

struct StandInSettings {
    static constexpr const char* kFileName = "native_settings.json";

    std::map<std::string, bool, std::less<>> testSwitches;
    std::map<std::string, int, std::less<>> systemSettings;
    bool tablet = false;
    std::map<std::string, bool, std::less<>> adFill;
    float adBreakSeconds = 3;
    bool consentNeeded = false;
    // The player's answer on a headless run.
    bool consentChoice = true;
    bool socialLogin = false;
    // The store confirms every purchase (a developer's test purchase) instead of failing it.
    bool purchasesSucceed = false;
    bool organic = true;
    SafeAreaInsets safeArea;
    // What "getSafeAreaBottom" answers, in pixels.
    int safeAreaBottom = 0;

    // Whether adverts of this kind ("interstitial", ...) fill; true unless switched off.
    bool Fills(std::string_view kind) const;

    static StandInSettings Load(const std::filesystem::path& dataFolder);
};

}  // namespace native
