#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/replace.h"
#include "engine/render/types.h"

namespace engine {

namespace render {
class Texture;
}

class Canvas;
class FinishMaterial;

enum class UiMaterial { Default, Grey };

// Geometry of a graphic drawn with one texture (null: solid colours), in the graphic's local
// units (y up), with straight vertex colours.
struct GraphicBatch {
    const render::Texture* texture = nullptr;
    render::Mesh mesh;
};

// Rewrites a graphic's geometry before it is drawn (gradients, shadows, outlines): it may change,
// add or split vertices and triangles. Put it on the object of the graphic; positions are in the
// graphic's local units, y up. The graphic keeps the mesh it built: an effect whose result
// changes calls SetGraphicDirty (enabling, disabling and fields visited by name do it already).
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(render::Mesh& mesh) = 0;
    void FieldsVisited() override { SetGraphicDirty(); }

protected:
    // Has the graphics of this object build their meshes again before they are next drawn.
    void SetGraphicDirty() const;
    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }
};

// Something a canvas draws: an image or a text. Its colour is multiplied by the tint that
// selectables cross-fade and by the canvas groups above it.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { SetMeshInput(color_, color); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    UiMaterial material() const { return material_; }
    void SetMaterial(UiMaterial material) { SetMeshInput(material_, material); }
    // A finish drawn over the graphic's pictures (null: none).
    FinishMaterial* finish() const;
    void SetFinish(FinishMaterial* finish);

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object; null outside a canvas.
    Canvas* canvas() const;

    // Tint fades, in seconds of game time (or real time when ignoring the time scale).
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const;

    virtual void SetNativeSize() {}

    // Whether each quad of the geometry is moved onto whole screen pixels (text).
    virtual bool snapsToPixels() const { return false; }

    // Whether a point in local units hits the graphic.
    virtual bool Raycast(Vector2 localPoint) const;

    // The geometry to draw, after the mesh effects and with the finish's pictures; empty when
    // there is nothing to draw. It is kept and built again only once something it is made from
    // has changed.
    const std::vector<GraphicBatch>& BuildMesh();
    // Has the mesh built again before it is next drawn (setters of what feeds the mesh, a mesh
    // effect's or the finish's values); meshVersion() moves.
    void SetVerticesDirty() {
        meshDirty_ = true;
        ++meshVersion_;
    }
    std::uint64_t meshVersion() const { return meshVersion_; }
    // Meshes built so far by all graphics.
    static std::uint64_t meshesBuilt();
    // Which build made the kept mesh: unique among all graphics' builds (0 before the first).
    std::uint64_t meshBuild() const { return meshBuild_; }

    void FieldsVisited() override { SetVerticesDirty(); }

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Queues the layout around this graphic (a size it offers has changed).
    void SetLayoutDirty();
    // Sets a value the mesh is made from, marking the mesh when it changes.
    template <class T>
    void SetMeshInput(T& value, const T& to) {
        if (Replace(value, to)) {
            SetVerticesDirty();
        }
    }
    // Whether something the kept mesh was made from has changed where no setter sees it (the
    // rectangle, a picture that is gone). Overrides add their own and call this one.
    virtual bool MeshSourcesChanged() const;

    virtual void OnPopulateMesh(std::vector<GraphicBatch>& batches) = 0;
    // A batch for `texture`, cleared and added to `batches`.
    static GraphicBatch& AddBatch(std::vector<GraphicBatch>& batches,
                                  const render::Texture* texture);

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    UiMaterial material_ = UiMaterial::Default;
    Ref<FinishMaterial> finish_;
    std::uint64_t meshVersion_ = 0;

    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    float fadeStart_ = 0;
    float fadeDuration_ = 0;
    bool fadeUnscaled_ = true;

    std::vector<GraphicBatch> batches_;
    std::uint64_t meshBuild_ = 0;
    bool meshDirty_ = true;
    Rect meshRect_;

    // canvas(), kept while the hierarchy stays as it was.
    mutable Canvas* canvas_ = nullptr;
    mutable std::uint64_t canvasFoundAt_ = ~std::uint64_t{0};
};

}  // namespace engine
