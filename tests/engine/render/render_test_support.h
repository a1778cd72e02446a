/*
 * Gives the render tests readable colours in failure messages, a catcher for log lines, pixel
 * counting and PNG bytes made from an image.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"

namespace engine::render {

// googletest finds this by argument lookup, so it must stay in the namespace of Rgba8. The casts
// print channels as numbers, not characters.
inline void PrintTo(const Rgba8& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace engine::render

namespace engine::render::testing {

// Collects log lines while alive and keeps them off stderr.
class LogCatcher {
public:
    // The subscription captures `this`, so the object must not be copied or moved while it is
    // subscribed.
    LogCatcher() {
        Log::SetEchoLevel(LogType::Exception);
        handle_ = Log::Subscribe([this](const LogEntry& entry) { lines.push_back(entry); });
    }
    ~LogCatcher() {
        Log::Unsubscribe(handle_);
        // Sets the Warning level rather than the one found on entry, so catchers should not be
        // nested.
        Log::SetEchoLevel(LogType::Warning);
    }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    int Count(LogType type) const {
        int count = 0;
        for (const auto& line : lines) {
            count += line.type == type ? 1 : 0;
        }
        return count;
    }

    std::vector<LogEntry> lines;

private:
    int handle_ = 0;
};

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};

// Pixels equal to `color` inside the picture, counted.
inline int CountPixels(const Image& image, Rgba8 color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.Pixel(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// The picture as the bytes of a PNG file.
inline std::vector<std::uint8_t> PngBytesOf(const Image& image) {
    // The process id keeps test programs running at the same time apart. Calls within one process
    // reuse the name, which works because the file is removed before returning.
    const auto path = std::filesystem::temp_directory_path() /
                      ("render_test_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(image.SavePng(path));
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace engine::render::testing
