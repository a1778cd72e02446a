/*
 * Shifts or stretches a rectangle by the screen's safe-area insets and can take the shift back.
 * Awake caches the rectangle and subscribes, and Start saves the unfixed layout before the first
 * Fix. Later events first undo, then fix again, because each Fix adds to the current placement.
 * The undo has two sources: lastSafetyArea, from which the old insets are worked out again, and
 * the saved m_def values, which are restored directly.
 */
#include "framework/adapt/fix_iphone_x.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/adapt/adapt_native.h"
#include "framework/utils.h"

using engine::Rect;
using engine::Vector2;

namespace {

struct Insets {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
};

// Insets of a safe rectangle inside a canvas of `width` x `height`, fractions dropped.
Insets InsetsOf(const Rect& safe, float width, float height) {
    // On a 750 x 1624 canvas, a safe rectangle at y 44 with height 1546 gives top 44 and bottom
    // 1624 - 1590 = 34.
    return {std::trunc(safe.y), std::trunc(height - (safe.y + safe.height)), std::trunc(safe.x),
            std::trunc(width - (safe.x + safe.width))};
}

// Moves the rectangle clear of the insets (sign 1) or back again (sign -1).
void ShiftByInsets(engine::RectTransform& rect, FixIphoneX::FixType type, const Insets& in,
                   float sign) {
    using FixType = FixIphoneX::FixType;
    Vector2 position = rect.anchoredPosition();
    Vector2 offsetMin = rect.offsetMin();
    Vector2 offsetMax = rect.offsetMax();
    // Y grows upwards here, so adding the bottom inset raises and subtracting the top inset
    // lowers. Full with top 44 and bottom 34 loses 78 of height; sign -1 returns it.
    switch (type) {
        case FixType::Bottom:
            position.y += sign * in.bottom;
            break;
        case FixType::Top:
            position.y -= sign * in.top;
            break;
        case FixType::Full:
            offsetMax.y -= sign * in.top;
            offsetMin.y += sign * in.bottom;
            break;
        case FixType::TopFill:
            offsetMax.y += sign * in.top;
            break;
        case FixType::TopFull:
            offsetMax.y -= sign * in.top;
            break;
        case FixType::Left:
            position.x += sign * in.left;
            break;
        case FixType::Right:
            position.x -= sign * in.right;
            break;
        case FixType::LeftFill:
            offsetMin.x -= sign * in.left;
            break;
        case FixType::RightFill:
            offsetMax.x += sign * in.right;
            break;
        case FixType::AllFull:
            offsetMax.x -= sign * in.right;
            offsetMax.y -= sign * in.top;
            offsetMin.x += sign * in.left;
            offsetMin.y += sign * in.bottom;
            break;
    }
    // Writes back only the form changed above, position or offsets, so an outdated copy of the
    // other never lands on top of it.
    switch (type) {
        case FixType::Bottom:
        case FixType::Top:
        case FixType::Left:
        case FixType::Right:
            rect.SetAnchoredPosition(position);
            break;
        default:
            rect.SetOffsetMin(offsetMin);
            rect.SetOffsetMax(offsetMax);
            break;
    }
}

}  // namespace

Rect FixIphoneX::safeArea() {
    const float canvasHeight = Utils::GetCanvasSize().y;
    if (canvasHeight == 0) {
        return {};
    }
    // Screen pixels per canvas unit: a 2436 pixel screen over a 1624 unit canvas gives 1.5, so a
    // 66 pixel inset becomes 44 units.
    const float k = static_cast<float>(engine::Screen::height()) / canvasHeight;
    if (k == 0) {
        return {};
    }
    const Rect area = engine::Screen::safeArea();
    const float screenW = static_cast<float>(engine::Screen::width());
    const float screenH = static_cast<float>(engine::Screen::height());
    const float extraBottom = static_cast<float>(AdaptNative::GetSafeAreaBottom());
    const float left = area.x / k;
    const float right = (screenW - area.width - area.x) / k;
    const float top = (screenH - area.height - area.y) / k;
    // The larger side inset is used on both sides to keep the area centred: left 40 and right 0
    // give x 40 and a width 40 smaller. The extra bottom inset shortens the height and leaves the
    // top where it was.
    return {std::max(left, right), top, area.width / k - std::abs(left - right),
            (area.height - extraBottom) / k};
}

void FixIphoneX::Awake() {
    trans = GetComponent<engine::RectTransform>();
    AdaptMgr::S()->onIphoneXOrientationChanged.Add(this, &FixIphoneX::OnOrientationChanged);
}

void FixIphoneX::Start() {
    SaveDef();
    Fix();
}

// The listener entry holds a plain pointer to this object, so it has to go before the object does.
void FixIphoneX::OnDestroy() {
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onIphoneXOrientationChanged.Remove(this, &FixIphoneX::OnOrientationChanged);
    }
}

// Must start from the unfixed layout; a second call without an undo between them would shift
// twice.
void FixIphoneX::Fix() {
    engine::RectTransform* rect = trans.get();
    if (rect == nullptr) {
        return;
    }
    const Rect safe = safeArea();
    const Vector2 canvas = Utils::GetCanvasSize();
    const Insets in = InsetsOf(safe, canvas.x, canvas.y);
    ShiftByInsets(*rect, m_fixType, in, 1.0f);
    lastSafetyArea = safe;
    engine::Canvas::ForceUpdateCanvases();
}

void FixIphoneX::UnDoFix() {
    engine::RectTransform* rect = trans.get();
    if (rect == nullptr) {
        return;
    }
    // The canvas has turned since the last fix, so its sides are exchanged.
    const Vector2 canvas = Utils::GetCanvasSize();
    // After a fix at 750 x 1624 the canvas is now 1624 x 750, so passing y, x gives 750, 1624 and
    // the same insets that Fix added.
    const Insets in = InsetsOf(lastSafetyArea, canvas.y, canvas.x);
    ShiftByInsets(*rect, m_fixType, in, -1.0f);
    engine::Canvas::ForceUpdateCanvases();
    // Saved between undo and fix, so the m_def values hold the unfixed layout.
    SaveDef();
}

void FixIphoneX::UnDoFixRatio() {
    if (engine::RectTransform* rect = trans.get()) {
        rect->SetAnchoredPosition(m_defAnchoredPosition);
        rect->SetOffsetMin(m_defOffsetMin);
        rect->SetOffsetMax(m_defOffsetMax);
    }
}

void FixIphoneX::SaveDef() {
    if (engine::RectTransform* rect = trans.get()) {
        m_defAnchoredPosition = rect->anchoredPosition();
        m_defOffsetMin = rect->offsetMin();
        m_defOffsetMax = rect->offsetMax();
    }
}

void FixIphoneX::OnOrientationChanged(bool resolutionRatio) {
    if (resolutionRatio) {
        UnDoFixRatio();
        // The rectangle stays unfixed until the delayed call. "Fix" is the name registered in
        // Describe, so rename both together.
        Invoke("Fix", 0.1f);
    } else {
        UnDoFix();
        Fix();
    }
}

void FixIphoneX::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_fixType", &FixIphoneX::m_fixType).Method("Fix", &FixIphoneX::Fix);
}
