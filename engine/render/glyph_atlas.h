#pragma once

#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/types.h"

namespace engine::render {

// Packs glyph bitmaps into shared texture pages, row by row.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;

    struct Placement {
        const Texture* texture = nullptr;
        RectF uv;
    };

    // Copies `bitmap` into a page, opening a new page when none has room.
    Placement Add(const Image& bitmap);
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    static bool Fits(const Page& page, int width, int height);

    std::vector<Page> pages_;
};

}  // namespace engine::render
