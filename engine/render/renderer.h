#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/types.h"

namespace engine::render {

class Font;

// A glyph of a run: the codepoint and its pen position on the baseline, in screen pixels.
struct PlacedGlyph {
    char32_t codepoint = 0;
    PointF origin;
};

// Draws pictures into the screen or into a render target, in the order of the calls.
//
// Coordinates are pixels of the current target (the screen unless SetTarget chose a texture),
// origin top-left, y down. Everything drawn is cut to the top of the clip stack. Drawing with a
// null texture or font draws nothing (whoever failed to load it has logged that).
class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Screen size in pixels (may be zero, e.g. a minimised window).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Resize(int width, int height) = 0;
    // Swaps the screen's sides when its shape does not match the orientation.
    void RequestOrientation(Orientation orientation);

    // Starts a frame: the screen becomes the target, the clip stack is emptied and the screen is
    // cleared to `clear`.
    void BeginFrame(ColorF clear);
    // Shows the frame (a window back end presents it; the software one keeps it in memory).
    virtual void Present() = 0;
    // Whether the screen keeps its pixels from one frame to the next, so that a frame may redraw
    // only what changed (BeginRegion) and show only that (PresentRegions).
    virtual bool keepsFrame() const { return false; }
    // Starts drawing into the kept screen within `region` only: the target is the screen, the
    // clip stack holds `region`, and its pixels are cleared to `clear`. Pop the clip when done.
    void BeginRegion(const PixelRect& region, ColorF clear);
    // Shows the regions redrawn since the last frame (all of the screen by default).
    virtual void PresentRegions(std::span<const PixelRect> regions) {
        static_cast<void>(regions);
        Present();
    }

    // The pixels of the screen or of a render target, as this back end sees them.
    virtual Image ReadPixels(const Texture* target = nullptr) = 0;
    bool SavePng(const std::filesystem::path& path, const Texture* target = nullptr);

    // Makes later draws go into `target` (a texture made by Texture::CreateTarget) or, with null,
    // into the screen. A texture that is not a render target is refused with an error.
    void SetTarget(std::shared_ptr<Texture> target);
    const std::shared_ptr<Texture>& target() const { return target_; }
    // Counts the changes to the screen's pixels (frames begun, draws into the screen).
    std::uint64_t screenVersion() const { return screenVersion_; }
    int targetWidth() const;
    int targetHeight() const;

    // Clipping: a pushed rectangle is intersected with the one below it. Pixels are kept when
    // their centre lies inside.
    void PushClip(const RectF& rect);
    void PopClip();
    std::size_t clipDepth() const { return clips_.size(); }

    // Triangle-list geometry; `texture` null means solid vertex colours.
    void DrawMesh(const Texture* texture, const Mesh& mesh, Material material = Material::Normal,
                  BlendMode blend = BlendMode::Over) {
        DrawTriangles(texture, mesh.vertices, mesh.indices, material, blend);
    }
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices, Material material = Material::Normal,
                       BlendMode blend = BlendMode::Over);
    void DrawQuad(const Texture* texture, const ImageQuad& quad,
                  Material material = Material::Normal);
    void DrawSolidQuad(const Corners& corners, ColorF color, Material material = Material::Normal);
    void DrawSolidRect(const RectF& rect, ColorF color) { DrawSolidQuad(CornersOf(rect), color); }
    // See AppendSliced for the meaning of size, borders and borderScale.
    void DrawSliced(const Texture* texture, const ImageQuad& quad, PointF size, Borders borders,
                    float borderScale = 1, bool fillCenter = true,
                    Material material = Material::Normal);
    void DrawFilled(const Texture* texture, const ImageQuad& quad, const Fill& fill,
                    Material material = Material::Normal);
    // Glyph bitmaps are placed on whole pixels so that text stays sharp.
    void DrawGlyphRun(Font* font, std::span<const PlacedGlyph> glyphs, ColorF color,
                      Material material = Material::Normal);

    // Replaces the pixels of `dest` (in target pixels) in a render target with `source`
    // multiplied by `color`, or with `color` itself when `source` is null; no blending and no
    // clipping. The current target and clip stack are left as they were.
    void Blit(const std::shared_ptr<Texture>& target, const Texture* source, const RectF& dest,
              ColorF color = {});

protected:
    Renderer() = default;

    // Draws triangles into the current target (null means the screen), cut to `clip` (already
    // inside the target). `texture` is the picture to sample (its grey copy when `grey`), null
    // for solid colours.
    virtual void Submit(Texture* target, const Texture* texture, bool grey,
                        std::span<const Vertex> vertices, std::span<const int> indices,
                        BlendMode blend, PixelRect clip) = 0;
    virtual void ClearScreen(ColorF color) = 0;
    // Clears part of the screen (only called on a back end that keeps its frame).
    virtual void ClearScreenRegion(const PixelRect& region, ColorF color) {
        static_cast<void>(region);
        ClearScreen(color);
    }

private:
    PixelRect currentClip() const;

    std::shared_ptr<Texture> target_;
    std::vector<PixelRect> clips_;
    std::uint64_t screenVersion_ = 0;
    Mesh scratch_;
    std::vector<Vertex> greyVertices_;
};

}  // namespace engine::render
