/*
 * Loads the difficulty tables once and adjusts a tier's level and progress after each win or loss.
 * Rows supply the fixed settings, while level, progress and flags are read from and written to the
 * preferences on each access, under keys ending in the tier's index. increasedProgress lives in
 * memory only, so callers must work on the tiers held here and not on copies. FindUnlocking uses
 * both kinds of state to pick the current tier.
 */
#include "data/blocks/difficulty.h"

#include <algorithm>
#include <charconv>

#include "data/prefs/player_prefs_mgr.h"
#include "data/res/res_mgr.h"
#include "engine/core/saturating.h"
#include "framework/json_helper.h"
#include "framework/log.h"

namespace {

constexpr const char* kBundle = "datas/game";

// Empty pieces are kept and the result has at least one entry: "3,,5" gives "3", "" and "5", and
// an empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last piece end is npos, and substr cuts the oversized count down to the rest of
        // the text.
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

// A decimal integer; a piece that is not one is logged and read as 0.
int Decimal(std::string_view piece) {
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece has to be consumed, so "12x", " 12" and an empty piece all read as 0, as
    // does a number too large for int.
    if (error != std::errc() || end != piece.data() + piece.size()) {
        Vorn::Log::e("Difficulty: not a decimal id \"" + std::string(piece) + "\"");
        return 0;
    }
    return value;
}

}  // namespace

Difficulty::ExplicitDifficulty Difficulty::ExplicitDifficulty::FromRow(const engine::Json& row) {
    ExplicitDifficulty tier;
    tier.index = JsonHelper::GetInt(row, "index", 0);
    if (const engine::Json* name = JsonHelper::GetJsonData(row, "name");
        name && name->is_string()) {
        tier.name = name->get<std::string>();
    }
    tier.winExp = JsonHelper::GetInt(row, "winExp", 0);
    tier.combExp = JsonHelper::GetInt(row, "combExp", 0);
    tier.defaultExp = JsonHelper::GetInt(row, "defaultExp", 0);
    tier.startLevel = JsonHelper::GetInt(row, "start", 0);
    const engine::Json* ids = JsonHelper::GetJsonData(row, "implicitDifficultyIds");
    // The ids may be text such as "1,2,3" or a single number. Both branches add at least one id,
    // so a tier built from a row has a non-empty list and its top level is at least 0.
    if (ids != nullptr && ids->is_string()) {
        for (const std::string& piece : Split(ids->get<std::string>(), ',')) {
            tier.allImplicitDifficultyIds.push_back(Decimal(piece));
        }
    } else {
        tier.allImplicitDifficultyIds.push_back(
            JsonHelper::GetInt(row, "implicitDifficultyIds", 0));
    }
    const std::string config = JsonHelper::GetString(row, "randomConfig", "");
    if (!config.empty()) {
        // "5:70;6:30" gives ids 5, 6 and weights 70, 30. A malformed pair is skipped whole, which
        // keeps both lists the same length and their positions matched.
        for (const std::string& pair : Split(config, ';')) {
            const std::vector<std::string> parts = Split(pair, ':');
            if (parts.size() != 2) {
                Vorn::Log::e("Difficulty: malformed random pair \"" + pair + "\"");
                continue;
            }
            tier.randomImplicitDifficultyIds.push_back(Decimal(parts[0]));
            tier.randomImplicitDifficultyWeights.push_back(Decimal(parts[1]));
        }
    }
    return tier;
}

// Tier 2 stores its level under "Difficulty_EDLevel_2", so changing a tier's index in the table
// detaches it from its saved state.
std::string Difficulty::ExplicitDifficulty::Key(const char* name) const {
    return std::string(kPrefix) + name + std::to_string(index);
}

// Experience is counted in hundredths: a defaultExp of 25 starts the tier at 0.25.
float Difficulty::ExplicitDifficulty::progress() const {
    return PlayerPrefsMgr::GetFloat(Key("EDProgress_"), static_cast<float>(defaultExp) / 100);
}

void Difficulty::ExplicitDifficulty::progress(float value) {
    PlayerPrefsMgr::SetFloat(Key("EDProgress_"), value, true);
}

// The cap also covers a stored level beyond the current list: a stored 7 with five ids reads as 4.
int Difficulty::ExplicitDifficulty::level() const {
    const int top = static_cast<int>(allImplicitDifficultyIds.size()) - 1;
    return std::min(PlayerPrefsMgr::GetInt(Key("EDLevel_"), startLevel), top);
}

void Difficulty::ExplicitDifficulty::level(int value) {
    const int n = static_cast<int>(allImplicitDifficultyIds.size());
    // One step back is enough for Win and Lose, which ask for at most level() + 1, and level() is
    // at most n - 1.
    if (value >= n) {
        value -= 1;
    }
    // Read before the new value is stored, since otherwise the comparison below would always find
    // them equal.
    const int oldLevel = level();
    value = std::max(value, 0);
    PlayerPrefsMgr::SetInt(Key("EDLevel_"), value, true);
    // Random deals start when the level stays at the top. With five ids, a win at 4 asks for 5, is
    // set back to 4 and turns the flag on; moving from 3 to 4 turns it off.
    nextDealUseRandom(value == n - 1 && value == oldLevel);
}

bool Difficulty::ExplicitDifficulty::lastDealIsWin() const {
    // Defaults to won, so a first win on a tier earns combExp.
    return PlayerPrefsMgr::GetInt(Key("EDLastDealWin_"), 1) == 1;
}

void Difficulty::ExplicitDifficulty::lastDealIsWin(bool value) {
    PlayerPrefsMgr::SetInt(Key("EDLastDealWin_"), value ? 1 : 0, true);
}

void Difficulty::ExplicitDifficulty::nextDealUseRandom(bool value) {
    PlayerPrefsMgr::SetInt(Key("EDNextDealRandom_"), value ? 1 : 0, true);
}

void Difficulty::ExplicitDifficulty::AddProgress(int exp) {
    const float before = progress();
    const float after = std::min(before + static_cast<float>(exp) / 100, 1.0f);
    progress(after);
    // Holds the gain after the cap, for the latest call only: 0.75 plus 50 hundredths stores 1 and
    // a gain of 0.25.
    increasedProgress = after - before;
}

// A normal win raises the level; one that was too difficult lowers it and breaks the winning run,
// yet still earns winExp. The level moves before the progress test, so a tier at full progress
// keeps adapting.
void Difficulty::ExplicitDifficulty::Win(bool tooDifficult) {
    if (!tooDifficult) {
        level(engine::SaturatingAdd(level(), 1));
        if (progress() >= 1) {
            return;
        }
        // The previous result has to be read before the next line overwrites it: a win after a win
        // earns combExp, otherwise winExp.
        AddProgress(lastDealIsWin() ? combExp : winExp);
        lastDealIsWin(true);
        return;
    }
    level(engine::SaturatingAdd(level(), -1));  // the stored level may be any int
    lastDealIsWin(false);
    if (progress() >= 1) {
        return;
    }
    AddProgress(winExp);
}

void Difficulty::ExplicitDifficulty::Lose() {
    level(engine::SaturatingAdd(level(), -1));  // the stored level may be any int
    lastDealIsWin(false);
}

Difficulty::ImplicitDifficulty Difficulty::ImplicitDifficulty::FromRow(const engine::Json& row) {
    // Filled by position, so the order must match the members' order in the struct.
    return {JsonHelper::GetInt(row, "id", 0), JsonHelper::GetInt(row, "level", 0),
            JsonHelper::GetInt(row, "subIndex", 0), JsonHelper::GetInt(row, "gameMode", 0),
            JsonHelper::GetInt(row, "winDealProbs", 0)};
}

template <class Row>
std::vector<Row> Difficulty::ParseTable(std::string_view json) {
    std::vector<Row> rows;
    const auto parsed = engine::json::Parse(json);
    if (!parsed || !parsed->is_array()) {
        Vorn::Log::e("Difficulty: a table is not a JSON array");
        return rows;
    }
    for (const engine::Json& row : *parsed) {
        rows.push_back(Row::FromRow(row));
    }
    return rows;
}

// The template's body is in this file, so a further row type used elsewhere needs its own
// instantiation here.
template std::vector<Difficulty::ExplicitDifficulty>
    Difficulty::ParseTable<Difficulty::ExplicitDifficulty>(std::string_view);
template std::vector<Difficulty::ImplicitDifficulty>
    Difficulty::ParseTable<Difficulty::ImplicitDifficulty>(std::string_view);

namespace {

template <class Row>
std::vector<Row> LoadTable(const char* assetName) {
    const auto asset = ResMgr::S().LoadAsset<TextAsset>(kBundle, assetName);
    if (!asset) {
        Vorn::Log::e(std::string("Difficulty: no table ") + assetName);
        return {};
    }
    return Difficulty::ParseTable<Row>(asset->text);
}

}  // namespace

std::vector<Difficulty::ExplicitDifficulty>& Difficulty::explicitDifficulties() {
    // The optional tells "not loaded" from "loaded but empty", so a missing or broken table is not
    // tried again on each call.
    if (!m_explicitDifficulties) {
        m_explicitDifficulties = LoadTable<ExplicitDifficulty>("ExplicitDifficulty");
    }
    return *m_explicitDifficulties;
}

std::vector<Difficulty::ImplicitDifficulty>& Difficulty::implicitDifficulties() {
    if (!m_implicitDifficulties) {
        m_implicitDifficulties = LoadTable<ImplicitDifficulty>("ImplicitDifficulty");
    }
    return *m_implicitDifficulties;
}

Difficulty::ExplicitDifficulty* Difficulty::FindUnlocking(std::vector<ExplicitDifficulty>& tiers) {
    for (ExplicitDifficulty& tier : tiers) {
        // A tier that has just reached 1 is still returned while its gain is above 0. After a
        // restart the gain is 0 and the search moves on. The result points into the vector and is
        // null when no tier qualifies.
        if (tier.progress() < 1 || tier.increasedProgress > 0) {
            return &tier;
        }
    }
    return nullptr;
}

Difficulty::ExplicitDifficulty* Difficulty::GetUnlockingExplicitDifficulty() {
    return FindUnlocking(explicitDifficulties());
}
