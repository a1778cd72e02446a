#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"

namespace engine::render {

// The texels of a picture drawn axis-aligned but scaled or tinted, as bilinear sampling and the
// tint gave them for each pixel of the box it covered, so that the same draw next frame is a copy.
// Only a draw repeated from an earlier frame is kept (one that moves or fades is not); an entry
// not used during a whole frame is dropped; past a size limit nothing more is kept.
class ResampleCache {
public:
    struct Key {
        std::uint64_t texture = 0;  // identity of the picture
        std::uint64_t version = 0;  // of its pixels
        bool grey = false;
        // Colour the texels were multiplied by (packed r, g, b, a bytes).
        std::uint32_t tint = 0xFFFFFFFFu;
        // Texel coordinates (16.16, half a texel already taken off) of the box's first pixel and
        // their steps per pixel.
        std::int64_t u = 0;
        std::int64_t stepU = 0;
        std::int64_t v = 0;
        std::int64_t stepV = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Key&) const = default;
    };

    // Kept texels, and for each row the columns [opaqueBegin, opaqueEnd) whose texels are all
    // opaque (an empty range when the opaque ones are not all in one run).
    struct Texels {
        Image pixels;
        std::vector<int> opaqueBegin;
        std::vector<int> opaqueEnd;
    };

    static constexpr std::size_t kMaxBytes = std::size_t{96} << 20;

    // The texels kept for `key`, or null.
    const Texels* Find(const Key& key);
    // Notes a draw of `key` in this frame; true when the last frame drew it too.
    bool DrawnLastFrame(const Key& key);
    // Keeps `pixels` for `key` and returns them; null when they would pass the size limit.
    const Texels* Insert(const Key& key, Image pixels);
    // Starts a frame: drops what the last frame did not use.
    void NextFrame();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Texels texels;
        long long lastUsed = 0;
    };

    std::unordered_map<Key, Entry, KeyHash> entries_;
    // Frame in which each key not kept was last drawn.
    std::unordered_map<Key, long long, KeyHash> drawn_;
    std::size_t bytes_ = 0;
    long long frame_ = 0;
};

}  // namespace engine::render
