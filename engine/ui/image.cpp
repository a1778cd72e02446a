/*
 * Turns sprites and textures into quads for the canvas and reports the sizes an image offers to
 * layout. Image picks one of three geometry builders, sliced, filled or plain quad, from its type
 * and the sprite's border, and records what it built from so that MeshSourcesChanged can spot a
 * sprite or texture that changed behind the setters. RawImage draws its texture as one quad
 * through a uv rectangle.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

render::Corners LocalCorners(const Rect& rect) {
    // Clockwise from the top left, with y up: a rectangle from (0, 0) to (100, 50) gives (0, 50),
    // (100, 50), (100, 0), (0, 0).
    return {render::PointF{rect.xMin(), rect.yMax()}, render::PointF{rect.xMax(), rect.yMax()},
            render::PointF{rect.xMax(), rect.yMin()}, render::PointF{rect.xMin(), rect.yMin()}};
}

render::ColorF ToRender(Color color) {
    return {color.r, color.g, color.b, color.a};
}

void Image::Describe(TypeBuilder& type) {
    Graphic::Describe(type);
    type.Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .Field("fillCenter", &Image::fillCenter_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_);
}

void Image::SetFillAmount(float amount) {
    SetMeshInput(fillAmount_, std::clamp(amount, 0.0f, 1.0f));
}

bool Image::MeshSourcesChanged() const {
    if (Graphic::MeshSourcesChanged()) {
        return true;
    }
    const Sprite* sprite = sprite_.get();
    // The sprite can go away without SetSprite being called; the mesh is then stale only if it was
    // made with one.
    if (sprite == nullptr) {
        return meshHadSprite_;
    }
    const render::Texture* texture = sprite->texture().get();
    // The same texture object may come back with another size, which changes how the borders are
    // cut. A sprite that had no texture was recorded as 0 by 0, so one that gains its texture
    // later is noticed too.
    return texture != nullptr &&
           (texture->width() != meshTextureWidth_ || texture->height() != meshTextureHeight_);
}

bool Image::hasBorder() const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr) {
        return false;
    }
    const SpriteBorder b = sprite->border();
    return b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0;
}

float Image::unitsPerPixel() const {
    // A multiplier of 2 gives 0.5 units per pixel. Zero or a negative multiplier counts as 1,
    // which avoids dividing by zero.
    return pixelsPerUnitMultiplier_ > 0 ? 1 / pixelsPerUnitMultiplier_ : 1;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    const Sprite* sprite = sprite_.get();
    if (rect == nullptr || sprite == nullptr) {
        return;
    }
    // A sprite of 64 by 32 pixels with a multiplier of 2 becomes 32 by 16 units.
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, sprite->rect().width * unitsPerPixel());
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, sprite->rect().height * unitsPerPixel());
}

float Image::minWidth() const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr || type_ != ImageType::Sliced) {
        return 0;
    }
    // A sliced image can shrink until only its borders are left: borders of 10 and 6 pixels with a
    // multiplier of 2 need 8 units.
    return (sprite->border().left + sprite->border().right) * unitsPerPixel();
}

float Image::minHeight() const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr || type_ != ImageType::Sliced) {
        return 0;
    }
    return (sprite->border().top + sprite->border().bottom) * unitsPerPixel();
}

float Image::preferredWidth() const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr) {
        return 0;
    }
    return type_ == ImageType::Sliced || type_ == ImageType::Tiled
               ? minWidth()
               : sprite->rect().width * unitsPerPixel();
}

float Image::preferredHeight() const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr) {
        return 0;
    }
    return type_ == ImageType::Sliced || type_ == ImageType::Tiled
               ? minHeight()
               : sprite->rect().height * unitsPerPixel();
}

Rect Image::DrawingRect() const {
    const RectTransform* transform = rectTransform();
    Rect rect = transform != nullptr ? transform->rect() : Rect{};
    const Sprite* sprite = sprite_.get();
    // Sliced and tiled images fill the whole rectangle whatever preserveAspect_ says. The positive
    // size tests also protect the divisions below and keep a missing transform from reaching the
    // pivot call.
    if (!preserveAspect_ || sprite == nullptr || sprite->rect().width <= 0 ||
        sprite->rect().height <= 0 || rect.width <= 0 || rect.height <= 0 ||
        type_ == ImageType::Sliced || type_ == ImageType::Tiled) {
        return rect;
    }
    const float spriteAspect = sprite->rect().width / sprite->rect().height;
    const float rectAspect = rect.width / rect.height;
    const Vector2 pivot = transform->pivot();
    // The sprite is relatively wider, so the width stays and the height shrinks; the pivot decides
    // where the spare space goes. A 200 by 100 sprite in a 100 by 100 rectangle gets height 50,
    // and with pivot 0.5 it moves up by 25.
    if (spriteAspect > rectAspect) {
        const float height = rect.width / spriteAspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteAspect;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

void Image::OnPopulateMesh(std::vector<GraphicBatch>& batches) {
    const Sprite* sprite = sprite_.get();
    const render::Texture* texture = sprite != nullptr ? sprite->texture().get() : nullptr;
    // Recorded before the early returns, so MeshSourcesChanged also compares correctly against a
    // build that drew nothing.
    meshHadSprite_ = sprite != nullptr;
    meshTextureWidth_ = texture != nullptr ? texture->width() : 0;
    meshTextureHeight_ = texture != nullptr ? texture->height() : 0;
    if (sprite != nullptr && texture == nullptr) {
        // Logged once per image, because the mesh may be rebuilt many times while the texture is
        // missing.
        if (!missingLogged_) {
            Log::Error("Image " + gameObject()->path() + " has a sprite without a texture");
            missingLogged_ = true;
        }
        return;
    }
    const Rect rect = DrawingRect();
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    render::ImageQuad quad;
    quad.corners = LocalCorners(rect);
    quad.tint = ToRender(color());
    if (sprite != nullptr) {
        const Rect uv = sprite->uv();
        quad.uv = {uv.x, uv.y, uv.width, uv.height};
    }
    GraphicBatch& batch = AddBatch(batches, texture);
    // hasBorder() is false without a sprite, and a sprite without a texture has already returned,
    // so both pointers can be used in the sliced branch.
    const bool sliced = (type_ == ImageType::Sliced || type_ == ImageType::Tiled) && hasBorder();
    if (sliced) {
        const SpriteBorder b = sprite->border();
        render::AppendSliced(batch.mesh, quad, {rect.width, rect.height},
                             {b.left, b.top, b.right, b.bottom}, texture->width(),
                             texture->height(), unitsPerPixel(), fillCenter_);
        return;
    }
    if (type_ == ImageType::Filled) {
        render::Fill fill;
        fill.amount = fillAmount_;
        fill.clockwise = fillClockwise_;
        if (fillMethod_ == ImageFillMethod::Horizontal) {
            fill.method = render::FillMethod::Horizontal;
            // For the straight fills, an origin other than 1 means the left or bottom edge.
            fill.origin = fillOrigin_ == 1 ? render::FillOrigin::Right : render::FillOrigin::Left;
        } else if (fillMethod_ == ImageFillMethod::Vertical) {
            fill.method = render::FillMethod::Vertical;
            fill.origin = fillOrigin_ == 1 ? render::FillOrigin::Top : render::FillOrigin::Bottom;
        } else {
            fill.method = render::FillMethod::Radial360;
            static constexpr render::FillOrigin kRadial[] = {
                render::FillOrigin::Bottom, render::FillOrigin::Right, render::FillOrigin::Top,
                render::FillOrigin::Left};
            // The origin is a plain int that the setter does not limit, so it is clamped to stay
            // inside the table: 7 is read as 3, Left.
            fill.origin = kRadial[std::clamp(fillOrigin_, 0, 3)];
        }
        render::AppendFilled(batch.mesh, quad, fill);
        return;
    }
    render::AppendQuad(batch.mesh, quad);
}

void RawImage::Describe(TypeBuilder& type) {
    Graphic::Describe(type);
    type.Field("uvRect", &RawImage::uvRect_);
}

void RawImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (rect == nullptr || texture_ == nullptr) {
        return;
    }
    // Only the part shown counts: a texture 256 pixels wide with a uv width of 0.5 gives 128
    // units.
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, texture_->width() * uvRect_.width);
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, texture_->height() * uvRect_.height);
}

void RawImage::OnPopulateMesh(std::vector<GraphicBatch>& batches) {
    const RectTransform* transform = rectTransform();
    if (texture_ == nullptr || transform == nullptr) {
        return;
    }
    const Rect rect = transform->rect();
    render::ImageQuad quad;
    quad.corners = LocalCorners(rect);
    quad.tint = ToRender(color());
    // uvRect_ measures from the bottom, while the quad takes its v from the top. The lowest
    // quarter, y 0 and height 0.25, therefore starts at v = 0.75.
    quad.uv = {uvRect_.x, 1 - uvRect_.y - uvRect_.height, uvRect_.width, uvRect_.height};
    render::AppendQuad(AddBatch(batches, texture_.get()).mesh, quad);
}

}  // namespace engine
