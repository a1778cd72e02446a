// The asset bundle container, plain or through the enciphered stream.
// Input: a byte choosing plain (even) or enciphered (odd), then the bundle's bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/res/aes_stream.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/byte_stream.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using engine::AssetBundle;
using engine::AssetKind;
using Contents = std::map<std::string, std::pair<AssetKind, std::vector<std::byte>>>;

// The salt is derived from this name, so Open and Stored must use the same one, or the rewritten
// bundle would not decipher.
constexpr const char* kBundleName = "datas/game";

// Brings the three kinds of asset to one form, raw bytes, so they can be compared and written
// alike. An empty result means the payload could not be read, and ReadAll then leaves the asset
// out.
std::optional<std::vector<std::byte>> Payload(AssetBundle& bundle, const std::string& name,
                                              AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            if (const auto text = bundle.LoadText(name)) {
                // The text is copied out, as it lives only inside this branch.
                const auto* bytes = reinterpret_cast<const std::byte*>(text->data());
                return std::vector<std::byte>(bytes, bytes + text->size());
            }
            return std::nullopt;
        case AssetKind::Data:
            return bundle.LoadData(name);
        case AssetKind::Picture:
            return bundle.LoadPicture(name);
    }
    return std::nullopt;
}

// Every asset whose payload the bundle can read.
Contents ReadAll(AssetBundle& bundle) {
    // Keyed by name, so two bundles compare equal whatever the order of their assets; for a
    // repeated name the first payload is kept.
    Contents contents;
    for (const std::string& name : bundle.AssetNames()) {
        const auto kind = bundle.KindOf(name);
        fuzz::Require(kind.has_value(), "a listed asset has a kind");
        if (auto payload = Payload(bundle, name, *kind)) {
            contents.emplace(name, std::make_pair(*kind, std::move(*payload)));
        }
    }
    return contents;
}

std::unique_ptr<engine::ByteStream> Open(std::vector<std::byte> bytes, bool enciphered) {
    auto plain = std::make_unique<engine::MemoryStream>(std::move(bytes));
    if (!enciphered) {
        return plain;
    }
    // The cipher stream takes ownership of the plain one and deciphers what is read through it.
    return std::make_unique<AesStream>(std::move(plain), BundleSalt(kBundleName));
}

// The bytes a stream must hold to read as `plain` through Open.
std::vector<std::byte> Stored(std::vector<std::byte> plain, bool enciphered) {
    if (enciphered) {
        // Enciphers the bytes in place from position 0; the empty memory stream is there only
        // because the constructor needs one.
        AesStream(std::make_unique<engine::MemoryStream>(), BundleSalt(kBundleName))
            .cipher(plain, 0);
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no choice of mode, and size - 1 below would wrap around.
    if (size == 0) {
        return 0;
    }
    const bool enciphered = (data[0] & 1) != 0;
    const auto* begin = reinterpret_cast<const std::byte*>(data) + 1;
    // begin already points past the mode byte, so the range ends at data + size. Input of 01 AA BB
    // gives an enciphered bundle of two bytes, and a lone byte gives an empty one.
    auto bundle = AssetBundle::LoadFromStream(Open({begin, begin + size - 1}, enciphered), "fuzz");
    // Refusing malformed bytes is a normal outcome; the checks below apply to bundles that load.
    if (!bundle) {
        return 0;
    }
    const Contents contents = ReadAll(*bundle);

    engine::AssetBundleWriter writer;
    for (const auto& [name, asset] : contents) {
        fuzz::Require(writer.Add(name, asset.first, asset.second), "a read asset can be written");
    }
    // Written and read back in the mode of the input, so an enciphered input tests both directions
    // of the cipher.
    auto again = AssetBundle::LoadFromStream(Open(Stored(writer.Build(), enciphered), enciphered),
                                             "fuzz again");
    fuzz::Require(again != nullptr, "a written bundle reads back");
    fuzz::Require(ReadAll(*again) == contents, "a written bundle holds the same assets");
    return 0;
}
