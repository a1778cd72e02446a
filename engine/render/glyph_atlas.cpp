/*
 * Places glyph bitmaps on shelves, left to right and then downwards, in square texture pages. Add
 * takes the first page that Fits accepts, or opens one, and returns the texture with the bitmap's
 * uv rectangle.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>

namespace engine::render {

namespace {

// Transparent gap around every glyph so that bilinear sampling never reaches a neighbour.
constexpr int kGap = 1;

}  // namespace

bool GlyphAtlas::Fits(const Page& page, int width, int height) {
    const int size = page.texture->width();
    // The current shelf may still grow taller for this glyph, as long as it stays inside the page.
    if (page.shelfX + width <= size && page.shelfY + std::max(page.shelfHeight, height) <= size) {
        return true;
    }
    return page.shelfY + page.shelfHeight + height <= page.texture->height() && width <= size;
}

GlyphAtlas::Placement GlyphAtlas::Add(const Image& bitmap) {
    const int width = bitmap.width() + kGap;
    const int height = bitmap.height() + kGap;
    auto page = std::find_if(pages_.begin(), pages_.end(),
                             [&](const Page& p) { return Fits(p, width, height); });
    if (page == pages_.end()) {
        // A bitmap larger than the usual page gets a page of its own size, so the placement below
        // has room.
        const int side = std::max({kPageSize, width, height});
        // White everywhere, so that sampling across a glyph's edge keeps the text's colour.
        pages_.push_back({Texture::FromPixels(Image(side, side, {255, 255, 255, 0}), "glyphs")});
        page = pages_.end() - 1;
    }
    // The same test as in Fits: when the current shelf has no room, the next one starts below its
    // tallest glyph.
    if (page->shelfX + width > page->texture->width() ||
        page->shelfY + std::max(page->shelfHeight, height) > page->texture->height()) {
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    const int x = page->shelfX;
    const int y = page->shelfY;
    page->texture->UpdateRegion(x, y, bitmap);
    page->shelfX += width;
    page->shelfHeight = std::max(page->shelfHeight, height);
    // The uv leaves out the gap: a bitmap 10 wide on a 512 page advances the shelf by 11 but spans
    // 10 / 512.
    const float size = static_cast<float>(page->texture->width());
    return {page->texture.get(),
            {x / size, y / size, bitmap.width() / size, bitmap.height() / size}};
}

}  // namespace engine::render
