#pragma once

#include "data/defines/ui_theme.h"
#include "engine/core/component.h"
#include "framework/event_system.h"

// Recolours the image and the text of its object with the colour that the selected table
// background prescribes for the element's role. Listens for theme changes while enabled.
class ThemeColor final : public engine::Component {
public:
    UITheme::ThemeType m_type = UITheme::ThemeType::Main;
    // True: the theme colour's alpha replaces the element's; false: the element keeps its alpha.
    bool m_ignoreAlpha = false;

    // Both arguments are ignored.
    void OnRefreshTheme(int key, const Vorn::EventParams& param);

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
