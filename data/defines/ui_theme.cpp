/*
 * Builds a colour theme from a template record by pairing its two lists by index, and looks
 * colours up by type. The theme is a copy, independent of the record afterwards.
 */
#include "data/defines/ui_theme.h"

#include <algorithm>

engine::Color UITheme::ThemeInfo::GetColorByType(ThemeType type) const {
    for (const ThemeColorGroup& group : colors) {
        if (group.type == type) {
            return group.color;
        }
    }
    return {1, 1, 1, 1};
}

UITheme::ThemeInfo UIThemeInfoRecord::ThemeInfo() const {
    UITheme::ThemeInfo info{id, name, {}};
    // Three types with two colours give two pairs; the third type then reads as white.
    const size_t count = std::min(types.size(), colors.size());
    for (size_t i = 0; i < count; ++i) {
        info.colors.push_back({types[i], colors[i]});
    }
    return info;
}

void UIThemeInfoRecord::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("id", &UIThemeInfoRecord::id)
        .Field("name", &UIThemeInfoRecord::name)
        .Field("types", &UIThemeInfoRecord::types)
        .Field("colors", &UIThemeInfoRecord::colors);
}
