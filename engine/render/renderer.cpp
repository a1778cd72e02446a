/*
 * Turns drawing calls into triangle meshes in pixels and passes triangles, with the current clip
 * and target, to Submit. The quad, sliced and filled calls build their mesh in the shared
 * scratch_, so each clears it first and has to finish drawing before the next one starts. The
 * target (null for the screen) and the clip stack persist between calls until BeginFrame or
 * BeginRegion resets them. A version counter goes up with each new frame or region and each draw
 * to the screen.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/rasterizer.h"

namespace engine::render {

void Renderer::RequestOrientation(Orientation orientation) {
    const int w = width();
    const int h = height();
    const bool portrait = h >= w;
    // A square screen counts as portrait but is left alone, since swapping equal sides changes
    // nothing. At 800 by 600 a portrait request resizes to 600 by 800.
    if ((orientation == Orientation::Portrait) != portrait && w != h) {
        Resize(h, w);
    }
}

void Renderer::BeginFrame(ColorF clear) {
    ++screenVersion_;
    target_.reset();
    clips_.clear();
    ClearScreen(clear);
}

void Renderer::BeginRegion(const PixelRect& region, ColorF clear) {
    ++screenVersion_;
    target_.reset();
    clips_.clear();
    const PixelRect inside = region.Intersect({0, 0, width(), height()});
    // The region becomes the bottom of the clip stack, so later clips are cut to it. PopClip does
    // not tell it from a pushed clip, so pushes and pops must balance.
    clips_.push_back(inside);
    ClearScreenRegion(inside, clear);
}

bool Renderer::SavePng(const std::filesystem::path& path, const Texture* target) {
    return ReadPixels(target).SavePng(path);
}

void Renderer::SetTarget(std::shared_ptr<Texture> target) {
    // Null selects the screen. A refused texture leaves the earlier target in place.
    if (target && !target->isTarget()) {
        Log::Error("Texture " + target->name() + " is not a render target; drawing stays on " +
                   (target_ ? target_->name() : std::string("the screen")));
        return;
    }
    target_ = std::move(target);
}

int Renderer::targetWidth() const {
    return target_ ? target_->width() : width();
}

int Renderer::targetHeight() const {
    return target_ ? target_->height() : height();
}

void Renderer::PushClip(const RectF& rect) {
    const PixelRect below =
        clips_.empty() ? PixelRect{0, 0, targetWidth(), targetHeight()} : clips_.back();
    // Each entry is already cut to the one below, so the top alone is the clip in force and
    // popping it restores the outer one.
    clips_.push_back(below.Intersect(PixelRect::Covering(rect)));
}

void Renderer::PopClip() {
    if (clips_.empty()) {
        Log::Error("Renderer::PopClip without a matching PushClip");
        return;
    }
    clips_.pop_back();
}

PixelRect Renderer::currentClip() const {
    const PixelRect whole{0, 0, targetWidth(), targetHeight()};
    // The target may have changed since the clip was pushed, so the clip is cut again to the
    // present target's size.
    return clips_.empty() ? whole : clips_.back().Intersect(whole);
}

void Renderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices, Material material, BlendMode blend) {
    if (texture && texture == target_.get()) {
        Log::Error("Texture " + texture->name() + " cannot be drawn into itself");
        return;
    }
    const PixelRect clip = currentClip();
    if (indices.empty() || clip.empty() ||
        (texture && (texture->width() == 0 || texture->height() == 0))) {
        return;
    }
    if (material == Material::Grey) {
        // The caller's vertices are read-only, so the grey colours go into a member copy, which
        // must stay untouched until Submit returns. Alpha is kept.
        greyVertices_.assign(vertices.begin(), vertices.end());
        for (Vertex& v : greyVertices_) {
            const float l = Luminance(ChannelToByte(v.color.r), ChannelToByte(v.color.g),
                                      ChannelToByte(v.color.b)) /
                            255.0f;
            v.color = {l, l, l, v.color.a};
        }
        vertices = greyVertices_;
    }
    Submit(target_.get(), texture, material == Material::Grey, vertices, indices, blend, clip);
    // Calls that returned early do not get here, so they mark nothing as changed.
    if (target_) {
        target_->MarkDrawn();
    } else {
        ++screenVersion_;
    }
}

void Renderer::DrawQuad(const Texture* texture, const ImageQuad& quad, Material material) {
    if (!texture) {
        return;
    }
    scratch_.Clear();
    AppendQuad(scratch_, quad);
    DrawMesh(texture, scratch_, material);
}

void Renderer::DrawSolidQuad(const Corners& corners, ColorF color, Material material) {
    scratch_.Clear();
    AppendQuad(scratch_, ImageQuad{corners, {}, color, 1});
    DrawMesh(nullptr, scratch_, material);
}

void Renderer::DrawSliced(const Texture* texture, const ImageQuad& quad, PointF size,
                          Borders borders, float borderScale, bool fillCenter, Material material) {
    if (!texture) {
        return;
    }
    scratch_.Clear();
    AppendSliced(scratch_, quad, size, borders, texture->width(), texture->height(), borderScale,
                 fillCenter);
    DrawMesh(texture, scratch_, material);
}

void Renderer::DrawFilled(const Texture* texture, const ImageQuad& quad, const Fill& fill,
                          Material material) {
    if (!texture) {
        return;
    }
    scratch_.Clear();
    AppendFilled(scratch_, quad, fill);
    DrawMesh(texture, scratch_, material);
}

void Renderer::DrawGlyphRun(Font* font, std::span<const PlacedGlyph> glyphs, ColorF color,
                            Material material) {
    if (!font) {
        return;
    }
    // Glyphs are grouped by the atlas page they live on; a run rarely spans more than one.
    std::vector<std::pair<const Texture*, Mesh>> pages;
    for (const PlacedGlyph& placed : glyphs) {
        const Glyph& glyph = font->GetGlyph(placed.codepoint);
        if (!glyph.texture) {
            continue;
        }
        auto page = std::find_if(pages.begin(), pages.end(),
                                 [&](const auto& entry) { return entry.first == glyph.texture; });
        if (page == pages.end()) {
            pages.emplace_back(glyph.texture, Mesh{});
            page = pages.end() - 1;
        }
        // The glyph's origin is rounded to a whole pixel before the bearings are applied, so 10.6
        // becomes 11.
        const float left = std::floor(placed.origin.x + 0.5f) + glyph.metrics.bearingX;
        const float top = std::floor(placed.origin.y + 0.5f) - glyph.metrics.bearingY;
        const RectF box{left, top, static_cast<float>(glyph.metrics.width),
                        static_cast<float>(glyph.metrics.height)};
        AppendQuad(page->second, ImageQuad{CornersOf(box), glyph.uv, color, 1});
    }
    // Pages are drawn in the order in which they first appeared, so glyphs on different pages may
    // be painted out of the run's order.
    for (const auto& [texture, mesh] : pages) {
        DrawMesh(texture, mesh, material);
    }
}

void Renderer::Blit(const std::shared_ptr<Texture>& target, const Texture* source,
                    const RectF& dest, ColorF color) {
    if (!target || !target->isTarget()) {
        Log::Error("Renderer::Blit needs a render target");
        return;
    }
    auto savedTarget = std::exchange(target_, target);
    // The caller's clips were made for another target, so the copy runs with none. Replace writes
    // the source's alpha as it is instead of blending it. Both members are put back afterwards, so
    // drawing goes on where it was.
    auto savedClips = std::exchange(clips_, {});
    scratch_.Clear();
    AppendQuad(scratch_, ImageQuad{CornersOf(dest), {0, 0, 1, 1}, color, 1});
    DrawMesh(source, scratch_, Material::Normal, BlendMode::Replace);
    target_ = std::move(savedTarget);
    clips_ = std::move(savedClips);
}

}  // namespace engine::render
