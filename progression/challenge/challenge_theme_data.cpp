/*
 * Reads the challenge screens' month colours and special months from a JSON asset. Load fetches
 * the asset's bytes and hands them to Parse, which passes each array entry to ReadTheme or
 * ReadSpecialMonth; these use ReadInt and ReadColor for the single values. An empty optional from
 * a value reader makes the entry reader give up the whole entry, and Parse then logs it and goes
 * on with the next.
 */
#include "progression/challenge/challenge_theme_data.h"

#include <cstddef>

#include "data/res/res_mgr.h"
#include "engine/json/json.h"
#include "framework/log.h"

namespace {

// Needs exactly four numbers, whole or fractional; their range is not checked here.
std::optional<engine::Color> ReadColor(const engine::Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 4) {
        return std::nullopt;
    }
    float channels[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number()) {
            return std::nullopt;
        }
        channels[i] = (*it)[i].get<float>();
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// Only whole JSON numbers count: 3 is read, while 3.0 and "3" give nothing.
std::optional<int> ReadInt(const engine::Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<int>();
}

// All or nothing: the id, the month and all eight colours must be readable, so a theme that gets
// through has no colour left at its default.
std::optional<ChallengeThemeData> ReadTheme(const engine::Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    ChallengeThemeData theme;
    const auto id = ReadInt(entry, "id");
    const auto month = ReadInt(entry, "month");
    if (!id || !month) {
        return std::nullopt;
    }
    theme.id = *id;
    theme.month = *month;
    // Pairs a JSON key with the member it fills, so one loop can read all the colours. A new
    // colour needs a row in this table, and from then on entries without that key are rejected.
    struct Field {
        const char* key;
        engine::Color ChallengeThemeData::*member;
    };
    static constexpr Field kColors[] = {
        {"backgroundColor1", &ChallengeThemeData::backgroundColor1},
        {"backgroundColor2", &ChallengeThemeData::backgroundColor2},
        {"backgroundColor3", &ChallengeThemeData::backgroundColor3},
        {"titleColor", &ChallengeThemeData::titleColor},
        {"titleLightColor", &ChallengeThemeData::titleLightColor},
        {"titleOutlineColor", &ChallengeThemeData::titleOutlineColor},
        {"frameLightColor", &ChallengeThemeData::frameLightColor},
        {"medalRoomColor", &ChallengeThemeData::medalRoomColor},
    };
    for (const Field& field : kColors) {
        const auto color = ReadColor(entry, field.key);
        if (!color) {
            return std::nullopt;
        }
        theme.*field.member = *color;
    }
    return theme;
}

std::optional<SpecialMonthData> ReadSpecialMonth(const engine::Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto id = ReadInt(entry, "id");
    const auto year = ReadInt(entry, "year");
    const auto month = ReadInt(entry, "month");
    const auto res = entry.find("medalRes");
    if (!id || !year || !month || res == entry.end() || !res->is_string()) {
        return std::nullopt;
    }
    return SpecialMonthData{*id, *year, *month, res->get<std::string>()};
}

}  // namespace

std::optional<DailyChallengeThemeData> DailyChallengeThemeData::Parse(std::string_view text) {
    // Comments are allowed in the asset's text, which plain JSON would not permit.
    const auto json = engine::json::Parse(text, engine::JsonComments::Allowed);
    if (!json || !json->is_object()) {
        Vorn::Log::e("DailyChallengeThemeData: not a JSON object");
        return std::nullopt;
    }
    DailyChallengeThemeData data;
    // A missing array, or a value that is not an array, just leaves the list empty; Parse still
    // succeeds.
    if (const auto it = json->find("challengeThemeDatas"); it != json->end() && it->is_array()) {
        for (const engine::Json& entry : *it) {
            if (auto theme = ReadTheme(entry)) {
                data.challengeThemeDatas.push_back(*theme);
            } else {
                // The rejected entry is written out in full, since the readers do not report which
                // key failed.
                Vorn::Log::e("DailyChallengeThemeData: a month theme is unreadable: {0}",
                             engine::json::Write(entry));
            }
        }
    }
    if (const auto it = json->find("specialMonths"); it != json->end() && it->is_array()) {
        for (const engine::Json& entry : *it) {
            if (auto special = ReadSpecialMonth(entry)) {
                data.specialMonths.push_back(*special);
            } else {
                Vorn::Log::e("DailyChallengeThemeData: a special month is unreadable: {0}",
                             engine::json::Write(entry));
            }
        }
    }
    return data;
}

std::optional<DailyChallengeThemeData> DailyChallengeThemeData::Load() {
    const auto asset = ResMgr::S().LoadAsset<DataAsset>(kBundle, kAsset);
    if (!asset) {
        return std::nullopt;
    }
    // The view is given its length explicitly, so the bytes need no terminating zero. Parse copies
    // what it keeps, so the result does not point into the asset.
    const auto* begin = reinterpret_cast<const char*>(asset->bytes.data());
    return Parse(std::string_view(begin, asset->bytes.size()));
}
