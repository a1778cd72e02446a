#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::render {

namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
constexpr float kCoordinateLimit = 1 << 20;

// round(x / 255) for 0 <= x <= 255 * 255.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

struct RasterVertex {
    std::int64_t x = 0;  // subpixel units
    std::int64_t y = 0;
    float fx = 0;  // pixels
    float fy = 0;
    float u = 0;
    float v = 0;
    std::array<float, 4> color{};  // 0..255, already quantised
};

// attribute(x, y) = base + dx * x + dy * y, with x, y in pixels.
struct Plane {
    float base = 0;
    float dx = 0;
    float dy = 0;
};

Plane MakePlane(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float va,
                float vb, float vc) {
    const double x1 = b.fx - a.fx;
    const double y1 = b.fy - a.fy;
    const double x2 = c.fx - a.fx;
    const double y2 = c.fy - a.fy;
    const double det = x1 * y2 - x2 * y1;
    if (det == 0) {
        return {va, 0, 0};
    }
    const double dx = ((vb - va) * y2 - (vc - va) * y1) / det;
    const double dy = (x1 * (vc - va) - x2 * (vb - va)) / det;
    return {static_cast<float>(va - dx * a.fx - dy * a.fy), static_cast<float>(dx),
            static_cast<float>(dy)};
}

struct Edge {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t threshold = 0;  // 0 on top and left edges (centres on them are inside), else 1

    Edge(const RasterVertex& a, const RasterVertex& b)
        : dx(b.x - a.x), dy(b.y - a.y), ax(a.x), ay(a.y) {
        const bool topOrLeft = dy < 0 || (dy == 0 && dx > 0);
        threshold = topOrLeft ? 0 : 1;
    }

    // Narrows [first, last] to the pixels of the row whose centres are on the inner side.
    void Clip(std::int64_t row, std::int64_t& first, std::int64_t& last) const {
        const std::int64_t py = row * kSubpixel + kSubpixel / 2;
        const std::int64_t px = first * kSubpixel + kSubpixel / 2;
        const std::int64_t e0 = dx * (py - ay) - dy * (px - ax);
        const std::int64_t step = -dy * kSubpixel;
        const std::int64_t need = threshold - e0;  // e0 + i * step >= threshold
        if (step == 0) {
            if (need > 0) {
                last = first - 1;
            }
            return;
        }
        if (step > 0) {
            const std::int64_t i = need <= 0 ? -((-need) / step) : (need + step - 1) / step;
            first = std::max(first, first + i);
        } else {
            const std::int64_t s = -step;
            const std::int64_t i = need >= 0 ? -((need + s - 1) / s) : (-need) / s;
            last = std::min(last, first + i);
        }
    }
};

struct Texel {
    int r, g, b, a;
};

inline Texel SampleBilinear(const Image& texture, float u, float v) {
    const int width = texture.width();
    const int height = texture.height();
    const float fu = std::clamp(u * width * 256 - 128, -65536.0f, 65536.0f * 4096);
    const float fv = std::clamp(v * height * 256 - 128, -65536.0f, 65536.0f * 4096);
    const int iu = static_cast<int>(std::floor(fu));
    const int iv = static_cast<int>(std::floor(fv));
    const int wx = iu & 255;
    const int wy = iv & 255;
    const int x0 = std::clamp(iu >> 8, 0, width - 1);
    const int x1 = std::clamp((iu >> 8) + 1, 0, width - 1);
    const int y0 = std::clamp(iv >> 8, 0, height - 1);
    const int y1 = std::clamp((iv >> 8) + 1, 0, height - 1);
    const std::uint8_t* row0 = texture.data() + static_cast<std::size_t>(y0) * texture.pitch();
    const std::uint8_t* row1 = texture.data() + static_cast<std::size_t>(y1) * texture.pitch();
    const std::uint8_t* p00 = row0 + x0 * 4;
    const std::uint8_t* p10 = row0 + x1 * 4;
    const std::uint8_t* p01 = row1 + x0 * 4;
    const std::uint8_t* p11 = row1 + x1 * 4;
    int out[4];
    for (int k = 0; k < 4; ++k) {
        const int top = p00[k] * (256 - wx) + p10[k] * wx;
        const int bottom = p01[k] * (256 - wx) + p11[k] * wx;
        out[k] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
    }
    return {out[0], out[1], out[2], out[3]};
}

template <BlendMode kBlend>
inline void Write(std::uint8_t* d, int r, int g, int b, int a) {
    if constexpr (kBlend == BlendMode::Replace) {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = static_cast<std::uint8_t>(a);
    } else {
        if (a == 0) {
            return;
        }
        if (a == 255) {
            d[0] = static_cast<std::uint8_t>(r);
            d[1] = static_cast<std::uint8_t>(g);
            d[2] = static_cast<std::uint8_t>(b);
            d[3] = 255;
            return;
        }
        const int keep = 255 - a;
        d[0] = static_cast<std::uint8_t>(Div255(r * a + d[0] * keep));
        d[1] = static_cast<std::uint8_t>(Div255(g * a + d[1] * keep));
        d[2] = static_cast<std::uint8_t>(Div255(b * a + d[2] * keep));
        d[3] = static_cast<std::uint8_t>(a + Div255(d[3] * keep));
    }
}

struct Triangle {
    RasterVertex v[3];
    Plane u, v_;
    Plane color[4];
    bool flat = false;  // one colour for the whole triangle
};

template <bool kTextured, bool kFlat, BlendMode kBlend>
void FillSpans(Image& target, PixelRect box, const Image* texture, const Triangle& tri,
               const Edge (&edges)[3]) {
    const int flatR = static_cast<int>(tri.v[0].color[0]);
    const int flatG = static_cast<int>(tri.v[0].color[1]);
    const int flatB = static_cast<int>(tri.v[0].color[2]);
    const int flatA = static_cast<int>(tri.v[0].color[3]);
    for (int row = box.y; row < box.yMax(); ++row) {
        std::int64_t first = box.x;
        std::int64_t last = box.xMax() - 1;
        for (const Edge& edge : edges) {
            edge.Clip(row, first, last);
            if (last < first) {
                break;
            }
        }
        if (last < first) {
            continue;
        }
        const float cy = row + 0.5f;
        const float cx = static_cast<float>(first) + 0.5f;
        std::uint8_t* d = target.data() + static_cast<std::size_t>(row) * target.pitch() +
                          static_cast<std::size_t>(first) * 4;
        float u = 0, v = 0;
        if constexpr (kTextured) {
            u = tri.u.base + tri.u.dx * cx + tri.u.dy * cy;
            v = tri.v_.base + tri.v_.dx * cx + tri.v_.dy * cy;
        }
        float c[4] = {};
        if constexpr (!kFlat) {
            for (int k = 0; k < 4; ++k) {
                c[k] = tri.color[k].base + tri.color[k].dx * cx + tri.color[k].dy * cy;
            }
        }
        for (std::int64_t i = 0, n = last - first + 1; i < n; ++i, d += 4) {
            int r = flatR, g = flatG, b = flatB, a = flatA;
            if constexpr (!kFlat) {
                const float fi = static_cast<float>(i);
                r = std::clamp(static_cast<int>(c[0] + tri.color[0].dx * fi + 0.5f), 0, 255);
                g = std::clamp(static_cast<int>(c[1] + tri.color[1].dx * fi + 0.5f), 0, 255);
                b = std::clamp(static_cast<int>(c[2] + tri.color[2].dx * fi + 0.5f), 0, 255);
                a = std::clamp(static_cast<int>(c[3] + tri.color[3].dx * fi + 0.5f), 0, 255);
            }
            if constexpr (kTextured) {
                const float fi = static_cast<float>(i);
                const Texel t = SampleBilinear(*texture, u + tri.u.dx * fi, v + tri.v_.dx * fi);
                r = Div255(t.r * r);
                g = Div255(t.g * g);
                b = Div255(t.b * b);
                a = Div255(t.a * a);
            }
            Write<kBlend>(d, r, g, b, a);
        }
    }
}

template <BlendMode kBlend>
void Fill(Image& target, PixelRect box, const Image* texture, const Triangle& tri,
          const Edge (&edges)[3]) {
    if (texture) {
        if (tri.flat) {
            FillSpans<true, true, kBlend>(target, box, texture, tri, edges);
        } else {
            FillSpans<true, false, kBlend>(target, box, texture, tri, edges);
        }
    } else if (tri.flat) {
        FillSpans<false, true, kBlend>(target, box, texture, tri, edges);
    } else {
        FillSpans<false, false, kBlend>(target, box, texture, tri, edges);
    }
}

bool ToRaster(const Vertex& in, RasterVertex& out) {
    if (!std::isfinite(in.position.x) || !std::isfinite(in.position.y) || !std::isfinite(in.uv.x) ||
        !std::isfinite(in.uv.y)) {
        return false;
    }
    out.fx = std::clamp(in.position.x, -kCoordinateLimit, kCoordinateLimit);
    out.fy = std::clamp(in.position.y, -kCoordinateLimit, kCoordinateLimit);
    out.x = std::llround(out.fx * kSubpixel);
    out.y = std::llround(out.fy * kSubpixel);
    out.u = in.uv.x;
    out.v = in.uv.y;
    out.color = {static_cast<float>(ChannelToByte(in.color.r)),
                 static_cast<float>(ChannelToByte(in.color.g)),
                 static_cast<float>(ChannelToByte(in.color.b)),
                 static_cast<float>(ChannelToByte(in.color.a))};
    return true;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

std::uint8_t ChannelToByte(float channel) {
    if (std::isnan(channel)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

void RasterizeTriangles(Image& target, PixelRect clip, const Image* texture,
                        std::span<const Vertex> vertices, std::span<const int> indices,
                        BlendMode blend) {
    clip = clip.Intersect({0, 0, target.width(), target.height()});
    if (clip.empty() || (texture && texture->empty())) {
        return;
    }
    const int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle tri;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = indices[i + k];
            valid = valid && index >= 0 && index < count && ToRaster(vertices[index], tri.v[k]);
        }
        if (!valid) {
            continue;
        }
        const std::int64_t area = (tri.v[1].x - tri.v[0].x) * (tri.v[2].y - tri.v[0].y) -
                                  (tri.v[1].y - tri.v[0].y) * (tri.v[2].x - tri.v[0].x);
        if (area == 0) {
            continue;
        }
        if (area < 0) {
            std::swap(tri.v[1], tri.v[2]);
        }
        const Edge edges[3] = {{tri.v[0], tri.v[1]}, {tri.v[1], tri.v[2]}, {tri.v[2], tri.v[0]}};

        std::int64_t minX = tri.v[0].x, maxX = minX, minY = tri.v[0].y, maxY = minY;
        for (const auto& v : tri.v) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        // Pixels whose centres can fall inside the box.
        const auto firstCentre = [](std::int64_t low) {
            return FloorDiv(low - kSubpixel / 2 + kSubpixel - 1, kSubpixel);
        };
        const auto lastCentre = [](std::int64_t high) {
            return FloorDiv(high - kSubpixel / 2, kSubpixel);
        };
        const std::int64_t x0 = std::max<std::int64_t>(firstCentre(minX), clip.x);
        const std::int64_t x1 = std::min<std::int64_t>(lastCentre(maxX), clip.xMax() - 1);
        const std::int64_t y0 = std::max<std::int64_t>(firstCentre(minY), clip.y);
        const std::int64_t y1 = std::min<std::int64_t>(lastCentre(maxY), clip.yMax() - 1);
        if (x1 < x0 || y1 < y0) {
            continue;
        }
        const PixelRect box{static_cast<int>(x0), static_cast<int>(y0),
                            static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1)};

        tri.flat = tri.v[0].color == tri.v[1].color && tri.v[0].color == tri.v[2].color;
        if (texture) {
            tri.u = MakePlane(tri.v[0], tri.v[1], tri.v[2], tri.v[0].u, tri.v[1].u, tri.v[2].u);
            tri.v_ = MakePlane(tri.v[0], tri.v[1], tri.v[2], tri.v[0].v, tri.v[1].v, tri.v[2].v);
        }
        if (!tri.flat) {
            for (int k = 0; k < 4; ++k) {
                tri.color[k] = MakePlane(tri.v[0], tri.v[1], tri.v[2], tri.v[0].color[k],
                                         tri.v[1].color[k], tri.v[2].color[k]);
            }
        }
        if (blend == BlendMode::Replace) {
            Fill<BlendMode::Replace>(target, box, texture, tri, edges);
        } else {
            Fill<BlendMode::Over>(target, box, texture, tri, edges);
        }
    }
}

}  // namespace engine::render
