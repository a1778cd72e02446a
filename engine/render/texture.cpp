#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine::render {

namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Texture::Texture(Key, Image pixels, std::string name, bool target)
    : pixels_(std::move(pixels)), name_(std::move(name)), target_(target), id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::FromPixels(Image pixels, std::string name) {
    return std::make_shared<Texture>(Key{}, std::move(pixels), std::move(name), false);
}

std::shared_ptr<Texture> Texture::FromPng(std::span<const std::uint8_t> bytes, std::string name) {
    auto image = Image::DecodePng(bytes, name.c_str());
    if (!image) {
        return nullptr;
    }
    return FromPixels(std::move(*image), std::move(name));
}

std::shared_ptr<Texture> Texture::LoadPngFile(const std::filesystem::path& path) {
    auto image = Image::LoadPngFile(path);
    if (!image) {
        return nullptr;
    }
    return FromPixels(std::move(*image), path.filename().string());
}

std::shared_ptr<Texture> Texture::CreateTarget(int width, int height, std::string name) {
    return std::make_shared<Texture>(Key{}, Image(width, height), std::move(name), true);
}

const Image& Texture::greyPixels() const {
    if (greyVersion_ != contentVersion_) {
        grey_ = pixels_.Grey();
        greyVersion_ = contentVersion_;
    }
    return grey_;
}

void Texture::SetPixels(Image pixels) {
    pixels_ = std::move(pixels);
    MarkPixelsChanged();
}

void Texture::UpdateRegion(int x, int y, const Image& part) {
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(width(), x + part.width());
    const int bottom = std::min(height(), y + part.height());
    if (left >= right || top >= bottom) {
        return;
    }
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* from = part.data() + (row - y) * part.pitch() + (left - x) * 4;
        std::copy(from, from + (right - left) * 4,
                  pixels_.data() + row * pixels_.pitch() + left * 4);
    }
    MarkPixelsChanged();
}

Image& Texture::pixelsForDrawing() {
    MarkPixelsChanged();
    return pixels_;
}

void Texture::MarkDrawn() {
    ++contentVersion_;
}

void Texture::MarkPixelsChanged() {
    ++pixelsVersion_;
    ++contentVersion_;
}

}  // namespace engine::render
