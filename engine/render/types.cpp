/*
 * Rounds float rectangles to whole pixels and builds quad geometry.
 */
#include "engine/render/types.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// Keeps the cast to int, and the difference of two edges, in range.
constexpr float kEdgeLimit = 1 << 24;

}  // namespace

PixelRect PixelRect::Covering(const RectF& rect) {
    auto edge = [](float v) {
        if (std::isnan(v)) {
            return 0;
        }
        return static_cast<int>(std::floor(std::clamp(v, -kEdgeLimit, kEdgeLimit) + 0.5f));
    };
    // Edges are rounded, not sizes, so rectangles that share an edge meet without a gap: x 0.4 and
    // width 2 give edges 0 and 2.
    const int left = edge(rect.x);
    const int top = edge(rect.y);
    const int right = edge(rect.xMax());
    const int bottom = edge(rect.yMax());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
}

void Mesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // With 4 vertices already there, this adds 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Corners CornersOf(const RectF& rect) {
    return {PointF{rect.x, rect.y}, PointF{rect.xMax(), rect.y}, PointF{rect.xMax(), rect.yMax()},
            PointF{rect.x, rect.yMax()}};
}

}  // namespace engine::render
