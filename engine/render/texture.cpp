/*
 * Holds a picture as pixels in memory, as PNG bytes that can be decoded into them, or as both; a
 * new render target starts with neither. pixels() decodes or makes the pixels when they are
 * missing, and DropDecodedPixels goes back to the bytes alone. Changing the pixels clears the
 * bytes, because memory then holds the only copy. Two version counters tell when the grey copy,
 * the opaque areas and the back ends' caches are out of date. Const methods fill mutable fields
 * without a lock, so a texture needs one thread at a time.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/core/log.h"

namespace engine::render {

namespace {

// Larger sides are refused before anything is decoded.
constexpr std::uint32_t kMaxSide = 16384;

// Ids start at 1, so none equals the field's default of 0, and the atomic counter keeps them
// distinct across threads.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    // Each byte is widened before its shift, as a plain int could overflow at 24 bits. Bytes 0, 0,
    // 2, 0 give 512.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct PngSize {
    int width = 0;
    int height = 0;
};

// The size a PNG's header gives: the signature, then the IHDR chunk with width and height.
std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kHeader[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 16 header bytes and two sides of 4 bytes make 24; the size test comes first so that the
    // reads below stay inside the span.
    constexpr std::size_t kSizeEnd = sizeof(kHeader) + 8;
    if (bytes.size() < kSizeEnd ||
        !std::equal(std::begin(kHeader), std::end(kHeader), bytes.begin())) {
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian32(bytes.data() + sizeof(kHeader));
    const std::uint32_t height = BigEndian32(bytes.data() + sizeof(kHeader) + 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

// About the centre of `area` (inside the picture): the rows whose centre texel is opaque, narrowed
// to the opaque run about the centre that every one of them has.
PixelRect OpaqueRectAround(const Image& pixels, const PixelRect& area) {
    const int cx = area.x + area.width / 2;
    const int cy = area.y + area.height / 2;
    const auto opaque = [&](int x, int y) {
        return pixels.data()[static_cast<std::size_t>(y) * pixels.pitch() +
                             static_cast<std::size_t>(x) * 4 + 3] == 255;
    };
    // The empty test must come first: the centre of an empty area may lie outside the picture.
    if (area.empty() || !opaque(cx, cy)) {
        return {};
    }
    // The rows are found along the centre column alone; bottom is one past the last row.
    int top = cy;
    while (top > area.y && opaque(cx, top - 1)) {
        --top;
    }
    int bottom = cy + 1;
    while (bottom < area.yMax() && opaque(cx, bottom)) {
        ++bottom;
    }
    int left = area.x;
    int right = area.xMax();
    for (int y = top; y < bottom; ++y) {
        // Each row searches outwards from the centre but stops at the limits the rows above left.
        // With cx 5, a row opaque over 2..7 gives left 2 and right 8; a next row opaque over 4..9
        // gives 4 and 8.
        int first = cx;
        while (first > left && opaque(first - 1, y)) {
            --first;
        }
        int last = cx + 1;
        while (last < right && opaque(last, y)) {
            ++last;
        }
        left = first;
        right = last;
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace

Texture::Texture(Key, Image pixels, std::string name, bool target)
    : pixels_(std::move(pixels)),
      width_(pixels_.width()),
      height_(pixels_.height()),
      name_(std::move(name)),
      target_(target),
      id_(NextTextureId()) {}

Texture::Texture(Key, int width, int height, std::vector<std::uint8_t> png, std::string name,
                 bool target)
    : pixelsMade_(false),
      png_(std::move(png)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      name_(std::move(name)),
      target_(target),
      id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::FromPixels(Image pixels, std::string name) {
    return std::make_shared<Texture>(Key{}, std::move(pixels), std::move(name), false);
}

// Only the header is read here. The bytes are copied, so the caller's span need not outlive the
// call.
std::shared_ptr<Texture> Texture::FromPng(std::span<const std::uint8_t> bytes, std::string name) {
    const auto size = ReadPngSize(bytes);
    if (!size) {
        Log::Error("Cannot read PNG " + name + ": no PNG header of a usable size");
        return nullptr;
    }
    return std::make_shared<Texture>(Key{}, size->width, size->height,
                                     std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                     std::move(name), false);
}

std::shared_ptr<Texture> Texture::LoadPngFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Cannot open PNG file " + path.string());
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives no bytes, which FromPng refuses.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return FromPng(bytes, path.filename().string());
}

std::shared_ptr<Texture> Texture::CreateTarget(int width, int height, std::string name) {
    return std::make_shared<Texture>(Key{}, width, height, std::vector<std::uint8_t>{},
                                     std::move(name), true);
}

const Image& Texture::pixels() const {
    if (!pixelsMade_) {
        std::optional<Image> decoded;
        if (!png_.empty()) {
            decoded = Image::DecodePng(png_, name_.c_str());
        }
        // width() and height() have been answering from the header, so a picture of another size
        // is not accepted.
        if (decoded && decoded->width() == width_ && decoded->height() == height_) {
            pixels_ = std::move(*decoded);
        } else {
            if (decoded) {
                Log::Error("PNG " + name_ + " decodes to another size than its header gives");
            }
            pixels_ = Image(width_, height_);
        }
        // Set after a failed decode too, so that the same bytes are not tried again on each call.
        pixelsMade_ = true;
    }
    return pixels_;
}

const Image& Texture::greyPixels() const {
    // greyVersion_ starts at the largest value while contentVersion_ starts at 0, so the first
    // call makes the copy.
    if (greyVersion_ != contentVersion_) {
        grey_ = pixels().Grey();
        greyVersion_ = contentVersion_;
    }
    return grey_;
}

PixelRect Texture::OpaqueTexelsAround(const PixelRect& area) const {
    const PixelRect inside = area.Intersect({0, 0, width_, height_});
    if (opaqueVersion_ != pixelsVersion_) {
        // opaqueVersion_ is left alone here, so a call made once the pixels are in memory starts
        // afresh.
        if (!pixelsMade_) {
            return {};
        }
        opaqueAreas_.clear();
        opaqueVersion_ = pixelsVersion_;
    }
    if (inside.empty() || inside.xMax() > 0xFFFF || inside.yMax() > 0xFFFF) {
        return {};
    }
    // Each part fits in 16 bits thanks to the test above: x 1, y 2, width 3, height 4 pack into
    // 0x0001000200030004.
    const std::uint64_t key = std::uint64_t(inside.x) << 48 | std::uint64_t(inside.y) << 32 |
                              std::uint64_t(inside.width) << 16 | std::uint64_t(inside.height);
    const auto found = opaqueAreas_.find(key);
    // Answers found earlier still serve after the decoded pixels are dropped, since a drop leaves
    // pixelsVersion_ as it is.
    if (found != opaqueAreas_.end()) {
        return found->second;
    }
    if (!pixelsMade_) {
        return {};
    }
    return opaqueAreas_[key] = OpaqueRectAround(pixels_, inside);
}

void Texture::DropDecodedPixels() const {
    if (png_.empty()) {
        return;
    }
    // A reference got earlier from pixels() now sees an empty image, so callers must ask again
    // after a drop.
    pixels_ = Image();
    pixelsMade_ = false;
    grey_ = Image();
    // Without this reset, greyPixels would return the emptied copy, because contentVersion_ has
    // not changed.
    greyVersion_ = ~std::uint64_t{0};
}

void Texture::SetPixels(Image pixels) {
    pixels_ = std::move(pixels);
    pixelsMade_ = true;
    // If the old bytes stayed, a later drop would bring the old picture back.
    png_.clear();
    width_ = pixels_.width();
    height_ = pixels_.height();
    MarkPixelsChanged();
}

void Texture::UpdateRegion(int x, int y, const Image& part) {
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(width(), x + part.width());
    const int bottom = std::min(height(), y + part.height());
    // A part wholly outside returns before ownPixels, so the PNG bytes and the versions stay.
    if (left >= right || top >= bottom) {
        return;
    }
    Image& pixels = ownPixels();
    for (int row = top; row < bottom; ++row) {
        // With x at -2 and a part 5 wide, left is 0 and right at most 3, and copying starts at the
        // part's column 2.
        const std::uint8_t* from = part.data() + (row - y) * part.pitch() + (left - x) * 4;
        std::copy(from, from + (right - left) * 4, pixels.data() + row * pixels.pitch() + left * 4);
    }
    MarkPixelsChanged();
}

Image& Texture::pixelsForDrawing() {
    Image& pixels = ownPixels();
    // The versions rise before the caller draws, so each round of drawing must ask for the pixels
    // again rather than keep the reference.
    MarkPixelsChanged();
    return pixels;
}

Image& Texture::ownPixels() {
    // This must come before the bytes are cleared, or a picture not yet decoded would turn
    // transparent.
    pixels();
    // Changed pixels can no longer be decoded again.
    png_.clear();
    return pixels_;
}

void Texture::MarkDrawn() {
    // pixelsVersion_ stays, as the pixels in memory have not changed.
    ++contentVersion_;
}

void Texture::MarkPixelsChanged() {
    ++pixelsVersion_;
    ++contentVersion_;
}

}  // namespace engine::render
