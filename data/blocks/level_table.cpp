/*
 * Converts total experience to levels and back from one table of thresholds. The entries must
 * ascend, since the lookup is a binary search. GetLevelOfExp and GetLevelNeededTotalExp mirror
 * each other, and the two remaining queries combine them, so both formulas have to change
 * together.
 */
#include "data/blocks/level_table.h"

#include <algorithm>

#include "engine/json/json.h"
#include "framework/json_helper.h"

LevelTable::LevelTable(std::vector<int> expToLevel) : m_expToLevel(std::move(expToLevel)) {
    const std::size_t n = m_expToLevel.size();
    m_lastLevelUpExp = n >= 2 ? m_expToLevel[n - 1] - m_expToLevel[n - 2] : 0;
}

bool LevelTable::Parse(std::string_view json, std::vector<int>& entries) {
    const auto parsed = engine::json::Parse(json);
    if (!parsed || !parsed->is_array()) {
        return false;
    }
    entries.clear();
    for (const auto& row : *parsed) {
        entries.push_back(JsonHelper::GetInt(row, "Exp", 0));
    }
    return true;
}

int LevelTable::GetLevelOfExp(int exp) const {
    if (m_expToLevel.empty()) {
        return 1;
    }
    const auto below = std::lower_bound(m_expToLevel.begin(), m_expToLevel.end(), exp);
    const int k = static_cast<int>(below - m_expToLevel.begin());
    const int n = static_cast<int>(m_expToLevel.size());
    // With {100, 250, 450}, 250 is an exact hit at k = 1 and gives level 3; 249 also has k = 1 but
    // stays at level 2.
    if (below != m_expToLevel.end() && *below == exp) {
        return k + 2;
    }
    if (k < n) {
        return k + 1;
    }
    // With {100, 250, 450}, 900 lies two whole steps of 200 past the end, so the level is 6. A
    // zero step skips the division and holds the level at n + 1.
    const int beyond = m_lastLevelUpExp == 0 ? 0 : (exp - m_expToLevel.back()) / m_lastLevelUpExp;
    return n + 1 + beyond;
}

int LevelTable::GetLevelNeededTotalExp(int level) const {
    if (level <= 1 || m_expToLevel.empty()) {
        return 0;
    }
    const int n = static_cast<int>(m_expToLevel.size());
    if (level - 2 < n) {
        return m_expToLevel[static_cast<std::size_t>(level - 2)];
    }
    return m_expToLevel.back() + m_lastLevelUpExp * (level - n - 1);
}

int LevelTable::GetNextLevelNeededExp(int totalExp) const {
    const int level = GetLevelOfExp(totalExp);
    return GetLevelNeededTotalExp(level + 1) - GetLevelNeededTotalExp(level);
}

int LevelTable::GetCurrentLevelExp(int totalExp) const {
    return totalExp - GetLevelNeededTotalExp(GetLevelOfExp(totalExp));
}
