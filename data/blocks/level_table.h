#pragma once

#include <string_view>
#include <vector>

// Total experience at which each level begins: entry i starts level i + 2, level 1 starts at 0;
// beyond the last entry every level takes as long as the last step of the table.
class LevelTable {
public:
    LevelTable() = default;
    explicit LevelTable(std::vector<int> expToLevel);

    // The "Exp" members of a JSON array of objects (0 when missing); nothing for any other text.
    static bool Parse(std::string_view json, std::vector<int>& entries);

    bool empty() const { return m_expToLevel.empty(); }
    int GetLevelOfExp(int exp) const;
    int GetLevelNeededTotalExp(int level) const;
    int GetNextLevelNeededExp(int totalExp) const;
    int GetCurrentLevelExp(int totalExp) const;

private:
    std::vector<int> m_expToLevel;
    int m_lastLevelUpExp = 0;
};
