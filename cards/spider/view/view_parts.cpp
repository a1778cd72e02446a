/*
 * Supplies the parts that table views share: placed rectangles, outlines, the dimming mask, size
 * and orientation watching, and reloading of the table effect. The rectangle helpers all end in
 * MakeViewRect, and the outlines share one sprite that is drawn in code on first use. Mask fades
 * share one tween id, so a new fade ends the running one even if it belongs to another mask. Card
 * scale and size come from the game defines, with fixed values while there are none.
 */
#include "cards/spider/view/view_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "cards/data/data_mgr.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_tweens.h"
#include "framework/adapt/adapt_mgr.h"

namespace CardGame {

namespace {

// The frame picture: a white ring of kRing pixels with rounded corners, sliced so that only the
// ring is drawn whatever the frame's size.
constexpr int kFrameSide = 32;
constexpr float kFrameRadius = 12;
constexpr float kRing = 5;
constexpr float kMaskDimmedAlpha = 0.45f;
constexpr const char* kSwitchLightId = "SwitchLight";

engine::Sprite* FramePicture() {
    // Built on the first call and owned here from then on; images only borrow the pointer and must
    // not delete it.
    static const std::unique_ptr<engine::Sprite> picture = [] {
        engine::render::Image pixels(kFrameSide, kFrameSide);
        const float centre = kFrameSide / 2.0f;
        for (int y = 0; y < kFrameSide; ++y) {
            for (int x = 0; x < kFrameSide; ++x) {
                // Distance from the rounded rectangle's outer edge, inwards positive.
                const float dx =
                    std::max(std::abs(x + 0.5f - centre) - (centre - kFrameRadius), 0.0f);
                // With centre 16 and radius 12, this is zero for pixels within 4 of the middle.
                // Along the straight sides only one of dx and dy counts; in the corners both do,
                // which rounds them.
                const float dy =
                    std::max(std::abs(y + 0.5f - centre) - (centre - kFrameRadius), 0.0f);
                const float inside = kFrameRadius - std::sqrt(dx * dx + dy * dy);
                // The nearer of the ring's two edges counts. In row 16, pixel 0 has inside 0.5 and
                // edge 0.5, so alpha 1; pixel 5 has inside 5.5 and edge -0.5, so alpha 0. Pixels 0
                // to 4 thus form the ring.
                const float edge = std::min(inside, kRing - inside);
                const float alpha = std::clamp(edge + 0.5f, 0.0f, 1.0f);
                pixels.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255)});
            }
        }
        // 15 pixels on each side leave a 2 pixel middle to stretch. The border is wider than the
        // 12 pixel radius, so the rounded corners keep their shape at larger sizes.
        const float border = centre - 1;
        return engine::Sprite::Create(
            engine::render::Texture::FromPixels(std::move(pixels), "ui/hint_frame"), {},
            {0.5f, 0.5f}, {border, border, border, border}, "ui/hint_frame");
    }();
    return picture.get();
}

}  // namespace

bool SizeWatch::Changed(engine::Vector2 size) {
    constexpr float kSizeEpsilon = 1e-10f;
    // A stored size of about zero counts as not seen yet. Going from 0x0 to 100x50 is recorded but
    // returns false; going on to 100x60 returns true.
    if (m_oldSize.x * m_oldSize.x + m_oldSize.y * m_oldSize.y < kSizeEpsilon) {
        m_oldSize = size;
        return false;
    }
    const engine::Vector2 change = size - m_oldSize;
    if (change.x * change.x + change.y * change.y < kSizeEpsilon) {
        // The old size is kept here, so tiny changes add up until together they pass the
        // threshold.
        return false;
    }
    m_oldSize = size;
    return true;
}

engine::Vector3 WorldPositionBelow(engine::RectTransform& rect, float drop) {
    const engine::Vector2 saved = rect.anchoredPosition();
    // The rectangle is really moved and then put back, so the engine works out the parents' scale
    // and placement. `drop` is therefore in the parent's units, not in world units.
    rect.SetAnchoredPosition({saved.x, saved.y - drop});
    const engine::Vector3 below = rect.position();
    rect.SetAnchoredPosition(saved);
    return below;
}

void ReloadTableEffect(engine::Transform* container) {
    if (container == nullptr) {
        return;
    }
    while (container->childCount() > 0) {
        engine::Transform* old = container->GetChild(container->childCount() - 1);
        // Detaching lowers childCount at once, so the loop ends whenever the destruction itself
        // takes effect.
        old->SetParent(nullptr);
        engine::Object::Destroy(old->gameObject());
    }
    EffectTheme* theme = DataMgr::S().GetUsingEffectTheme();
    // Without a theme or its prefab the container stays empty.
    if (const auto prefab = theme != nullptr ? theme->resource() : nullptr) {
        prefab->Instantiate(container);
    }
}

float TableCardScale() {
    const GameDefines* defines = GameDefines::S();
    return defines != nullptr ? defines->cardScaleAfterAdapt : 1.0f;
}

engine::Vector2 DefaultCardSize() {
    const GameDefines* defines = GameDefines::S();
    return defines != nullptr ? defines->defaultCardSize : engine::Vector2{108, 167};
}

engine::RectTransform* MakeViewRect(const std::string& name, engine::Transform* parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                    engine::Vector2 pivot, engine::Vector2 position,
                                    engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::RectTransform* MakeCentredRect(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 size) {
    return MakeViewRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
}

engine::RectTransform* MakeFillingRect(const std::string& name, engine::Transform* parent) {
    // With the anchors on the parent's corners, a size delta of zero means exactly the parent's
    // size, and the rectangle follows when the parent is resized.
    return MakeViewRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

engine::Image* MakeOutline(engine::RectTransform* rect, engine::Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(FramePicture());
    image->SetType(engine::ImageType::Sliced);
    image->SetFillCenter(false);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

OrientationSubscription::~OrientationSubscription() {
    // A set function marks that Subscribe has run. Without the removal the manager would go on
    // calling a destroyed object.
    if (m_changed) {
        if (AdaptMgr* manager = AdaptMgr::Existing()) {
            manager->onOrientationChanged.Remove(this, &OrientationSubscription::OnChanged);
        }
    }
}

void OrientationSubscription::Subscribe(std::function<void(bool)> changed) {
    // Registers on the first call only; a later call just swaps the function, so one turn is not
    // reported twice. `changed` must not be empty, since OnChanged calls it unchecked.
    if (!m_changed) {
        if (AdaptMgr* manager = AdaptMgr::S()) {
            manager->onOrientationChanged.Add(this, &OrientationSubscription::OnChanged);
        }
    }
    m_changed = std::move(changed);
}

void OrientationSubscription::OnChanged(bool isPortrait) {
    m_changed(isPortrait);
}

void SwitchDimmingMask(engine::Image* mask, bool on, float duration, ActionVoid<> finished) {
    // Comes before the null check, so a call without a mask still stops a running fade.
    engine::TweenManager::Kill(kSwitchLightId);
    if (mask == nullptr) {
        return;
    }
    const float target = on ? 0 : kMaskDimmedAlpha;
    if (duration <= 0) {
        mask->SetColor({0, 0, 0, target});
        return;
    }
    // Starts from the opposite end, wherever an interrupted fade had got to: lighting runs from
    // 0.45 to 0, dimming from 0 to 0.45.
    mask->SetColor({0, 0, 0, kMaskDimmedAlpha - target});
    engine::TweenColor(mask, {0, 0, 0, target}, duration)
        .SetId(kSwitchLightId)
        .OnComplete([finished = std::move(finished)] {
            if (finished) {
                finished();
            }
        });
}

}  // namespace CardGame
