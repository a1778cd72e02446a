/*
 * Sizes and places UI objects to suit the screen, the canvas or the parent, through components
 * that work independently of each other. Some measure once, in Awake or Start, and do not react to
 * later changes. Others subscribe to AdaptMgr's orientation event, also apply themselves once at
 * startup, and unsubscribe in OnDestroy. AutomaticLayout does neither and arranges its children
 * only when SetLayout is called.
 */
#include "framework/adapt/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/adapt/adapt_native.h"
#include "framework/utils.h"

using engine::Vector2;

namespace {

// Shared by all ScaleCanvas objects: the last camera-space canvas to wake replaces the one before
// it.
engine::Ref<engine::Canvas> s_currentCanvas;

bool Approximately(float a, float b) {
    // The tolerance is relative, a millionth of the larger magnitude, so 0.9999995 counts as equal
    // to 1. The tiny fixed floor matters when both values are 0: the comparison is strict, and 0 <
    // 0 would call them different.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f);
}

// a / b, or 0 when b is 0.
float Ratio(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

engine::Canvas* ScaleCanvas::currentCanvas() {
    return s_currentCanvas.get();
}

void ScaleCanvas::Awake() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    // Canvases in another render mode never become the current one, but their scaler is still
    // adjusted below.
    if (canvas != nullptr && canvas->renderMode() == engine::RenderMode::ScreenSpaceCamera) {
        s_currentCanvas = canvas;
    }
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr) {
        return;
    }
    const Vector2 reference = scaler->referenceResolution();
    // The casts keep the fraction that integer division would drop. With a reference of 1920x1080
    // (1.78), a 2400x1080 screen (2.22) is wider and gets match 1, the height, while 1024x768
    // (1.33) gets match 0, the width. Equal ratios also give 0.
    const float screen = Ratio(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
    scaler->SetMatchWidthOrHeight(screen > Ratio(reference.x, reference.y) ? 1.0f : 0.0f);
}

void ScaleBg::Awake() {
    rect = GetComponent<engine::RectTransform>();
}

void ScaleBg::Start() {
    // The canvas is looked up by name, so an object called "Canvas" with a rect transform has to
    // exist by now; otherwise the background keeps its size.
    engine::GameObject* canvasObject = engine::GameObject::Find("Canvas");
    auto* canvas = canvasObject ? canvasObject->GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* own = rect.get();
    if (canvas == nullptr || own == nullptr) {
        return;
    }
    const Vector2 size = own->sizeDelta();
    // Both sides are divisors below, so a background without width or height is left alone.
    if (size.x == 0 || size.y == 0) {
        return;
    }
    const float rx = canvas->sizeDelta().x / size.x;
    const float ry = canvas->sizeDelta().y / size.y;
    // Here the background is no larger than the canvas on either axis, and the larger ratio makes
    // it cover both while keeping its proportions. A 960x640 background on a 1920x1080 canvas has
    // ratios 2 and 1.6875 and becomes 1920x1280. Approximately keeps rounding just below 1 from
    // missing this case.
    if ((rx >= 1 || Approximately(rx, 1)) && (ry >= 1 || Approximately(ry, 1))) {
        own->SetSizeDelta(size * std::max(rx, ry));
        return;
    }
    const float s = std::min(rx, ry);
    if (s > 0) {
        own->SetSizeDelta(size / s);
    }
}

void PercentScreenX::Start() {
    if (auto* own = GetComponent<engine::RectTransform>()) {
        const Vector2 at = own->anchoredPosition();
        // standadX is a position on a layout 1920 wide and is carried over as a share of the real
        // canvas width: 480 on a canvas 1280 wide becomes 320. The y value is kept.
        own->SetAnchoredPosition({standadX / 1920.0f * Utils::GetCanvasSize().x, at.y});
    }
}

void PercentScreenX::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("standadX", &PercentScreenX::standadX);
}

void ContentMode::Start() {
    auto* own = GetComponent<engine::RectTransform>();
    auto* parent = own && transform()->parent()
                       ? transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()
                       : nullptr;
    if (own == nullptr || parent == nullptr || contentMode == EnumContentMode::None) {
        return;
    }
    // Parent size over own size is the scale that makes an axis fit exactly. For a 200x100 object
    // in a 400x300 parent the ratios are 2 and 3: ScaleToFill stretches by 2 and 3, ScaleAspectFit
    // uses 2 on both axes, and ScaleAspectFill uses 3 and overflows sideways. An own side of 0
    // gives a ratio of 0.
    const float rx = Ratio(parent->rect().width, own->rect().width);
    const float ry = Ratio(parent->rect().height, own->rect().height);
    switch (contentMode) {
        case EnumContentMode::ScaleToFill:
            transform()->SetLocalScale({rx, ry, 1});
            break;
        case EnumContentMode::ScaleAspectFit: {
            const float s = std::min(rx, ry);
            transform()->SetLocalScale({s, s, 1});
            break;
        }
        case EnumContentMode::ScaleAspectFill: {
            const float s = std::max(rx, ry);
            transform()->SetLocalScale({s, s, 1});
            break;
        }
        case EnumContentMode::None:
            break;
    }
}

void ContentMode::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("contentMode", &ContentMode::contentMode);
}

void AutomaticLayout::SetLayout() {
    const int count = transform()->childCount();
    for (int i = 0; i < count; ++i) {
        auto* child = transform()->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>();
        if (child == nullptr) {
            continue;
        }
        // Anchors and pivot are all centred first, so the positions below count from the middle of
        // the parent to the middle of the child, whatever the child was set to before.
        child->SetAnchorMin({0.5f, 0.5f});
        child->SetAnchorMax({0.5f, 0.5f});
        child->SetPivot({0.5f, 0.5f});
        // The step follows the child's index, so the first child sits in the centre, and with an
        // offset of 50 the third is 100 away. A child skipped for lack of a rect transform still
        // uses up its index and leaves a gap.
        const float step = static_cast<float>(i) * m_offset;
        switch (m_type) {
            case LayoutType::Left:
                child->SetAnchoredPosition({step, 0});
                break;
            case LayoutType::Right:
                child->SetAnchoredPosition({-step, 0});
                break;
            case LayoutType::Top:
                child->SetAnchoredPosition({0, -step});
                break;
            case LayoutType::Bottom:
                child->SetAnchoredPosition({0, step});
                break;
        }
    }
}

void AutomaticLayout::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_offset", &AutomaticLayout::m_offset).Field("m_type", &AutomaticLayout::m_type);
}

void DialogAdapt::Awake() {
    _Component = GetComponent<engine::RectTransform>();
    // The designed height has to be taken before the first OnOrientationChanged, which overwrites
    // the size delta. Later calls restore this value.
    m_maxHeight = _Component ? _Component->sizeDelta().y : 0;
}

void DialogAdapt::Start() {
    AdaptMgr::S()->onOrientationChanged.Add(this, &DialogAdapt::OnOrientationChanged);
    OnOrientationChanged(AdaptMgr::isPortrait());
}

void DialogAdapt::OnDestroy() {
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onOrientationChanged.Remove(this, &DialogAdapt::OnOrientationChanged);
    }
}

void DialogAdapt::OnOrientationChanged(bool isPortrait) {
    engine::RectTransform* own = _Component.get();
    if (own == nullptr) {
        return;
    }
    engine::Transform* parentTransform = transform()->parent();
    auto* parent = parentTransform
                       ? parentTransform->gameObject()->GetComponent<engine::RectTransform>()
                       : nullptr;
    const Vector2 size = own->sizeDelta();
    Vector2 anchorMin = own->anchorMin();
    Vector2 anchorMax = own->anchorMax();
    // In landscape, a dialog that does not fit with its margin is stretched to the parent, and the
    // negative size delta takes the margin off. With a height of 900, a margin of 100 and a parent
    // 800 high, 800 < 1000 holds and the dialog becomes 700 high. Portrait, enough room or a
    // parent without a rect transform gives the designed height around the centre.
    if (!isPortrait && parent != nullptr &&
        parent->rect().height < m_maxHeight + static_cast<float>(m_margin)) {
        anchorMin.y = 0;
        anchorMax.y = 1;
        own->SetAnchorMin(anchorMin);
        own->SetAnchorMax(anchorMax);
        own->SetSizeDelta({size.x, -static_cast<float>(m_margin)});
    } else {
        anchorMin.y = 0.5f;
        anchorMax.y = 0.5f;
        own->SetAnchorMin(anchorMin);
        own->SetAnchorMax(anchorMax);
        own->SetSizeDelta({size.x, m_maxHeight});
    }
    // Called after the size has been written, in both cases, so a listener can read the final size
    // delta.
    if (onDialogAdapt) {
        onDialogAdapt();
    }
}

void DialogAdapt::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_margin", &DialogAdapt::m_margin);
}

void LandscapeControlPadAdapt::Awake() {
    AdaptMgr::S()->onOrientationChanged.Add(this, &LandscapeControlPadAdapt::OnOrientationChanged);
    OnOrientationChanged(AdaptMgr::isPortrait());
}

void LandscapeControlPadAdapt::OnDestroy() {
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onOrientationChanged.Remove(this, &LandscapeControlPadAdapt::OnOrientationChanged);
    }
}

// Acts only for landscape; a portrait event leaves both objects where they are. On a canvas higher
// than m_maxWith they are placed at the ad's height, otherwise at 0. The x position is kept, and a
// reference that is not set is skipped.
void LandscapeControlPadAdapt::OnOrientationChanged(bool isPortrait) {
    if (isPortrait) {
        return;
    }
    const bool tall = Utils::GetCanvasSize().y > static_cast<float>(m_maxWith);
    const float y = tall ? AdaptNative::GetAdHeight() : 0;
    for (engine::RectTransform* rect : {m_transVedio.get(), m_transMagic.get()}) {
        if (rect != nullptr) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        }
    }
}

void LandscapeControlPadAdapt::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_transVedio", &LandscapeControlPadAdapt::m_transVedio)
        .Field("m_transMagic", &LandscapeControlPadAdapt::m_transMagic)
        .Field("m_maxWith", &LandscapeControlPadAdapt::m_maxWith);
}

void LandscapeTablePadAdapt::Awake() {
    AdaptMgr::S()->onOrientationChanged.Add(this, &LandscapeTablePadAdapt::OnOrientationChanged);
}

// The subscription is made in Awake, but the first update waits until here.
void LandscapeTablePadAdapt::Start() {
    OnOrientationChanged(AdaptMgr::isPortrait());
}

void LandscapeTablePadAdapt::OnDestroy() {
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onOrientationChanged.Remove(this, &LandscapeTablePadAdapt::OnOrientationChanged);
    }
}

void LandscapeTablePadAdapt::OnOrientationChanged(bool isPortrait) {
    if (isPortrait || !m_bottom) {
        return;
    }
    // The comparison is strict, so a canvas exactly m_maxWith high hides the object. Portrait
    // returns before this line and keeps the last state.
    m_bottom->gameObject()->SetActive(Utils::GetCanvasSize().y > static_cast<float>(m_maxWith));
}

void LandscapeTablePadAdapt::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_maxWith", &LandscapeTablePadAdapt::m_maxWith)
        .Field("m_bottom", &LandscapeTablePadAdapt::m_bottom);
}
