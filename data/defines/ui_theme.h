#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

// The UI colour themes: one per table background.
class UITheme {
public:
    enum class ThemeType {
        Main = 0,
        PlayBtn = 1,
        MinorBtn = 2,
        AlertBtn = 3,
        DialogSmall = 4,
        ExpProgressBar = 5,
        NormalProgressBar = 6,
        WinCongratulationsBg = 7,
        TaskProgressBar = 8,
        BagLock = 9,
        TrophySelect = 10,
    };

    struct ThemeColorGroup {
        ThemeType type = ThemeType::Main;
        engine::Color color{1, 1, 1, 1};
    };

    struct ThemeInfo {
        std::string id;
        std::string name;
        std::vector<ThemeColorGroup> colors;

        // The colour of the first entry of that type; white when there is none.
        engine::Color GetColorByType(ThemeType type) const;
    };
};

// One colour theme as the game-defines template writes it: the types and their colours as two
// lists of the same length.
class UIThemeInfoRecord final : public engine::Component {
public:
    std::string id;
    std::string name;
    std::vector<UITheme::ThemeType> types;
    std::vector<engine::Color> colors;

    // The theme; entries beyond the shorter list are dropped.
    UITheme::ThemeInfo ThemeInfo() const;

    static void Describe(engine::TypeBuilder& type);
};
