#pragma once

#include <memory>

#include "engine/render/geometry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/sprite.h"

namespace engine {

// Tiled images are drawn sliced (or simple without borders).
enum class ImageType { Simple, Sliced, Tiled, Filled };
// Radial90 and Radial180 fills sweep like Radial360.
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left.

// A sprite (or, without one, a rectangle of its colour) drawn in its RectTransform.
class Image : public Graphic, public ILayoutElement {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) {
        sprite_ = sprite;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    ImageType type() const { return type_; }
    void SetType(ImageType type) {
        SetMeshInput(type_, type);
        SetLayoutDirty();
    }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) {
        SetMeshInput(preserveAspect_, value);
        SetLayoutDirty();
    }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value) { SetMeshInput(fillCenter_, value); }
    ImageFillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method) { SetMeshInput(fillMethod_, method); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { SetMeshInput(fillClockwise_, value); }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { SetMeshInput(fillOrigin_, origin); }
    // Canvas units per sprite pixel are 1 / pixelsPerUnitMultiplier.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value) {
        SetMeshInput(pixelsPerUnitMultiplier_, value);
        SetLayoutDirty();
    }
    bool hasBorder() const;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize() override;

    float minWidth() const override;
    float minHeight() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    static void Describe(TypeBuilder& type);

protected:
    void OnPopulateMesh(std::vector<GraphicBatch>& batches) override;
    bool MeshSourcesChanged() const override;

private:
    float unitsPerPixel() const;
    Rect DrawingRect() const;

    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    ImageFillMethod fillMethod_ = ImageFillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1;
    bool missingLogged_ = false;
    // What the kept mesh was made with: whether there was a sprite, and its texture's size.
    bool meshHadSprite_ = false;
    int meshTextureWidth_ = 0;
    int meshTextureHeight_ = 0;
};

// A texture drawn whole or through a uv rectangle (fractions of the texture, origin bottom left).
class RawImage final : public Graphic {
public:
    const std::shared_ptr<render::Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<render::Texture> texture) {
        texture_ = std::move(texture);
        SetVerticesDirty();
    }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect rect) { SetMeshInput(uvRect_, rect); }
    void SetNativeSize() override;

    static void Describe(TypeBuilder& type);

protected:
    void OnPopulateMesh(std::vector<GraphicBatch>& batches) override;

private:
    std::shared_ptr<render::Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

// The quad corners of a local rectangle in the order the render geometry takes them.
render::Corners LocalCorners(const Rect& rect);
render::ColorF ToRender(Color color);

}  // namespace engine
