#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_effects.h"
#include "engine/ui/sprite.h"
#include "framework/event_system.h"

// Repaints a challenge screen in the colours and pictures of the month the calendar shows
// (message RefreshMonthUIDailyChallenge with [year, month]). Every reference may be empty and
// is then skipped; a month without a theme keeps the present look.
class UIDailyChallengeThemeChanger : public engine::Component {
public:
    // Takes the month's three background colours through its gradient effect; the month picture
    // is its first child.
    engine::Ref<engine::Image> m_imageBackground;
    engine::Ref<engine::Image> m_imageTitle;
    std::vector<engine::Ref<engine::Image>> m_imagerTitleLight;
    engine::Ref<engine::Image> m_imageMealRoomButton;
    engine::Ref<engine::Image> m_imageProgressBg;
    engine::Ref<engine::Image> m_imageCloseButton;
    engine::Ref<engine::Outline> m_outlineTitle;
    engine::Ref<engine::Shadow> m_shadowTitle;
    engine::Ref<engine::Image> m_frameShadow;
    // By month - 1.
    std::vector<engine::Ref<engine::Sprite>> m_imageResMedalEntry;
    std::vector<engine::Ref<engine::Sprite>> m_imageResClose;
    std::vector<engine::Ref<engine::Sprite>> m_imageResProgressBgs;
    std::vector<engine::Ref<engine::Sprite>> m_monthPictures;

    void RefreshChallengeTheme(int month);
    // Replaces the background's picture with the month's, scaled to cover it.
    void RefreshBackgroundDraw(int month);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
};
