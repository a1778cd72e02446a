#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A seekable stream of bytes. Reads past the end deliver fewer bytes than asked.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual std::uint64_t Length() const = 0;
    virtual std::uint64_t Position() const = 0;
    virtual void Seek(std::uint64_t position) = 0;
    // Reads up to out.size() bytes at the position and advances it; returns how many it read.
    virtual std::size_t Read(std::span<std::byte> out) = 0;
    // Writes the bytes at the position and advances it; returns how many it wrote.
    virtual std::size_t Write(std::span<const std::byte> bytes) = 0;
};

class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t Length() const override { return bytes_.size(); }
    std::uint64_t Position() const override { return position_; }
    void Seek(std::uint64_t position) override { position_ = position; }
    std::size_t Read(std::span<std::byte> out) override;
    std::size_t Write(std::span<const std::byte> bytes) override;

    const std::vector<std::byte>& Bytes() const { return bytes_; }

private:
    std::vector<std::byte> bytes_;
    std::uint64_t position_ = 0;
};

// A read-only stream over a file; reads go to the file, so a large file is never held whole.
class FileStream final : public ByteStream {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<FileStream> Open(const std::filesystem::path& path);

    using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    FileStream(FileHandle file, std::uint64_t length) : file_(std::move(file)), length_(length) {}

    std::uint64_t Length() const override { return length_; }
    std::uint64_t Position() const override { return position_; }
    void Seek(std::uint64_t position) override { position_ = position; }
    std::size_t Read(std::span<std::byte> out) override;
    std::size_t Write(std::span<const std::byte> bytes) override;

private:
    FileHandle file_;
    std::uint64_t length_;
    std::uint64_t position_ = 0;
};

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::byte>> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
