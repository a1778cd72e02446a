/*
 * Holds RGBA pixels in one tightly packed byte array and provides drawing, greyscale and PNG
 * reading and writing on it. Loading a file reads all its bytes and hands them to DecodePng, which
 * has SDL_image decode them and SDL convert the result into the array. Failures to load or save
 * are logged here and reported through the return value.
 */
#include "engine/render/image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace engine::render {

namespace {

// Frees the surface on every return path, including the early error returns.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // Widened before multiplying, so the byte count is not computed in int.
    bytes_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    Fill(fill);
}

Rgba8 Image::Pixel(int x, int y) const {
    // Reading outside the picture gives transparent black, and SetPixel ignores such writes, so
    // callers need not clip.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Rgba8 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::Fill(Rgba8 color) {
    if (bytes_.empty()) {
        return;
    }
    const std::uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    // Builds the first row pixel by pixel, then copies it whole into the others.
    for (int x = 0; x < width_; ++x) {
        std::memcpy(&bytes_[static_cast<std::size_t>(x) * 4], pixel, 4);
    }
    for (int y = 1; y < height_; ++y) {
        std::memcpy(&bytes_[static_cast<std::size_t>(y) * pitch()], bytes_.data(), pitch());
    }
}

void Image::FillRect(int x, int y, int width, int height, Rgba8 color) {
    // Clips to the picture: x = -2 with width 5 leaves columns 0 to 2.
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(width_, x + width);
    const int y1 = std::min(height_, y + height);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const std::uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    std::uint8_t* first = &bytes_[static_cast<std::size_t>(y0) * pitch() + x0 * 4];
    for (int i = 0; i < x1 - x0; ++i) {
        std::memcpy(first + static_cast<std::size_t>(i) * 4, pixel, 4);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (int row = y0 + 1; row < y1; ++row) {
        // The first clipped row serves as the pattern for the rest; pixels left and right of the
        // rectangle are not touched.
        std::memcpy(&bytes_[static_cast<std::size_t>(row) * pitch() + x0 * 4], first, rowBytes);
    }
}

Image Image::Grey() const {
    Image grey = *this;
    for (std::size_t i = 0; i < grey.bytes_.size(); i += 4) {
        const std::uint8_t l = Luminance(bytes_[i], bytes_[i + 1], bytes_[i + 2]);
        grey.bytes_[i] = l;
        grey.bytes_[i + 1] = l;
        grey.bytes_[i + 2] = l;
    }
    return grey;
}

std::optional<Image> Image::DecodePng(std::span<const std::uint8_t> bytes, const char* what) {
    // The stream reads straight from the caller's bytes, which must stay alive until decoding
    // ends. The 1 passed to the loader makes it close the stream, even on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr loaded(stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr);
    if (!loaded) {
        Log::Error(std::string("Cannot read PNG ") + what + ": " + IMG_GetError());
        return std::nullopt;
    }
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
        // Pixel conversion needs the palette that only a surface conversion reads.
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!loaded) {
            Log::Error(std::string("Cannot convert PNG ") + what + ": " + SDL_GetError());
            return std::nullopt;
        }
    }
    // Converted straight into the picture: one copy of the pixels besides the decoded ones.
    Image image(loaded->w, loaded->h);
    // SDL requires the lock before pixels are accessed on surfaces that need it, such as RLE ones.
    SDL_LockSurface(loaded.get());
    // Both pitches are passed because SDL may pad its rows, while Image rows have no padding.
    // RGBA32 means the byte order r, g, b, a on any platform.
    const int converted =
        SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                          loaded->pitch, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch());
    SDL_UnlockSurface(loaded.get());
    if (converted != 0) {
        Log::Error(std::string("Cannot convert PNG ") + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

std::optional<Image> Image::LoadPngFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Cannot open PNG file " + path.string());
        return std::nullopt;
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return DecodePng(bytes, path.string().c_str());
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("Cannot save an empty picture as " + path.string());
        return false;
    }
    // The surface borrows the picture's pixels without copying, and freeing it leaves them alone.
    // The const_cast is needed because SDL takes a mutable pointer; saving only reads.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(data()), width_, height_, 32, pitch(), SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        Log::Error("Cannot save PNG " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::uint8_t Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The weights add up to 1000, so greys map to themselves and white gives 255500 / 1000 = 255,
    // which still fits a byte. Pure green gives 150185 / 1000 = 150.
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

}  // namespace engine::render
