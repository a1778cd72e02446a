/*
 * Draws textured or plain triangles into an RGBA8 image on the CPU. Each triangle's corners are
 * snapped to integer positions, which decide coverage, while their float positions feed the planes
 * that interpolate uv and colour. The edges then cut each row of the triangle's box down to one
 * span of pixels. Fill picks how that span gets its texels: from a block laid out in advance for
 * axis-aligned draws, or by sampling pixel by pixel. Template parameters settle texture, flat
 * colour and blend mode before the loops start.
 */
#include "engine/render/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/render/texture.h"

namespace engine::render {

namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
// Positions are clamped to this many pixels either way. In subpixels that is 2^28, so a difference
// of two is at most 2^29 and a product of two differences 2^58, which leaves room in 64 bits for
// the sums in Edge and in the signed area.
constexpr float kCoordinateLimit = 1 << 20;

// round(x / 255) for 0 <= x <= 255 * 255.
inline int Div255(int x) {
    // The added 128 rounds to nearest, and adding the high byte turns a division by 256 into one
    // by 255. With x = 127 the sum stays 255 and gives 0; with x = 128 it is 256, plus 1 is 257,
    // and gives 1.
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

// Solves for the plane through three corners by Cramer's rule on the offsets from a. For corners
// (0, 0), (4, 0) and (0, 4) with values 0, 1 and 0, det is 16, dx is (1 * 4 - 0) / 16 = 0.25 and
// dy is 0, so the first pixel centre, x = 0.5, reads 0.125. The base is the value carried back to
// position (0, 0), not the value at a.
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

// The side from a to b as the function dx * (y - a.y) - dy * (x - a.x), which grows towards the
// inside. That holds only for a triangle of positive signed area, which RasterizeTriangles
// arranges by swapping two corners before it builds the edges.
struct Edge {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t threshold = 0;  // 0 on top and left edges (centres on them are inside), else 1

    Edge(const RasterVertex& a, const RasterVertex& b)
        : dx(b.x - a.x), dy(b.y - a.y), ax(a.x), ay(a.y) {
        // With that winding and y growing downwards, a left side runs upwards and a top side runs
        // to the right. A centre exactly on an edge gives 0, which passes a threshold of 0 and
        // fails one of 1. Two neighbours run along their shared edge in opposite directions, so
        // exactly one of them takes the pixel.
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
        // A horizontal edge has one value for the whole row: the row stays as it is or becomes
        // empty, shown by last being less than first.
        if (step == 0) {
            if (need > 0) {
                last = first - 1;
            }
            return;
        }
        if (step > 0) {
            // The value rises to the right, so i is the first step that reaches the threshold,
            // rounded up: need 5 with step 256 gives 260 / 256 = 1, and first moves on by one. A
            // negative i means that first was inside already, and max keeps it.
            const std::int64_t i = need <= 0 ? -((-need) / step) : (need + step - 1) / step;
            first = std::max(first, first + i);
        } else {
            const std::int64_t s = -step;
            // The value falls to the right, so i is the last step that still meets the threshold:
            // need -600 with s = 256 gives 2, leaving 600 - 512 = 88. When first itself fails, i
            // is negative and last ends up before first, which empties the row.
            const std::int64_t i = need >= 0 ? -((need + s - 1) / s) : (-need) / s;
            last = std::min(last, first + i);
        }
    }
};

static_assert(std::endian::native == std::endian::little,
              "pixels are packed as little-endian words");

// A pixel as one word: r in bits 0-7, g 8-15, b 16-23, a 24-31.
inline std::uint32_t Load(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

inline std::uint32_t Pack(int r, int g, int b, int a) {
    // The arguments are not masked, so each must be within 0..255 or it spills into its
    // neighbours.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
}

// Div255 on both 16-bit lanes of a word.
inline std::uint32_t Div255Lanes(std::uint32_t x) {
    // A lane may hold up to 255 * 255; with the rounding terms it reaches 65407, below 65536, so
    // nothing carries from the low lane into the high one.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// (a * (256 - w) + b * w) / 256 per channel, w in 0..256.
inline std::uint32_t LerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // Two channels are blended per multiplication, each in its own 16-bit lane. The weights add up
    // to 256, so a lane reaches at most 255 * 256 + 128 = 65408 and does not carry. For 100 and
    // 200 with w = 64 the sum is 19200 + 12800 + 128 = 32128, which gives 125.
    const std::uint32_t keep = 256 - w;
    const std::uint32_t rb =
        (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ga =
        (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) &
        0xFF00FF00u;
    return rb | ga;
}

// Texel coordinates in 16.16 fixed point, already offset by half a texel. Without kClamp the
// caller has made sure that all four texels are inside the texture.
template <bool kClamp>
inline std::uint32_t SampleBilinear(const std::uint8_t* pixels, int pitch, int width, int height,
                                    std::int64_t u, std::int64_t v) {
    // The shift rounds towards minus infinity, which keeps the weights positive for negative
    // coordinates too. Half a texel left of the first centre, u = -32768 gives texel -1 and weight
    // 128; with clamping both neighbours become texel 0, so the border colour comes out unmixed.
    const std::int64_t tu = u >> 16;
    const std::int64_t tv = v >> 16;
    const auto wx = static_cast<std::uint32_t>((u >> 8) & 255);
    const auto wy = static_cast<std::uint32_t>((v >> 8) & 255);
    int x0 = static_cast<int>(tu);
    int x1 = x0 + 1;
    int y0 = static_cast<int>(tv);
    int y1 = y0 + 1;
    if constexpr (kClamp) {
        x0 = static_cast<int>(std::clamp<std::int64_t>(tu, 0, width - 1));
        x1 = static_cast<int>(std::clamp<std::int64_t>(tu + 1, 0, width - 1));
        y0 = static_cast<int>(std::clamp<std::int64_t>(tv, 0, height - 1));
        y1 = static_cast<int>(std::clamp<std::int64_t>(tv + 1, 0, height - 1));
    }
    const std::uint8_t* row0 = pixels + static_cast<std::ptrdiff_t>(y0) * pitch;
    const std::uint8_t* row1 = pixels + static_cast<std::ptrdiff_t>(y1) * pitch;
    const std::uint32_t top = LerpPixel(Load(row0 + x0 * 4), Load(row0 + x1 * 4), wx);
    const std::uint32_t bottom = LerpPixel(Load(row1 + x0 * 4), Load(row1 + x1 * 4), wx);
    return LerpPixel(top, bottom, wy);
}

// Texel times colour, channel by channel, rounded.
inline std::uint32_t Modulate(std::uint32_t texel, std::uint32_t color) {
    return Pack(Div255((texel & 255) * (color & 255)),
                Div255(((texel >> 8) & 255) * ((color >> 8) & 255)),
                Div255(((texel >> 16) & 255) * ((color >> 16) & 255)),
                Div255((texel >> 24) * (color >> 24)));
}

// Modulate by a colour whose r, g and b are all 255: only the alpha changes.
inline std::uint32_t ModulateAlpha(std::uint32_t texel, std::uint32_t alpha) {
    return (texel & 0x00FFFFFFu) | static_cast<std::uint32_t>(Div255((texel >> 24) * alpha)) << 24;
}

template <BlendMode kBlend>
inline void Write(std::uint8_t* d, std::uint32_t source) {
    if constexpr (kBlend == BlendMode::Replace) {
        Store(d, source);
    } else {
        const std::uint32_t a = source >> 24;
        if (a == 0) {
            return;
        }
        if (a == 255) {
            Store(d, source);
            return;
        }
        const std::uint32_t keep = 255 - a;
        const std::uint32_t dest = Load(d);
        // Colour: source * a + dest * (1 - a); alpha: a + dest alpha * (1 - a), which is the
        // same sum with the source alpha read as 255.
        const std::uint32_t rb = (source & 0x00FF00FFu) * a + (dest & 0x00FF00FFu) * keep;
        // The high lane holds 255 in place of the source alpha. Over an opaque pixel, alpha 128
        // gives 255 * 128 + 255 * 127 = 65025, which divides to 255, so opaque pixels stay opaque.
        const std::uint32_t ga =
            (((source >> 8) & 0xFFu) | 0x00FF0000u) * a + ((dest >> 8) & 0x00FF00FFu) * keep;
        Store(d, Div255Lanes(rb) | Div255Lanes(ga) << 8);
    }
}

struct Triangle {
    RasterVertex v[3];
    // The texture planes are filled in only for textured draws, in uv units rather than texels,
    // and the colour planes only when flat is false.
    Plane u, v_;
    Plane color[4];
    bool flat = false;  // one colour for the whole triangle
};

inline std::int64_t ToFixed(double value) {
    // Far beyond any texture, yet a whole span of steps cannot overflow.
    constexpr double kLimit = 1e12;
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined.
    return static_cast<std::int64_t>(std::clamp(value * 65536.0, -kLimit, kLimit));
}

template <bool kTextured, bool kFlat, BlendMode kBlend>
void FillSpans(Image& target, PixelRect box, const Image* texture, const Triangle& tri,
               const Edge (&edges)[3]) {
    const std::uint32_t flat =
        Pack(static_cast<int>(tri.v[0].color[0]), static_cast<int>(tri.v[0].color[1]),
             static_cast<int>(tri.v[0].color[2]), static_cast<int>(tri.v[0].color[3]));
    const bool white = flat == 0xFFFFFFFFu;
    // A white tint that only fades (the falling dots): one product a pixel instead of four.
    const bool fadeOnly = (flat & 0x00FFFFFFu) == 0x00FFFFFFu;
    const std::uint8_t* texels = kTextured ? texture->data() : nullptr;
    const int texturePitch = kTextured ? texture->pitch() : 0;
    const int textureWidth = kTextured ? texture->width() : 0;
    const int textureHeight = kTextured ? texture->height() : 0;
    const double du = static_cast<double>(tri.u.dx) * textureWidth;
    const double dv = static_cast<double>(tri.v_.dx) * textureHeight;
    const std::int64_t stepU = ToFixed(du);
    const std::int64_t stepV = ToFixed(dv);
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
        std::int64_t u = 0, v = 0;
        if constexpr (kTextured) {
            // Each row starts from the plane afresh, so rounding in the steps builds up along one
            // span at most. Taking off half a texel puts whole numbers on texel centres: with a
            // width of 4, uc = 0.125 gives 0.5 - 0.5 = 0, texel 0 with no share of texel 1.
            const double uc = tri.u.base + static_cast<double>(tri.u.dx) * cx + tri.u.dy * cy;
            const double vc = tri.v_.base + static_cast<double>(tri.v_.dx) * cx + tri.v_.dy * cy;
            u = ToFixed(uc * textureWidth - 0.5);
            v = ToFixed(vc * textureHeight - 0.5);
        }
        float c[4] = {};
        if constexpr (!kFlat) {
            for (int k = 0; k < 4; ++k) {
                c[k] = tri.color[k].base + tri.color[k].dx * cx + tri.color[k].dy * cy;
            }
        }
        const std::int64_t n = last - first + 1;
        // One loop body in two forms, with and without clamping. It moves u, v and d on as it
        // goes, so it can run once per row, and the range test below has to come before the call.
        auto span = [&]<bool kClamp>() {
            for (std::int64_t i = 0; i < n; ++i, d += 4) {
                std::uint32_t color = flat;
                if constexpr (!kFlat) {
                    const float fi = static_cast<float>(i);
                    auto channel = [&](int k) {
                        return std::clamp(static_cast<int>(c[k] + tri.color[k].dx * fi + 0.5f), 0,
                                          255);
                    };
                    color = Pack(channel(0), channel(1), channel(2), channel(3));
                }
                std::uint32_t source = color;
                if constexpr (kTextured) {
                    source = SampleBilinear<kClamp>(texels, texturePitch, textureWidth,
                                                    textureHeight, u, v);
                    u += stepU;
                    v += stepV;
                    if (!kFlat) {
                        source = Modulate(source, color);
                    } else if (!white) {
                        source =
                            fadeOnly ? ModulateAlpha(source, flat >> 24) : Modulate(source, color);
                    }
                }
                Write<kBlend>(d, source);
            }
        };
        // Spans whose texels all lie inside the texture skip the edge clamps.
        bool inside = false;
        if constexpr (kTextured) {
            auto within = [](std::int64_t a, std::int64_t b, int size) {
                // Coordinates change linearly, so the two ends of the span bound everything
                // between. The sampler also reads the next texel, hence size - 2: with 4 texels, 2
                // is the last start that keeps 3 inside. A texture one texel wide or high always
                // takes the clamped form.
                return std::min(a, b) >= 0 && (std::max(a, b) >> 16) <= size - 2;
            };
            inside = within(u, u + stepU * (n - 1), textureWidth) &&
                     within(v, v + stepV * (n - 1), textureHeight);
        }
        if (inside) {
            span.template operator()<false>();
        } else {
            span.template operator()<true>();
        }
    }
}

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

inline std::uint32_t FlatColor(const Triangle& tri) {
    return Pack(static_cast<int>(tri.v[0].color[0]), static_cast<int>(tri.v[0].color[1]),
                static_cast<int>(tri.v[0].color[2]), static_cast<int>(tri.v[0].color[3]));
}

// Texels laid out like the box: the one for pixel (box.x, box.y) at `data`; with the opaque run
// of each row when known.
struct BoxTexels {
    // Borrowed from the texture or from the cache; nothing here frees it. Null tells Fill that
    // there is no such block.
    const std::uint8_t* data = nullptr;
    int pitch = 0;
    const int* opaqueBegin = nullptr;
    const int* opaqueEnd = nullptr;
};

// For a triangle drawn axis-aligned (u follows x alone, v follows y alone), the texels of its box,
// already multiplied by `tint`: from the cache, where they are kept (with their opaque runs) the
// second frame in a row the same draw comes; else straight from the texture when it is drawn
// untinted and unscaled on whole texels. Empty when the triangle is turned or neither applies.
BoxTexels AxisAlignedTexels(PixelRect box, const TexelSource& texture, const Triangle& tri,
                            std::uint32_t tint, const ResampleSource* cached) {
    // With either slope present a column or row would no longer share one texture coordinate, so a
    // block laid out by rows and columns could not stand for the draw.
    if (tri.u.dy != 0 || tri.v_.dx != 0) {
        return {};
    }
    const int width = texture.width();
    const int height = texture.height();
    const std::int64_t stepU = ToFixed(static_cast<double>(tri.u.dx) * width);
    const std::int64_t stepV = ToFixed(static_cast<double>(tri.v_.dy) * height);
    const double cx = box.x + 0.5;
    const double cy = box.y + 0.5;
    const std::int64_t u = ToFixed((tri.u.base + tri.u.dx * cx) * width - 0.5);
    const std::int64_t v = ToFixed((tri.v_.base + tri.v_.dy * cy) * height - 0.5);
    constexpr std::int64_t kOne = 1 << 16;
    // These are the bits SampleBilinear takes its weights from; it ignores the eight below. So u =
    // 0x30040 still counts as texel 3 exactly, while 0x30100 does not.
    constexpr std::int64_t kWeightBits = 0xFF00;
    // Every weight is zero: the sample is the texel itself.
    const bool unscaled = tint == kWhite && stepU == kOne && stepV == kOne &&
                          (u & kWeightBits) == 0 && (v & kWeightBits) == 0 && (u >> 16) >= 0 &&
                          (v >> 16) >= 0 && (u >> 16) + box.width <= width &&
                          (v >> 16) + box.height <= height;
    const auto direct = [&]() -> BoxTexels {
        if (!unscaled) {
            return {};
        }
        const Image& texels = texture.texels();
        // The block is the texture itself, entered at an offset, so the pitch is the texture's and
        // not the box's width, and the opaque runs stay null.
        return {texels.data() + (v >> 16) * texels.pitch() + (u >> 16) * 4, texels.pitch()};
    };
    if (cached == nullptr || cached->cache == nullptr) {
        return direct();
    }
    // The key holds sampling positions, steps and size but not where the box lies on the target,
    // so the same picture drawn elsewhere can find the same entry. The tint belongs to it because
    // the stored texels are already multiplied.
    ResampleCache::Key key;
    key.texture = cached->texture;
    key.version = cached->version;
    key.grey = cached->grey;
    key.tint = tint;
    key.u = u;
    key.stepU = stepU;
    key.v = v;
    key.stepV = stepV;
    key.width = box.width;
    key.height = box.height;
    const ResampleCache::Texels* texels = cached->cache->Find(key);
    if (texels == nullptr) {
        // A draw not seen in the last frame is not resampled as a whole: it goes the direct way,
        // or through FillSpans when direct() comes back empty.
        if (!cached->cache->DrawnLastFrame(key)) {
            return direct();
        }
        const Image& source = texture.texels();
        Image made(box.width, box.height);
        for (int row = 0; row < box.height; ++row) {
            std::uint8_t* d = made.data() + static_cast<std::size_t>(row) * made.pitch();
            const std::int64_t rowV = v + row * stepV;
            for (int column = 0; column < box.width; ++column, d += 4) {
                const std::uint32_t texel = SampleBilinear<true>(
                    source.data(), source.pitch(), width, height, u + column * stepU, rowV);
                Store(d, tint == kWhite ? texel : Modulate(texel, tint));
            }
        }
        texels = cached->cache->Insert(key, std::move(made));
        if (texels == nullptr) {
            return direct();
        }
    }
    return {texels->pixels.data(), texels->pixels.pitch(), texels->opaqueBegin.data(),
            texels->opaqueEnd.data()};
}

// n texels as they are onto the pixels at d; runs of opaque ones are copied whole.
template <BlendMode kBlend>
inline void CopyTexels(std::uint8_t* d, const std::uint8_t* s, std::int64_t n) {
    if constexpr (kBlend == BlendMode::Replace) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
    } else {
        std::int64_t i = 0;
        while (i < n) {
            std::int64_t opaque = i;
            // An opaque texel replaces what lies below it, so a run of them can be copied as bytes
            // with the same result as Write.
            while (opaque < n && s[opaque * 4 + 3] == 255) {
                ++opaque;
            }
            if (opaque > i) {
                std::memcpy(d + i * 4, s + i * 4, static_cast<std::size_t>(opaque - i) * 4);
                i = opaque;
            } else {
                Write<kBlend>(d + i * 4, Load(s + i * 4));
                ++i;
            }
        }
    }
}

// Spans of a triangle whose texels were laid out like its box beforehand (with its colour, when
// that is flat).
template <bool kFlat, BlendMode kBlend>
void FillFromBox(Image& target, PixelRect box, PixelRect whole, BoxTexels texels,
                 const Triangle& tri, const Edge (&edges)[3]) {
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
        std::uint8_t* d = target.data() + static_cast<std::size_t>(row) * target.pitch() +
                          static_cast<std::size_t>(first) * 4;
        // Texels are laid out for whole, so the offset is counted from its corner; counting from
        // box would shift the picture whenever the clip cuts off its left or top side.
        const std::uint8_t* s = texels.data +
                                static_cast<std::ptrdiff_t>(row - whole.y) * texels.pitch +
                                static_cast<std::ptrdiff_t>(first - whole.x) * 4;
        const std::int64_t n = last - first + 1;
        if constexpr (kFlat) {
            if (texels.opaqueBegin != nullptr) {
                // Before, inside and after the row's opaque run.
                const std::int64_t from = first - whole.x;
                const std::int64_t to = from + n;
                // The run is cut to the span so that no length below turns negative. With whole.x
                // = 10, first = 12 and n = 6 the span is columns 2 up to 8; a run of 4 up to 20
                // becomes 4 up to 8, which blends 2 texels, copies 4 and leaves no tail. An empty
                // run leaves everything to the two CopyTexels calls.
                const std::int64_t begin =
                    std::clamp<std::int64_t>(texels.opaqueBegin[row - whole.y], from, to);
                const std::int64_t end =
                    std::clamp<std::int64_t>(texels.opaqueEnd[row - whole.y], begin, to);
                CopyTexels<kBlend>(d, s, begin - from);
                std::memcpy(d + (begin - from) * 4, s + (begin - from) * 4,
                            static_cast<std::size_t>(end - begin) * 4);
                CopyTexels<kBlend>(d + (end - from) * 4, s + (end - from) * 4, to - end);
            } else {
                CopyTexels<kBlend>(d, s, n);
            }
        } else {
            // The varying colour's alpha can make an opaque texel translucent, so the opaque runs
            // are of no use here and each pixel is multiplied and blended.
            const float cy = row + 0.5f;
            const float cx = static_cast<float>(first) + 0.5f;
            float c[4] = {};
            for (int k = 0; k < 4; ++k) {
                c[k] = tri.color[k].base + tri.color[k].dx * cx + tri.color[k].dy * cy;
            }
            for (std::int64_t i = 0; i < n; ++i, d += 4, s += 4) {
                const float fi = static_cast<float>(i);
                auto channel = [&](int k) {
                    return std::clamp(static_cast<int>(c[k] + tri.color[k].dx * fi + 0.5f), 0, 255);
                };
                const std::uint32_t color = Pack(channel(0), channel(1), channel(2), channel(3));
                Write<kBlend>(d, Modulate(Load(s), color));
            }
        }
    }
}

// `box`: the pixels to fill; `whole`: the triangle's pixels inside the target, of which `box` is
// the part inside the clip (texels are laid out and kept for the whole, so that a draw cut to
// any region samples as the uncut one does).
template <BlendMode kBlend>
void Fill(Image& target, PixelRect box, PixelRect whole, const TexelSource* texture,
          const Triangle& tri, const Edge (&edges)[3], const ResampleSource* cached) {
    if (texture) {
        // A varying colour is passed as white so that the block holds plain texels and FillFromBox
        // multiplies the colour in later. Only the branches that sample call texels() here, which
        // keeps a cached draw from decoding the texture.
        const BoxTexels texels =
            AxisAlignedTexels(whole, *texture, tri, tri.flat ? FlatColor(tri) : kWhite, cached);
        if (texels.data) {
            if (tri.flat) {
                FillFromBox<true, kBlend>(target, box, whole, texels, tri, edges);
            } else {
                FillFromBox<false, kBlend>(target, box, whole, texels, tri, edges);
            }
        } else if (tri.flat) {
            FillSpans<true, true, kBlend>(target, box, &texture->texels(), tri, edges);
        } else {
            FillSpans<true, false, kBlend>(target, box, &texture->texels(), tri, edges);
        }
    } else if (tri.flat) {
        FillSpans<false, true, kBlend>(target, box, nullptr, tri, edges);
    } else {
        FillSpans<false, false, kBlend>(target, box, nullptr, tri, edges);
    }
}

bool ToRaster(const Vertex& in, RasterVertex& out) {
    // NaN would pass through the clamps below and has no useful integer value, so such a vertex
    // drops its triangle. Colours need no test here because ChannelToByte handles NaN.
    if (!std::isfinite(in.position.x) || !std::isfinite(in.position.y) || !std::isfinite(in.uv.x) ||
        !std::isfinite(in.uv.y)) {
        return false;
    }
    out.fx = std::clamp(in.position.x, -kCoordinateLimit, kCoordinateLimit);
    out.fy = std::clamp(in.position.y, -kCoordinateLimit, kCoordinateLimit);
    // Snaps to 1/256 of a pixel: 10.3 becomes 2637. Equal positions snap alike, so triangles that
    // share two corners share that edge exactly.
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

// Rounds down for b > 0, where plain division would cut towards zero: -1 by 256 gives -((1 + 255)
// / 256) = -1, not 0, so a position left of the target is not counted as pixel 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

std::uint8_t ChannelToByte(float channel) {
    // The clamp would let NaN through to lround, while it takes infinities to 0 or 1. A channel of
    // 0.5 gives 127.5, rounded away from zero to 128.
    if (std::isnan(channel)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// The image pointer is set at once, so texels() has nothing to fetch. Both constructors keep only
// a pointer, so the image or texture must outlive this object.
TexelSource::TexelSource(const Image& image)
    : width_(image.width()), height_(image.height()), image_(&image) {}

TexelSource::TexelSource(const Texture& texture, bool grey)
    : width_(texture.width()), height_(texture.height()), texture_(&texture), grey_(grey) {}

const Image& TexelSource::texels() const {
    if (image_ == nullptr) {
        // The pointer is kept, so the triangles of one draw ask the texture only once.
        image_ = grey_ ? &texture_->greyPixels() : &texture_->pixels();
    }
    return *image_;
}

void RasterizeTriangles(Image& target, PixelRect clip, const TexelSource* texture,
                        std::span<const Vertex> vertices, std::span<const int> indices,
                        BlendMode blend, const ResampleSource* cached) {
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
            // The index is tested before it is used, and one bad corner skips this triangle only.
            valid = valid && index >= 0 && index < count && ToRaster(vertices[index], tri.v[k]);
        }
        if (!valid) {
            continue;
        }
        // Twice the signed area in subpixel units, exact in integers; zero means that the snapped
        // corners lie in a line and cover nothing.
        const std::int64_t area = (tri.v[1].x - tri.v[0].x) * (tri.v[2].y - tri.v[0].y) -
                                  (tri.v[1].y - tri.v[0].y) * (tri.v[2].x - tri.v[0].x);
        if (area == 0) {
            continue;
        }
        // Both windings are drawn. Whole corners are swapped, so uv and colour travel with their
        // position, and it happens before the edges and planes are made from them.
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
            // The smallest pixel p with p * 256 + 128 >= low, a division rounded up: low = 128
            // gives pixel 0 and 129 gives pixel 1. lastCentre rounds down instead, so high = 127
            // gives -1.
            return FloorDiv(low - kSubpixel / 2 + kSubpixel - 1, kSubpixel);
        };
        const auto lastCentre = [](std::int64_t high) {
            return FloorDiv(high - kSubpixel / 2, kSubpixel);
        };
        const std::int64_t wx0 = std::max<std::int64_t>(firstCentre(minX), 0);
        const std::int64_t wx1 = std::min<std::int64_t>(lastCentre(maxX), target.width() - 1);
        const std::int64_t wy0 = std::max<std::int64_t>(firstCentre(minY), 0);
        const std::int64_t wy1 = std::min<std::int64_t>(lastCentre(maxY), target.height() - 1);
        const std::int64_t x0 = std::max<std::int64_t>(wx0, clip.x);
        const std::int64_t x1 = std::min<std::int64_t>(wx1, clip.xMax() - 1);
        const std::int64_t y0 = std::max<std::int64_t>(wy0, clip.y);
        const std::int64_t y1 = std::min<std::int64_t>(wy1, clip.yMax() - 1);
        // The clipped bounds lie within the whole ones, so this one test shows that both
        // rectangles have pixels.
        if (x1 < x0 || y1 < y0) {
            continue;
        }
        const PixelRect box{static_cast<int>(x0), static_cast<int>(y0),
                            static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1)};
        const PixelRect whole{static_cast<int>(wx0), static_cast<int>(wy0),
                              static_cast<int>(wx1 - wx0 + 1), static_cast<int>(wy1 - wy0 + 1)};

        // Exact comparison is enough, since the channels are whole byte values by now.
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
            Fill<BlendMode::Replace>(target, box, whole, texture, tri, edges, cached);
        } else {
            Fill<BlendMode::Over>(target, box, whole, texture, tri, edges, cached);
        }
    }
}

}  // namespace engine::render
