/*
 * Reads and writes the bundle container. `LoadFromStream` checks the header and the whole entry
 * table before it makes a bundle, so later reads can rely on the stored offsets and sizes. The
 * bundle keeps the stream, and each payload is fetched by seeking in it, so loads share one read
 * position. `AssetBundleWriter` gathers payloads in memory, and `Build` writes the fields in the
 * order in which the reader expects them. A change to the layout must be made on both sides.
 */
#include "engine/assets/asset_bundle.h"

#include "engine/core/log.h"

#include <array>
#include <cstring>
#include <fstream>
#include <limits>

namespace engine {
namespace {

constexpr std::array<char, 8> kMagic = {'S', 'P', 'B', 'U', 'N', 'D', 'L', 'E'};
constexpr std::uint32_t kVersion = 1;
// 1,048,576 entries. It bounds the work that a damaged count could ask for.
constexpr std::uint32_t kMaxEntries = 1u << 20;

// Reads little-endian fields from a stream and remembers whether any read came up short.
class FieldReader {
public:
    // The stream is only borrowed and must outlive the reader.
    explicit FieldReader(ByteStream& stream) : stream_(stream) {}

    // Once a read comes up short, `ok_` stays false and no further read is tried, so a caller can
    // read several fields and check `ok()` once. The value means nothing after a failure: bytes
    // that were not read count as 0.
    template <typename T>
    T Unsigned() {
        std::array<std::byte, sizeof(T)> bytes{};
        ok_ = ok_ && stream_.Read(bytes) == bytes.size();
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The first byte is the lowest: 01 02 gives 1 + 2 * 256 = 513 on a machine of any byte
            // order.
            value |= static_cast<T>(std::to_integer<unsigned>(bytes[i])) << (8 * i);
        }
        return value;
    }

    std::string Text(std::size_t length) {
        std::string text(length, '\0');
        ok_ = ok_ && stream_.Read(std::as_writable_bytes(std::span(text))) == length;
        return text;
    }

    bool ok() const { return ok_; }

private:
    ByteStream& stream_;
    bool ok_ = true;
};

// The reverse of `FieldReader::Unsigned`: a 16-bit 513 goes out as 01 02.
template <typename T>
void PutUnsigned(std::vector<std::byte>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    auto stream = FileStream::Open(path);
    if (!stream) {
        Log::Error("Asset bundle not found: " + path.string());
        return nullptr;
    }
    return LoadFromStream(std::move(stream), path.string());
}

// Takes over the stream, and on failure the stream is freed with the null answer. Reading starts
// from position 0, wherever the stream stood before.
std::unique_ptr<AssetBundle> AssetBundle::LoadFromStream(std::unique_ptr<ByteStream> stream,
                                                         const std::string& sourceName) {
    const auto fail = [&sourceName](const std::string& why) {
        Log::Error("Invalid asset bundle " + sourceName + ": " + why);
        return nullptr;
    };
    if (!stream) {
        return fail("no stream");
    }
    // The bounds checks on the entries below are made against this length.
    const std::uint64_t length = stream->Length();
    stream->Seek(0);
    FieldReader reader(*stream);
    if (reader.Text(kMagic.size()) != std::string(kMagic.data(), kMagic.size()) || !reader.ok()) {
        return fail("bad magic");
    }
    if (reader.Unsigned<std::uint32_t>() != kVersion) {
        return fail("unknown format version");
    }
    const auto count = reader.Unsigned<std::uint32_t>();
    if (!reader.ok() || count > kMaxEntries) {
        return fail("bad entry count");
    }
    std::map<std::string, Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto kind = reader.Unsigned<std::uint8_t>();
        const auto nameLength = reader.Unsigned<std::uint16_t>();
        std::string name = reader.Text(nameLength);
        const auto offset = reader.Unsigned<std::uint64_t>();
        const auto size = reader.Unsigned<std::uint64_t>();
        // One check covers the five reads above, because a failure sticks. It must come before the
        // values are used.
        if (!reader.ok()) {
            return fail("truncated entry table");
        }
        // Kinds are numbered without gaps from 0 and `Picture` is the last. A kind added after it
        // must take its place here, or bundles that use it are refused.
        if (kind > static_cast<std::uint8_t>(AssetKind::Picture)) {
            return fail("unknown asset kind of " + name);
        }
        if (name.empty() || entries.contains(name)) {
            return fail("empty or repeated asset name");
        }
        // Written without `offset + size`, which could wrap round in 64 bits and seem small. The
        // first test keeps the subtraction from going below 0. With a length of 100 and an offset
        // of 90, a size of 10 passes and 20 fails.
        if (offset > length || size > length - offset) {
            return fail("asset " + name + " lies outside the file");
        }
        // The name is moved away here, so it comes after the checks and messages that use it.
        entries.emplace(std::move(name), Entry{static_cast<AssetKind>(kind), offset, size});
    }
    return std::make_unique<AssetBundle>(std::move(stream), std::move(entries));
}

std::optional<AssetKind> AssetBundle::KindOf(const std::string& name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->second.kind;
}

// The names come sorted, in the order of the map, not in the order of the file.
std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) {
        names.push_back(name);
    }
    return names;
}

// The bytes are copied as they stand; their encoding is not checked.
std::optional<std::string> AssetBundle::LoadText(const std::string& name) {
    auto bytes = ReadPayload(name, AssetKind::Text);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::optional<std::vector<std::byte>> AssetBundle::LoadData(const std::string& name) {
    return ReadPayload(name, AssetKind::Data);
}

std::optional<std::vector<std::byte>> AssetBundle::LoadPicture(const std::string& name) {
    return ReadPayload(name, AssetKind::Picture);
}

// An unknown name and a wrong kind both answer nothing, without a log line, so callers can probe
// for assets. Only a payload that cannot be read in full is logged.
std::optional<std::vector<std::byte>> AssetBundle::ReadPayload(const std::string& name,
                                                               AssetKind kind) {
    const auto found = entries_.find(name);
    if (found == entries_.end() || found->second.kind != kind) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(found->second.size));
    // An earlier load may have left the stream anywhere, so the position is set each time.
    stream_->Seek(found->second.offset);
    if (stream_->Read(bytes) != bytes.size()) {
        Log::Error("Asset " + name + " could not be read whole");
        return std::nullopt;
    }
    return bytes;
}

bool AssetBundleWriter::Add(const std::string& name, AssetKind kind,
                            std::vector<std::byte> payload) {
    // The table stores the name's length in 16 bits, so 65,535 bytes is the longest name that
    // fits.
    if (name.empty() || name.size() > std::numeric_limits<std::uint16_t>::max()) {
        return false;
    }
    // The loader refuses a bundle with repeated names, so they are stopped here. The asset added
    // first stays.
    for (const auto& asset : assets_) {
        if (asset.name == name) {
            return false;
        }
    }
    assets_.push_back({name, kind, std::move(payload)});
    return true;
}

bool AssetBundleWriter::AddText(const std::string& name, const std::string& text) {
    const auto bytes = std::as_bytes(std::span(text));
    return Add(name, AssetKind::Text, {bytes.begin(), bytes.end()});
}

// Lays out the header, the table and then the payloads. Offsets count from the start of the file,
// so the table's size must be known before the first entry is written.
std::vector<std::byte> AssetBundleWriter::Build() const {
    // The header takes 8 + 2 * 4 = 16 bytes, and each entry 19 plus its name. Assets "a" with 5
    // bytes and "bc" with 7 give 16 + 20 + 21 = 57, so their payloads start at 57 and 62 and the
    // file is 69 bytes long.
    std::uint64_t tableSize = kMagic.size() + 2 * sizeof(std::uint32_t);
    for (const auto& asset : assets_) {
        tableSize += 1 + sizeof(std::uint16_t) + asset.name.size() + 2 * sizeof(std::uint64_t);
    }
    std::vector<std::byte> out;
    for (char c : kMagic) {
        out.push_back(static_cast<std::byte>(c));
    }
    PutUnsigned<std::uint32_t>(out, kVersion);
    PutUnsigned<std::uint32_t>(out, static_cast<std::uint32_t>(assets_.size()));
    std::uint64_t offset = tableSize;
    for (const auto& asset : assets_) {
        PutUnsigned<std::uint8_t>(out, static_cast<std::uint8_t>(asset.kind));
        PutUnsigned<std::uint16_t>(out, static_cast<std::uint16_t>(asset.name.size()));
        for (char c : asset.name) {
            out.push_back(static_cast<std::byte>(c));
        }
        PutUnsigned<std::uint64_t>(out, offset);
        PutUnsigned<std::uint64_t>(out, asset.payload.size());
        offset += asset.payload.size();
    }
    // The payloads must follow in the same order as the entries, with nothing between them, or the
    // offsets written above would not match.
    for (const auto& asset : assets_) {
        out.insert(out.end(), asset.payload.begin(), asset.payload.end());
    }
    return out;
}

bool AssetBundleWriter::WriteToFile(const std::filesystem::path& path) const {
    const auto bytes = Build();
    std::error_code error;
    // The error is not looked at: if the folder is missing after this, the file fails to open, the
    // write does nothing and the answer is false.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace engine
