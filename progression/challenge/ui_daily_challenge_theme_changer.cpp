/*
 * Recolours the daily challenge screen whenever the shown month changes. Between Awake and
 * OnDestroy it is registered for the month message; OnEvent takes the month out of it and hands it
 * to RefreshChallengeTheme, which fetches that month's theme from TaskDailyChallenge. The colours
 * come from that theme, while the sprites come from the component's own lists, indexed by month -
 * 1. RefreshBackgroundDraw then rebuilds the picture under the background. No month is stored
 * here, so a refresh depends on its argument and the widgets' present state.
 */
#include "progression/challenge/ui_daily_challenge_theme_changer.h"

#include <algorithm>
#include <any>
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "framework/messages.h"
#include "framework/widgets/ui_image_gradient.h"
#include "progression/challenge/task_daily_challenge.h"

namespace {

void Paint(const engine::Ref<engine::Image>& image, const engine::Color& color) {
    if (engine::Image* target = image.get()) {
        target->SetColor(color);
    }
}

void SetMonthSprite(const engine::Ref<engine::Image>& image,
                    const std::vector<engine::Ref<engine::Sprite>>& sprites, int month) {
    // A missing image, a list too short for the month or an empty entry leaves the sprite shown
    // before in place.
    engine::Image* target = image.get();
    // March (3) reads entry 2. Month 0 gives -1, which becomes a huge unsigned value, so the one
    // upper bound check below also rejects months under 1.
    const auto index = static_cast<std::size_t>(month - 1);
    if (target != nullptr && index < sprites.size() && sprites[index].get() != nullptr) {
        target->SetSprite(sprites[index].get());
    }
}

}  // namespace

void UIDailyChallengeThemeChanger::Awake() {
    Vorn::EventSystem::S().Register(UICommonMessage::RefreshMonthUIDailyChallenge,
                                    Vorn::OnEvent(this, &UIDailyChallengeThemeChanger::OnEvent));
}

void UIDailyChallengeThemeChanger::OnDestroy() {
    // Mirrors Awake with the same message, object and method, so a registration added there needs
    // its counterpart here.
    Vorn::EventSystem::S().UnRegister(UICommonMessage::RefreshMonthUIDailyChallenge,
                                      Vorn::OnEvent(this, &UIDailyChallengeThemeChanger::OnEvent));
}

void UIDailyChallengeThemeChanger::OnEvent(int key, const Vorn::EventParams& param) {
    // The size is checked first because the month is the second parameter; a shorter message is
    // dropped.
    if (key != static_cast<int>(UICommonMessage::RefreshMonthUIDailyChallenge) ||
        param.size() < 2) {
        return;
    }
    // The pointer form of any_cast gives null on another type instead of throwing, so a month sent
    // as anything but an int is ignored. The year in front of it is not needed here.
    if (const int* month = std::any_cast<int>(&param[1])) {
        RefreshChallengeTheme(*month);
    }
}

void UIDailyChallengeThemeChanger::RefreshChallengeTheme(int month) {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    const ChallengeThemeData* theme =
        task != nullptr ? task->GetMonthThemesByMonth(month) : nullptr;
    // Returning before the first widget is touched keeps the old look whole, rather than mixing
    // two months.
    if (theme == nullptr) {
        return;
    }
    if (engine::Image* background = m_imageBackground.get()) {
        if (auto* gradient = background->gameObject()->GetComponent<UIImageGradient>()) {
            // The effect is off while its keys are swapped. It ends up enabled even if it was
            // disabled before the call.
            gradient->SetEnabled(false);
            // The second colour sits exactly halfway, with one blend on either side of it.
            gradient->SetColorKeys({{0, theme->backgroundColor1},
                                    {0.5F, theme->backgroundColor2},
                                    {1, theme->backgroundColor3}});
            gradient->SetEnabled(true);
        }
    }
    RefreshBackgroundDraw(month);
    Paint(m_imageTitle, theme->titleColor);
    SetMonthSprite(m_imageMealRoomButton, m_imageResMedalEntry, month);
    SetMonthSprite(m_imageProgressBg, m_imageResProgressBgs, month);
    SetMonthSprite(m_imageCloseButton, m_imageResClose, month);
    for (const auto& light : m_imagerTitleLight) {
        Paint(light, theme->titleLightColor);
    }
    if (engine::Outline* outline = m_outlineTitle.get()) {
        outline->SetEffectColor(theme->titleOutlineColor);
    }
    // Shadow and outline of the title share the theme's outline colour.
    if (engine::Shadow* shadow = m_shadowTitle.get()) {
        shadow->SetEffectColor(theme->titleOutlineColor);
    }
    Paint(m_frameShadow, theme->frameLightColor);
}

void UIDailyChallengeThemeChanger::RefreshBackgroundDraw(int month) {
    engine::Image* background = m_imageBackground.get();
    const auto index = static_cast<std::size_t>(month - 1);
    // Checked before the old picture is removed, so a month without a picture keeps the previous
    // one instead of leaving the background bare.
    if (background == nullptr || index >= m_monthPictures.size() ||
        m_monthPictures[index].get() == nullptr) {
        return;
    }
    engine::Transform* parent = background->transform();
    // Whatever stands first under the background is destroyed, so that place must be kept for the
    // month picture. Immediate destruction takes the old picture out before the new one is created
    // under the same parent.
    if (parent->childCount() > 0) {
        engine::Object::DestroyImmediate(parent->GetChild(0)->gameObject());
    }
    engine::GameObject* picture = engine::GameObject::Create("MonthPicture", parent);
    // Back to the first place, where the next call looks for the picture to replace.
    picture->transform()->SetSiblingIndex(0);
    auto* rect = picture->AddComponent<engine::RectTransform>();
    auto* image = picture->AddComponent<engine::Image>();
    engine::Sprite* sprite = m_monthPictures[index].get();
    image->SetSprite(sprite);
    // The picture is decoration and must not catch taps meant for the controls.
    image->SetRaycastTarget(false);
    const auto* area = background->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Rect size = sprite->rect();
    // Without a target area or a usable sprite size there is no scale to work out, and the check
    // also prevents a division by zero. The new picture then stays with its initial rectangle.
    if (area == nullptr || size.width <= 0 || size.height <= 0) {
        return;
    }
    // Covers the background, cropped rather than letter-boxed.
    const float scale =
        std::max(area->rect().width / size.width, area->rect().height / size.height);
    // With both anchors on the same point, the size delta set below is the picture's full size and
    // not an offset from the parent's size.
    rect->SetAnchorMin({0.5F, 0.5F});
    rect->SetAnchorMax({0.5F, 0.5F});
    rect->SetAnchoredPosition({0, 0});
    // For an area of 1080 x 1920 and a sprite of 1000 x 1000 the ratios are 1.08 and 1.92. The
    // larger wins, giving 1920 x 1920: the height fits and the width runs over by 840 in total.
    rect->SetSizeDelta({size.width * scale, size.height * scale});
}

void UIDailyChallengeThemeChanger::Describe(engine::TypeBuilder& type) {
    // The strings repeat the member names exactly, including the spelling of m_imagerTitleLight.
    type.Field("m_imageBackground", &UIDailyChallengeThemeChanger::m_imageBackground)
        .Field("m_imageTitle", &UIDailyChallengeThemeChanger::m_imageTitle)
        .Field("m_imagerTitleLight", &UIDailyChallengeThemeChanger::m_imagerTitleLight)
        .Field("m_imageMealRoomButton", &UIDailyChallengeThemeChanger::m_imageMealRoomButton)
        .Field("m_imageProgressBg", &UIDailyChallengeThemeChanger::m_imageProgressBg)
        .Field("m_imageCloseButton", &UIDailyChallengeThemeChanger::m_imageCloseButton)
        .Field("m_outlineTitle", &UIDailyChallengeThemeChanger::m_outlineTitle)
        .Field("m_shadowTitle", &UIDailyChallengeThemeChanger::m_shadowTitle)
        .Field("m_frameShadow", &UIDailyChallengeThemeChanger::m_frameShadow)
        .Field("m_imageResMedalEntry", &UIDailyChallengeThemeChanger::m_imageResMedalEntry)
        .Field("m_imageResClose", &UIDailyChallengeThemeChanger::m_imageResClose)
        .Field("m_imageResProgressBgs", &UIDailyChallengeThemeChanger::m_imageResProgressBgs)
        .Field("m_monthPictures", &UIDailyChallengeThemeChanger::m_monthPictures);
}
