/*
 * Draws a text component: its fields become TextSettings, LayOutText places the characters in
 * pixels, and OnPopulateMesh turns the result into textured quads in local units. Layout keeps the
 * last result beside a key of its inputs, so drawing, bounds and size queries share one pass while
 * nothing changes. The preferred sizes bypass that cache and measure afresh. Pixels per unit links
 * the two spaces, with y running down in pixels and up in local units.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

render::FontStyle ToRender(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return render::FontStyle::Bold;
        case FontStyle::Italic:
            return render::FontStyle::Italic;
        case FontStyle::BoldAndItalic:
            return render::FontStyle::BoldItalic;
        case FontStyle::Normal:
            break;
    }
    return render::FontStyle::Normal;
}

}  // namespace

void Text::Describe(TypeBuilder& type) {
    Graphic::Describe(type);
    type.Field("text", &Text::text_)
        .Field("font", &Text::font_)
        .Field("fontSize", &Text::fontSize_)
        .Field("fontStyle", &Text::fontStyle_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .Field("alignment", &Text::alignment_)
        .Field("supportRichText", &Text::richText_)
        .Field("resizeTextForBestFit", &Text::bestFit_)
        .Field("resizeTextMinSize", &Text::bestFitMin_)
        .Field("resizeTextMaxSize", &Text::bestFitMax_)
        .Field("horizontalOverflow", &Text::horizontalOverflow_)
        .Field("verticalOverflow", &Text::verticalOverflow_)
        .Field("inlineMarkers", &Text::inlineMarkers_)
        .Field("inlineSprites", &Text::inlineSprites_);
}

// Markers and sprites are parallel vectors joined by index, so a known marker has its sprite
// swapped in place and a new one goes to the end of both.
void Text::SetInlineSprite(const std::string& marker, Sprite* sprite) {
    for (size_t i = 0; i < inlineMarkers_.size(); ++i) {
        if (inlineMarkers_[i] == marker) {
            if (i < inlineSprites_.size()) {
                inlineSprites_[i] = sprite;
            }
            SetVerticesDirty();
            SetLayoutDirty();
            return;
        }
    }
    inlineMarkers_.push_back(marker);
    // Pads the sprites to one fewer than the markers so the append lands on the new marker's
    // index: with 3 markers and 1 sprite it grows to 2, and the new sprite gets index 2.
    inlineSprites_.resize(inlineMarkers_.size() - 1);
    inlineSprites_.emplace_back(sprite);
    SetVerticesDirty();
    SetLayoutDirty();
}

float Text::pixelsPerUnit() const {
    const Canvas* owner = canvas();
    const float scale = owner != nullptr ? owner->scaleFactor() : 1;
    // Callers divide by this, so a scale of zero or less must not get through.
    return scale > 0 ? scale : 1;
}

TextSettings Text::SettingsFor(int size, bool wrap) const {
    TextSettings settings;
    settings.font = font_;
    settings.fontSize = size;
    settings.pixelsPerUnit = pixelsPerUnit();
    settings.style = ToRender(fontStyle_);
    settings.lineSpacing = lineSpacing_;
    settings.richText = richText_;
    settings.alignment = alignment_;
    settings.color = color();
    const RectTransform* rect = rectTransform();
    const Rect area = rect != nullptr ? rect->rect() : Rect{};
    // Layout works in pixels: a box 100 units wide at 1.5 pixels per unit becomes 150.
    settings.boxWidth = area.width * settings.pixelsPerUnit;
    settings.boxHeight = area.height * settings.pixelsPerUnit;
    // Both the caller and the overflow mode must ask for wrapping; preferredWidth passes false to
    // measure unbroken lines.
    if (wrap && horizontalOverflow_ == HorizontalWrapMode::Wrap) {
        settings.wrapWidth = settings.boxWidth;
    }
    settings.truncateLines = verticalOverflow_ == VerticalWrapMode::Truncate;
    return settings;
}

int Text::ChooseSize(const Rect& rect) const {
    if (!bestFit_) {
        return fontSize_;
    }
    // Keeps the search range at 1 or more and never inverted: a minimum of 40 with a maximum of 10
    // gives 10 for both ends.
    const int low = std::max(1, std::min(bestFitMin_, bestFitMax_));
    const int high = std::max(low, bestFitMax_);
    const float scale = pixelsPerUnit();
    std::map<std::string, Sprite*> sprites;
    for (size_t i = 0; i < inlineMarkers_.size() && i < inlineSprites_.size(); ++i) {
        sprites[inlineMarkers_[i]] = inlineSprites_[i].get();
    }
    auto fits = [&](int size) {
        TextSettings settings = SettingsFor(size, true);
        settings.truncateLines = false;
        settings.inlineSprites = &sprites;
        const TextLayoutResult result = LayOutText(text_, settings);
        // Half a pixel of slack absorbs rounding. A size that splits a word is refused even when
        // the block fits.
        return result.height <= rect.height * scale + 0.5f &&
               result.width <= rect.width * scale + 0.5f && result.brokenWords == 0;
    };
    // Binary search for the largest fitting size, relying on smaller sizes fitting whenever a
    // larger one does. Between 10 and 40 it tries 25, then 33 if that fits or 17 if not. When
    // nothing fits, the minimum stands.
    int best = low;
    int a = low;
    int b = high;
    while (a <= b) {
        const int middle = (a + b) / 2;
        if (fits(middle)) {
            best = middle;
            a = middle + 1;
        } else {
            b = middle - 1;
        }
    }
    return best;
}

const TextLayoutResult& Text::Layout() {
    const RectTransform* rect = rectTransform();
    // Filled by position, so the order must match the members of CacheKey. A new field that
    // affects layout needs a place here too, or Layout would return a stale result.
    CacheKey key{text_,
                 font_,
                 fontSize_,
                 fontStyle_,
                 lineSpacing_,
                 alignment_,
                 richText_,
                 horizontalOverflow_ == HorizontalWrapMode::Wrap,
                 verticalOverflow_ == VerticalWrapMode::Truncate,
                 bestFit_,
                 bestFitMin_,
                 bestFitMax_,
                 pixelsPerUnit(),
                 rect != nullptr ? rect->rect() : Rect{},
                 color(),
                 {}};
    // Stops at the shorter vector, so a marker without a partner stays out of the map and is laid
    // out as ordinary characters.
    for (size_t i = 0; i < inlineMarkers_.size() && i < inlineSprites_.size(); ++i) {
        key.sprites[inlineMarkers_[i]] = inlineSprites_[i].get();
    }
    if (cached_ && key == cacheKey_) {
        return layout_;
    }
    usedSize_ = ChooseSize(key.rect);
    TextSettings settings = SettingsFor(usedSize_, true);
    settings.inlineSprites = &key.sprites;
    layout_ = LayOutText(text_, settings);
    // Moved only after LayOutText has returned, because settings.inlineSprites points into key.
    cacheKey_ = std::move(key);
    cached_ = true;
    return layout_;
}

int Text::brokenWords() {
    return Layout().brokenWords;
}

int Text::fontSizeUsedForBestFit() {
    // Called for its effect on usedSize_, which is stored together with the cached layout.
    Layout();
    return usedSize_;
}

float Text::preferredWidth() const {
    const TextLayoutResult result = LayOutText(text_, SettingsFor(fontSize_, false));
    return result.width / pixelsPerUnit();
}

// Depends on the current rectangle's width through wrapping, and measures at fontSize_ even when
// best fit is on.
float Text::preferredHeight() const {
    TextSettings settings = SettingsFor(fontSize_, true);
    settings.truncateLines = false;
    const TextLayoutResult result = LayOutText(text_, settings);
    return result.height / pixelsPerUnit();
}

Rect Text::textBounds() {
    const TextLayoutResult& result = Layout();
    const RectTransform* rect = rectTransform();
    const Rect area = rect != nullptr ? rect->rect() : Rect{};
    const float scale = pixelsPerUnit();
    const render::RectF& b = result.bounds;
    // The lower edge in local units comes from the larger pixel y. At scale 2, with the box top at
    // 50, pixel bounds from y 10 to 30 give y 35 and height 10.
    return {area.xMin() + b.x / scale, area.yMax() - b.yMax() / scale, b.width / scale,
            b.height / scale};
}

std::size_t Text::LiveInlineSprites() const {
    return static_cast<std::size_t>(
        std::count_if(inlineSprites_.begin(), inlineSprites_.end(),
                      [](const Ref<Sprite>& s) { return s != nullptr; }));
}

// Catches changes that arrive without a setter call: a new canvas scale, or an inline sprite that
// has gone away.
bool Text::MeshSourcesChanged() const {
    return Graphic::MeshSourcesChanged() || pixelsPerUnit() != meshScale_ ||
           LiveInlineSprites() != meshInlineSprites_;
}

void Text::OnPopulateMesh(std::vector<GraphicBatch>& batches) {
    // Recorded before the early returns, so that an empty text or a missing font does not go on
    // looking like a changed source.
    meshScale_ = pixelsPerUnit();
    meshInlineSprites_ = LiveInlineSprites();
    const RectTransform* rect = rectTransform();
    if (rect == nullptr || text_.empty()) {
        return;
    }
    const TextLayoutResult& result = Layout();
    if (result.fontMissing) {
        if (!missingLogged_) {
            Log::Error("Text " + gameObject()->path() + " has no font \"" + font_ + "\"");
            missingLogged_ = true;
        }
        return;
    }
    const Rect area = rect->rect();
    const float scale = pixelsPerUnit();
    // Pixels from the box's top-left corner to local units.
    auto local = [&](float x, float y) {
        return render::PointF{area.xMin() + x / scale, area.yMax() - y / scale};
    };
    // Keeps one batch per texture, so glyphs that share a texture share a mesh. Use the returned
    // reference at once: adding another batch may move the vector's elements.
    auto batchFor = [&](const render::Texture* texture) -> GraphicBatch& {
        for (GraphicBatch& batch : batches) {
            if (batch.texture == texture) {
                return batch;
            }
        }
        return AddBatch(batches, texture);
    };
    for (const PlacedTextGlyph& placed : result.glyphs) {
        const render::Glyph& glyph = placed.font->GetGlyph(placed.codepoint);
        const auto& m = glyph.metrics;
        // Only the origin is rounded, and the bearings are added afterwards; LayOutText computes
        // its bounds the same way, so the two must change together.
        const float x0 = std::round(placed.origin.x) + m.bearingX;
        const float y0 = std::round(placed.origin.y) - m.bearingY;
        render::ImageQuad quad;
        // Corners run clockwise from the top left, matching the picture quads below.
        quad.corners = {local(x0, y0), local(x0 + m.width, y0), local(x0 + m.width, y0 + m.height),
                        local(x0, y0 + m.height)};
        quad.uv = glyph.uv;
        quad.tint = engine::ToRender(placed.color);
        render::AppendQuad(batchFor(glyph.texture).mesh, quad);
    }
    for (const PlacedTextSprite& placed : result.sprites) {
        const render::Texture* texture = placed.sprite->texture().get();
        // Such a picture still took up its width in the line; it only adds no quad.
        if (texture == nullptr) {
            continue;
        }
        const render::RectF& r = placed.rect;
        render::ImageQuad quad;
        quad.corners = {local(r.x, r.y), local(r.xMax(), r.y), local(r.xMax(), r.yMax()),
                        local(r.x, r.yMax())};
        const Rect uv = placed.sprite->uv();
        quad.uv = {uv.x, uv.y, uv.width, uv.height};
        quad.tint = engine::ToRender(placed.color);
        render::AppendQuad(batchFor(texture).mesh, quad);
    }
}

}  // namespace engine
