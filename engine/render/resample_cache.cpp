/*
 * Keeps resampled texel boxes by draw key, ages them by frame number and holds their total under a
 * byte limit. Find and Insert stamp an entry with the current frame, while DrawnLastFrame stamps a
 * separate record of keys. NextFrame drops whatever carries an older stamp and then advances the
 * counter, so it belongs between two frames.
 */
#include "engine/render/resample_cache.h"

#include <functional>
#include <utility>

namespace engine::render {

std::size_t ResampleCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = 0;
    auto mix = [&hash](std::uint64_t value) {
        hash ^=
            std::hash<std::uint64_t>{}(value) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    mix(key.texture);
    mix(key.version);
    mix(key.grey ? 1 : 0);
    mix(key.tint);
    mix(static_cast<std::uint64_t>(key.u));
    mix(static_cast<std::uint64_t>(key.stepU));
    mix(static_cast<std::uint64_t>(key.v));
    mix(static_cast<std::uint64_t>(key.stepV));
    mix(static_cast<std::uint64_t>(key.width) << 32 | static_cast<std::uint32_t>(key.height));
    return hash;
}

namespace {

std::size_t BytesOf(const Image& pixels) {
    return static_cast<std::size_t>(pixels.pitch()) * pixels.height();
}

// The one run of opaque texels of a row, or an empty range.
std::pair<int, int> OpaqueRun(const std::uint8_t* row, int width) {
    // Alpha values 0, 255, 255, 0 give {1, 3}; 255, 0, 255 has a second run and gives {0, 0}. A
    // row without opaque texels ends with begin and end both at width, which is also empty.
    int begin = 0;
    while (begin < width && row[begin * 4 + 3] != 255) {
        ++begin;
    }
    int end = begin;
    while (end < width && row[end * 4 + 3] == 255) {
        ++end;
    }
    for (int x = end; x < width; ++x) {
        if (row[x * 4 + 3] == 255) {
            return {0, 0};
        }
    }
    return {begin, end};
}

}  // namespace

const ResampleCache::Texels* ResampleCache::Find(const Key& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return nullptr;
    }
    found->second.lastUsed = frame_;
    return &found->second.texels;
}

const ResampleCache::Texels* ResampleCache::Insert(const Key& key, Image pixels) {
    const std::size_t size = BytesOf(pixels);
    // A key already kept is refused as well, so bytes_ never counts one entry twice. A returned
    // pointer stays valid until NextFrame erases the entry.
    if (bytes_ + size > kMaxBytes || entries_.contains(key)) {
        return nullptr;
    }
    bytes_ += size;
    Entry& entry = entries_[key];
    Texels& texels = entry.texels;
    texels.opaqueBegin.resize(static_cast<std::size_t>(pixels.height()));
    texels.opaqueEnd.resize(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto [begin, end] =
            OpaqueRun(pixels.data() + static_cast<std::size_t>(y) * pixels.pitch(), pixels.width());
        texels.opaqueBegin[static_cast<std::size_t>(y)] = begin;
        texels.opaqueEnd[static_cast<std::size_t>(y)] = end;
    }
    texels.pixels = std::move(pixels);
    entry.lastUsed = frame_;
    return &texels;
}

bool ResampleCache::DrawnLastFrame(const Key& key) {
    // A new key is stored with the current frame, so its first draw reports false; with frame_ at
    // 7, only a stamp of 6 reports true.
    long long& frame = drawn_.try_emplace(key, frame_).first->second;
    const bool before = frame == frame_ - 1;
    if (frame < frame_) {
        frame = frame_;
    }
    return before;
}

void ResampleCache::NextFrame() {
    // Stamps equal to frame_ survive, and after the increment they are exactly one frame old,
    // which is what DrawnLastFrame looks for.
    std::erase_if(drawn_, [this](const auto& item) { return item.second < frame_; });
    std::erase_if(entries_, [this](const auto& item) {
        if (item.second.lastUsed >= frame_) {
            return false;
        }
        bytes_ -= BytesOf(item.second.texels.pixels);
        return true;
    });
    ++frame_;
}

}  // namespace engine::render
