#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

// One month's colours of the challenge screens; `id` is the month - 1.
struct ChallengeThemeData {
    int id = 0;
    int month = 0;
    engine::Color backgroundColor1;
    engine::Color backgroundColor2;
    engine::Color backgroundColor3;
    engine::Color titleColor;
    engine::Color titleLightColor;
    engine::Color titleOutlineColor;
    engine::Color frameLightColor;
    engine::Color medalRoomColor;
};

struct SpecialMonthData {
    int id = 0;
    int year = 0;
    int month = 0;
    std::string medalRes;
};

// The data asset "DailyChallengeThemeData" of the bundle "data/dailychallenge": a JSON object
// with the arrays "challengeThemeDatas" and "specialMonths"; colours are [r, g, b, a] in 0..1.
struct DailyChallengeThemeData {
    static constexpr const char* kBundle = "data/dailychallenge";
    static constexpr const char* kAsset = "DailyChallengeThemeData";

    std::vector<ChallengeThemeData> challengeThemeDatas;
    std::vector<SpecialMonthData> specialMonths;

    // Nothing (logged) when the text is not such an object; a bad entry is logged and skipped.
    static std::optional<DailyChallengeThemeData> Parse(std::string_view text);
    // From the bundle; nothing when it or the asset is missing or unreadable.
    static std::optional<DailyChallengeThemeData> Load();
};
