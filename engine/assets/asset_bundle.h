#pragma once

#include "engine/assets/byte_stream.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What an asset of a bundle holds: a text, the bytes of a data record, or a PNG picture.
enum class AssetKind : std::uint8_t { Text = 0, Data = 1, Picture = 2 };

// Our bundle container. Layout, little-endian:
//   "SPBUNDLE"  magic, 8 bytes
//   u32         format version (1)
//   u32         entry count
//   per entry:  u8 kind, u16 name length, name bytes (UTF-8), u64 payload offset, u64 size
//   payloads
// Only the entry table is read when a bundle opens; an asset's payload is read when asked for.
class AssetBundle {
public:
    struct Entry {
        AssetKind kind;
        std::uint64_t offset;
        std::uint64_t size;
    };

    // Null, with a logged error naming the source, when the bytes are no valid bundle.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
    static std::unique_ptr<AssetBundle> LoadFromStream(std::unique_ptr<ByteStream> stream,
                                                       const std::string& sourceName);

    AssetBundle(std::unique_ptr<ByteStream> stream, std::map<std::string, Entry> entries)
        : stream_(std::move(stream)), entries_(std::move(entries)) {}

    bool Contains(const std::string& name) const { return entries_.contains(name); }
    std::optional<AssetKind> KindOf(const std::string& name) const;
    std::vector<std::string> AssetNames() const;

    // Each answers nothing when the bundle has no asset of that name and kind.
    std::optional<std::string> LoadText(const std::string& name);
    std::optional<std::vector<std::byte>> LoadData(const std::string& name);
    std::optional<std::vector<std::byte>> LoadPicture(const std::string& name);

private:
    std::optional<std::vector<std::byte>> ReadPayload(const std::string& name, AssetKind kind);

    std::unique_ptr<ByteStream> stream_;
    std::map<std::string, Entry> entries_;
};

// Builds a bundle file from named assets.
class AssetBundleWriter {
public:
    // False when the name is empty, too long or already added.
    bool Add(const std::string& name, AssetKind kind, std::vector<std::byte> payload);
    bool AddText(const std::string& name, const std::string& text);

    std::vector<std::byte> Build() const;
    bool WriteToFile(const std::filesystem::path& path) const;

private:
    struct Pending {
        std::string name;
        AssetKind kind;
        std::vector<std::byte> payload;
    };
    std::vector<Pending> assets_;
};

}  // namespace engine
