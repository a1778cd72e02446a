#pragma once

#include <array>
#include <vector>

// Value types of the renderer. Coordinates are screen (or target) pixels with the origin at the
// top-left corner and y pointing down; pixel (x, y) covers [x, x + 1) x [y, y + 1) and is sampled
// at its centre. Texture coordinates (uv) run from 0 to 1 with the origin at the top-left texel.
namespace engine::render {

struct PointF {
    float x = 0;
    float y = 0;
};

struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
};

// Straight (not premultiplied) colour, channels 0..1.
struct ColorF {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    // Asked many times a frame by the changed regions: kept in the header.
    constexpr PixelRect Intersect(const PixelRect& other) const {
        const int left = x > other.x ? x : other.x;
        const int top = y > other.y ? y : other.y;
        const int right = xMax() < other.xMax() ? xMax() : other.xMax();
        const int bottom = yMax() < other.yMax() ? yMax() : other.yMax();
        return {left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0};
    }
    // Whether every pixel of `other`, which is not empty, is inside.
    constexpr bool Contains(const PixelRect& other) const {
        return other.x >= x && other.y >= y && other.xMax() <= xMax() && other.yMax() <= yMax();
    }
    // The pixels whose centres lie inside the rectangle (each edge rounded to the nearest pixel
    // boundary).
    static PixelRect Covering(const RectF& rect);
    bool operator==(const PixelRect&) const = default;
};

struct Vertex {
    PointF position;
    PointF uv;
    ColorF color;
};

// Triangle-list geometry: every three indices form one triangle.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    bool empty() const { return indices.empty(); }
    void Clear();
    // Appends a quad as two triangles (a, b, c) and (a, c, d); corners go around the quad.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
};

// Corners of a quad on screen in the order top-left, top-right, bottom-right, bottom-left of the
// source rectangle (after rotation or a squash they need not be axis-aligned).
using Corners = std::array<PointF, 4>;

Corners CornersOf(const RectF& rect);

// Normal draws with the (tinted) texel colour; Grey draws with its luminance instead.
enum class Material { Normal, Grey };

// Over is straight-alpha blending onto what is there; Replace writes the source pixels as they
// are (used to copy into and clear render targets).
enum class BlendMode { Over, Replace };

enum class Orientation { Portrait, Landscape };

}  // namespace engine::render
