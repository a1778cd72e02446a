#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "engine/render/rasterizer.h"

namespace engine {
namespace {

static_assert(std::is_trivially_copyable_v<render::Vertex> &&
                  sizeof(render::Vertex) == 8 * sizeof(float),
              "vertices are compared byte by byte");

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameBytes(const std::vector<T>& a, std::size_t aFirst, const std::vector<T>& b,
               std::size_t bFirst, std::size_t count) {
    return count == 0 || std::memcmp(a.data() + aFirst, b.data() + bFirst, count * sizeof(T)) == 0;
}

bool SameRect(const render::RectF& a, const render::RectF& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Touches(const render::PixelRect& a, const render::PixelRect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

render::PixelRect Union(const render::PixelRect& a, const render::PixelRect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Screen coordinates beyond this are off any screen.
constexpr float kCoordinateLimit = 1 << 20;

long long Area(const render::PixelRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

// Adds `box`, merging it with any region it touches when the merged box wastes little.
void AddRegion(std::vector<render::PixelRect>& regions, render::PixelRect box) {
    if (box.empty()) {
        return;
    }
    for (std::size_t i = 0; i < regions.size();) {
        const render::PixelRect merged = Union(regions[i], box);
        if (Touches(regions[i], box) &&
            Area(merged) <= (Area(regions[i]) + Area(box)) * 5 / 4 + 64) {
            box = merged;
            regions[i] = regions.back();
            regions.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    regions.push_back(box);
}

// Four opaque corners of an axis-aligned rectangle, u following x alone and v following y alone,
// and two triangles over them that share a diagonal: together, the whole rectangle.
bool IsOpaqueRectangle(const render::Vertex* quad, const int* triangles) {
    int inFirst[4] = {};
    int inSecond[4] = {};
    for (int i = 0; i < 3; ++i) {
        if (triangles[i] < 0 || triangles[i] > 3 || triangles[i + 3] < 0 || triangles[i + 3] > 3) {
            return false;
        }
        ++inFirst[triangles[i]];
        ++inSecond[triangles[i + 3]];
    }
    int shared[2] = {};
    int sharedCount = 0;
    for (int v = 0; v < 4; ++v) {
        if (inFirst[v] > 1 || inSecond[v] > 1 || inFirst[v] + inSecond[v] == 0 ||
            render::ChannelToByte(quad[v].color.a) != 255) {
            return false;
        }
        if (inFirst[v] == 1 && inSecond[v] == 1) {
            if (sharedCount == 2) {
                return false;
            }
            shared[sharedCount++] = v;
        }
    }
    if (sharedCount != 2) {
        return false;
    }
    int sameX = 0;
    int sameY = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const render::Vertex& p = quad[a];
            const render::Vertex& q = quad[b];
            const bool alongX = p.position.x == q.position.x;
            const bool alongY = p.position.y == q.position.y;
            if ((alongX && alongY) || (alongX && p.uv.x != q.uv.x) ||
                (alongY && p.uv.y != q.uv.y)) {
                return false;
            }
            sameX += alongX ? 1 : 0;
            sameY += alongY ? 1 : 0;
        }
    }
    // Four distinct corners: two pairs share an x, two share a y; the diagonal shares neither.
    const render::Vertex& d0 = quad[shared[0]];
    const render::Vertex& d1 = quad[shared[1]];
    return sameX == 2 && sameY == 2 && d0.position.x != d1.position.x &&
           d0.position.y != d1.position.y;
}

}  // namespace

void UiDrawList::Clear(int screenWidth, int screenHeight, render::ColorF clear) {
    width_ = screenWidth;
    height_ = screenHeight;
    clear_ = clear;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    boxesStart_.clear();
    boxesCount_.clear();
    triangleBoxes_.clear();
}

void UiDrawList::Add(const render::Texture* texture, render::Material material, bool clipped,
                     const render::RectF& clip, const std::vector<render::Vertex>& vertices,
                     const std::vector<int>& indices) {
    Command command;
    command.texture = texture;
    if (texture != nullptr) {
        command.textureId = texture->id();
        command.textureVersion = texture->contentVersion();
    }
    command.material = material;
    command.clipped = clipped;
    command.clip = clipped ? clip : render::RectF{};
    command.firstVertex = vertices_.size();
    command.vertexCount = vertices.size();
    command.firstIndex = indices_.size();
    command.indexCount = indices.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    command.bounds = BoundsOf(command, command.firstVertex, command.vertexCount);
    commands_.push_back(command);
}

render::PixelRect UiDrawList::BoundsOf(const Command& command, std::size_t first,
                                       std::size_t count) const {
    if (count == 0) {
        return {};
    }
    float x0 = vertices_[first].position.x;
    float x1 = x0;
    float y0 = vertices_[first].position.y;
    float y1 = y0;
    for (std::size_t i = first + 1; i < first + count; ++i) {
        const render::PointF p = vertices_[i].position;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // A pixel is drawn when its centre is inside: one pixel of margin covers the rounding.
    const auto low = [](float v) {
        return static_cast<int>(std::floor(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) - 1;
    };
    const auto high = [](float v) {
        return static_cast<int>(std::ceil(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) + 1;
    };
    render::PixelRect box{low(x0), low(y0), 0, 0};
    box.width = high(x1) - box.x;
    box.height = high(y1) - box.y;
    box = box.Intersect({0, 0, width_, height_});
    return command.clipped ? box.Intersect(render::PixelRect::Covering(command.clip)) : box;
}

void UiDrawList::Draw(render::Renderer& renderer) const {
    for (const Command& command : commands_) {
        if (command.clipped) {
            renderer.PushClip(command.clip);
        }
        renderer.DrawTriangles(
            command.texture, std::span(vertices_).subspan(command.firstVertex, command.vertexCount),
            std::span(indices_).subspan(command.firstIndex, command.indexCount), command.material);
        if (command.clipped) {
            renderer.PopClip();
        }
    }
}

const UiDrawList::TriangleBox* UiDrawList::TriangleBoxes(std::size_t index, std::size_t& count) {
    boxesStart_.resize(commands_.size(), 0);
    boxesCount_.resize(commands_.size(), 0);
    if (boxesStart_[index] == 0) {
        const Command& command = commands_[index];
        const std::size_t start = triangleBoxes_.size();
        const int vertexCount = static_cast<int>(command.vertexCount);
        for (std::size_t i = 0; i + 2 < command.indexCount; i += 3) {
            TriangleBox box;
            box.firstIndex = i;
            bool valid = true;
            for (std::size_t k = 0; k < 3; ++k) {
                const int at = indices_[command.firstIndex + i + k];
                if (at < 0 || at >= vertexCount) {
                    valid = false;
                    break;
                }
                const render::PointF p = vertices_[command.firstVertex + at].position;
                box.x0 = k == 0 ? p.x : std::min(box.x0, p.x);
                box.x1 = k == 0 ? p.x : std::max(box.x1, p.x);
                box.y0 = k == 0 ? p.y : std::min(box.y0, p.y);
                box.y1 = k == 0 ? p.y : std::max(box.y1, p.y);
            }
            if (valid) {
                triangleBoxes_.push_back(box);
            }
        }
        boxesStart_[index] = start + 1;
        boxesCount_[index] = triangleBoxes_.size() - start;
    }
    count = boxesCount_[index];
    return triangleBoxes_.data() + (boxesStart_[index] - 1);
}

void UiDrawList::DrawRegion(render::Renderer& renderer, const render::PixelRect& region) {
    for (std::size_t c = 0; c < commands_.size(); ++c) {
        const Command& command = commands_[c];
        if (!Touches(command.bounds, region) || command.bounds.Intersect(region).empty()) {
            continue;
        }
        if (command.clipped) {
            renderer.PushClip(command.clip);
        }
        const std::span<const render::Vertex> vertices =
            std::span(vertices_).subspan(command.firstVertex, command.vertexCount);
        const std::span<const int> indices =
            std::span(indices_).subspan(command.firstIndex, command.indexCount);
        if (command.bounds.Intersect(region) == command.bounds || indices.size() < 24) {
            renderer.DrawTriangles(command.texture, vertices, indices, command.material);
        } else {
            // A large mesh (the particles of a whole table) mostly misses the region.
            regionIndices_.clear();
            std::size_t count = 0;
            const TriangleBox* boxes = TriangleBoxes(c, count);
            const float left = static_cast<float>(region.x) - 1;
            const float right = static_cast<float>(region.xMax()) + 1;
            const float top = static_cast<float>(region.y) - 1;
            const float bottom = static_cast<float>(region.yMax()) + 1;
            for (std::size_t t = 0; t < count; ++t) {
                const TriangleBox& box = boxes[t];
                if (box.x1 >= left && box.x0 <= right && box.y1 >= top && box.y0 <= bottom) {
                    regionIndices_.insert(
                        regionIndices_.end(),
                        indices.begin() + static_cast<std::ptrdiff_t>(box.firstIndex),
                        indices.begin() + static_cast<std::ptrdiff_t>(box.firstIndex) + 3);
                }
            }
            if (!regionIndices_.empty()) {
                renderer.DrawTriangles(command.texture, vertices, regionIndices_, command.material);
            }
        }
        if (command.clipped) {
            renderer.PopClip();
        }
    }
}

render::PixelRect UiDrawList::OpaqueCover(const Command& command) const {
    if (command.vertexCount != 4 || command.indexCount != 6) {
        return {};
    }
    const render::Vertex* quad = vertices_.data() + command.firstVertex;
    if (!IsOpaqueRectangle(quad, indices_.data() + command.firstIndex)) {
        return {};
    }
    float x0 = quad[0].position.x;
    float x1 = x0;
    float y0 = quad[0].position.y;
    float y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, quad[i].position.x);
        x1 = std::max(x1, quad[i].position.x);
        y0 = std::min(y0, quad[i].position.y);
        y1 = std::max(y1, quad[i].position.y);
    }
    // Screen coordinates of the part drawn opaque, then the pixels whose centres lie inside it,
    // one pixel in from each side to stay clear of rounding.
    float left0 = x0;
    float left1 = x1;
    float top0 = y0;
    float top1 = y1;
    if (command.texture != nullptr) {
        const float width = static_cast<float>(command.texture->width());
        const float height = static_cast<float>(command.texture->height());
        float u0 = 0;
        float u1 = 0;
        float v0 = 0;
        float v1 = 0;
        for (int i = 0; i < 4; ++i) {
            (quad[i].position.x == x0 ? u0 : u1) = quad[i].uv.x;
            (quad[i].position.y == y0 ? v0 : v1) = quad[i].uv.y;
        }
        // The texels the quad shows (its part of an atlas), and the opaque ones among them.
        const auto texel = [](float s, float size) {
            return std::clamp(s * size, -kCoordinateLimit, kCoordinateLimit);
        };
        const int areaX = static_cast<int>(std::floor(texel(std::min(u0, u1), width)));
        const int areaY = static_cast<int>(std::floor(texel(std::min(v0, v1), height)));
        const render::PixelRect texels = command.texture->OpaqueTexelsAround(
            {areaX, areaY, static_cast<int>(std::ceil(texel(std::max(u0, u1), width))) - areaX,
             static_cast<int>(std::ceil(texel(std::max(v0, v1), height))) - areaY});
        if (texels.empty()) {
            return {};
        }
        // Bilinear samples read the texel below and the one past it: both must be opaque.
        const auto span = [](float from, float to, float s0, float s1, float size, int first,
                             int end, float& low, float& high) {
            const float t0 = s0 * size - 0.5f;
            const float t1 = s1 * size - 0.5f;
            if (t0 == t1) {
                return false;
            }
            const float a = from + (static_cast<float>(first) - t0) / (t1 - t0) * (to - from);
            const float b = from + (static_cast<float>(end - 1) - t0) / (t1 - t0) * (to - from);
            low = std::max(low, std::min(a, b));
            high = std::min(high, std::max(a, b));
            return true;
        };
        if (!span(x0, x1, u0, u1, width, texels.x, texels.xMax(), left0, left1) ||
            !span(y0, y1, v0, v1, height, texels.y, texels.yMax(), top0, top1)) {
            return {};
        }
    }
    const auto first = [](float v) {
        return static_cast<int>(std::ceil(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) + 1;
    };
    const auto end = [](float v) {
        return static_cast<int>(std::floor(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) - 1;
    };
    render::PixelRect cover{first(left0), first(top0), 0, 0};
    cover.width = end(left1) - cover.x;
    cover.height = end(top1) - cover.y;
    if (cover.empty()) {
        return {};
    }
    cover = cover.Intersect({0, 0, width_, height_});
    return command.clipped ? cover.Intersect(render::PixelRect::Covering(command.clip)) : cover;
}

void UiDrawList::AddDamage(const Command& command, std::size_t index, const Covers& covers,
                           std::vector<render::PixelRect>& regions) const {
    const auto add = [&](const render::PixelRect& box) {
        if (box.empty()) {
            return;
        }
        if (covers.bounds.Contains(box)) {
            for (const Cover& cover : covers.list) {
                if (cover.command > index && cover.pixels.Contains(box)) {
                    return;
                }
            }
        }
        AddRegion(regions, box);
    };
    const bool quads =
        command.vertexCount % 4 == 0 && command.indexCount == command.vertexCount / 4 * 6;
    if (!quads) {
        add(command.bounds);
        return;
    }
    for (std::size_t q = 0; q < command.vertexCount; q += 4) {
        add(BoundsOf(command, command.firstVertex + q, 4));
    }
}

bool UiDrawList::Damage(const UiDrawList& shown, std::vector<render::PixelRect>& regions) const {
    regions.clear();
    if (width_ != shown.width_ || height_ != shown.height_ || clear_.r != shown.clear_.r ||
        clear_.g != shown.clear_.g || clear_.b != shown.clear_.b || clear_.a != shown.clear_.a ||
        commands_.size() != shown.commands_.size()) {
        return false;
    }
    changed_.assign(commands_.size(), 0);
    covers_.list.clear();
    covers_.bounds = {};
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& now = commands_[i];
        const Command& before = shown.commands_[i];
        changed_[i] =
            !now.SameAs(before) ||
            !SameBytes(vertices_, now.firstVertex, shown.vertices_, before.firstVertex,
                       now.vertexCount) ||
            !SameBytes(indices_, now.firstIndex, shown.indices_, before.firstIndex, now.indexCount);
        if (!changed_[i]) {
            const render::PixelRect cover = OpaqueCover(now);
            if (!cover.empty()) {
                covers_.bounds = covers_.list.empty() ? cover : Union(covers_.bounds, cover);
                covers_.list.push_back({i, cover});
            }
        }
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (changed_[i]) {
            shown.AddDamage(shown.commands_[i], i, covers_, regions);
            AddDamage(commands_[i], i, covers_, regions);
        }
    }
    return true;
}

bool UiDrawList::Command::SameAs(const Command& other) const {
    return textureId == other.textureId && textureVersion == other.textureVersion &&
           material == other.material && clipped == other.clipped && SameRect(clip, other.clip) &&
           vertexCount == other.vertexCount && indexCount == other.indexCount;
}

bool UiDrawList::operator==(const UiDrawList& other) const {
    if (width_ != other.width_ || height_ != other.height_ || clear_.r != other.clear_.r ||
        clear_.g != other.clear_.g || clear_.b != other.clear_.b || clear_.a != other.clear_.a ||
        commands_.size() != other.commands_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!commands_[i].SameAs(other.commands_[i])) {
            return false;
        }
    }
    return SameBytes(vertices_, other.vertices_) && SameBytes(indices_, other.indices_);
}

}  // namespace engine
