/*
 * Copies bytes between callers and a vector or an open file. Each stream keeps its own position,
 * which Seek sets without a range check, so the bounds are tested when a read happens.
 * ReadWholeFile combines opening, measuring and reading.
 */
#include "engine/assets/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {

std::size_t MemoryStream::Read(std::span<std::byte> out) {
    if (out.empty() || position_ >= bytes_.size()) {
        return 0;
    }
    // With 10 bytes held and the position at 8, a read of 4 is cut to 2.
    const std::size_t count =
        std::min<std::size_t>(out.size(), bytes_.size() - static_cast<std::size_t>(position_));
    std::memcpy(out.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
}

std::size_t MemoryStream::Write(std::span<const std::byte> bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const std::size_t end = static_cast<std::size_t>(position_) + bytes.size();
    // Writing past the end grows the vector, and a gap left by Seek is filled with zeros: 4 bytes
    // held, position 6 and 2 written give 8 bytes, with bytes 4 and 5 zero.
    if (end > bytes_.size()) {
        bytes_.resize(end);
    }
    std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ = end;
    return bytes.size();
}

std::unique_ptr<FileStream> FileStream::Open(const std::filesystem::path& path) {
    FileHandle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return nullptr;
    }
    std::error_code error;
    const auto length = std::filesystem::file_size(path, error);
    if (error) {
        return nullptr;
    }
    return std::make_unique<FileStream>(std::move(file), length);
}

std::size_t FileStream::Read(std::span<std::byte> out) {
    if (position_ >= length_ || out.empty()) {
        return 0;
    }
    // Seek only stores a number, so the file itself is moved before each read.
    if (fseeko(file_.get(), static_cast<off_t>(position_), SEEK_SET) != 0) {
        return 0;
    }
    const std::size_t count = std::fread(out.data(), 1, out.size(), file_.get());
    position_ += count;
    return count;
}

std::size_t FileStream::Write(std::span<const std::byte>) {
    return 0;
}

std::optional<std::vector<std::byte>> ReadWholeFile(const std::filesystem::path& path) {
    auto stream = FileStream::Open(path);
    if (!stream) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(stream->Length()));
    // A short read counts as failure, so no half-filled buffer gets out. An empty file gives an
    // empty vector, not nullopt.
    if (stream->Read(bytes) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
