/*
 * Tints an object's image and text with the colour that the current theme info gives for this
 * element's type. Enabling registers the handler and then runs it once directly, so an element
 * switched on after a theme change still takes the current colour. Disabling removes the same
 * registration.
 */
#include "data/theme/theme_color.h"

#include "data/theme/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// A missing component arrives as null and is skipped, so an object may carry an image, a text,
// both or neither. With ignoreAlpha false, theme alpha 1 on a graphic at 0.5 leaves 0.5.
void Recolour(engine::Graphic* graphic, engine::Color color, bool ignoreAlpha) {
    if (graphic == nullptr) {
        return;
    }
    if (!ignoreAlpha) {
        color.a = graphic->color().a;
    }
    graphic->SetColor(color);
}

}  // namespace

void ThemeColor::OnRefreshTheme(int /*key*/, const Vorn::EventParams& /*param*/) {
    const UITheme::ThemeInfo* info = DataMgr::S().theme().GetUIThemeInfo();
    if (info == nullptr) {
        engine::Log::Error("当前背景未配置主题色");
        return;
    }
    const engine::Color color = info->GetColorByType(m_type);
    Recolour(gameObject()->GetComponent<engine::Image>(), color, m_ignoreAlpha);
    Recolour(gameObject()->GetComponent<engine::Text>(), color, m_ignoreAlpha);
}

void ThemeColor::OnEnable() {
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTheme,
                                    Vorn::OnEvent(this, &ThemeColor::OnRefreshTheme));
    OnRefreshTheme(static_cast<int>(DatasChangedMessage::RefreshTheme), {});
}

void ThemeColor::OnDisable() {
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshTheme,
                                      Vorn::OnEvent(this, &ThemeColor::OnRefreshTheme));
}

void ThemeColor::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_type", &ThemeColor::m_type).Field("m_ignoreAlpha", &ThemeColor::m_ignoreAlpha);
}
