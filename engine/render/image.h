#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine::render {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Rgba8&) const = default;
};

// An RGBA8 picture in memory, rows top to bottom, four bytes a pixel in the order r, g, b, a.
class Image {
public:
    Image() = default;
    // A picture of the given size filled with `fill`; negative sizes count as zero.
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Rgba8 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 color);
    void Fill(Rgba8 color);
    // Fills the pixels of [x, x + width) x [y, y + height) that lie inside the picture.
    void FillRect(int x, int y, int width, int height, Rgba8 color);

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    int pitch() const { return width_ * 4; }

    // The same picture with every colour replaced by its luminance (alpha kept).
    Image Grey() const;

    // Decodes PNG bytes; logs an error naming `what` and returns nothing when they are not a
    // readable PNG.
    static std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, const char* what);
    static std::optional<Image> LoadPngFile(const std::filesystem::path& path);
    // Logs an error and returns false when the picture is empty or the file cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// Rec. 601 luminance of an 8-bit colour, rounded.
std::uint8_t Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace engine::render
