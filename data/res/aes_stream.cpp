/*
 * Opens asset bundles from disk, undoing a position-based XOR on those whose names call for it.
 * AssetBundleDecryption chooses the path: a plain bundle is opened straight from its file, while
 * an enciphered one is fetched whole into memory and wrapped in an AesStream salted with its own
 * name. The constructor derives the key and prepares the cipher context once. After that, Read and
 * Write take the base stream's position before they move it and hand it to cipher, so no second
 * position has to be kept in step.
 */
#include "data/res/aes_stream.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/web/web_client.h"
#include "framework/log.h"
#include "spider_bundle_password.h"

namespace {

using Digest = std::array<std::uint8_t, 20>;

Digest Sha1(std::span<const std::uint8_t> bytes) {
    Digest digest{};
    unsigned int size = 0;
    // The size is checked as well as the status, so a digest that does not fill all 20 bytes
    // counts as a failure.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha1(), nullptr) != 1 ||
        size != digest.size()) {
        throw std::runtime_error("SHA-1 failed");
    }
    return digest;
}

// A file address that libcurl reads back as the same path.
std::string FileUrl(const std::filesystem::path& path) {
    std::string url = "file://";
    for (const char c : std::filesystem::absolute(path).string()) {
        // Escapes the characters that would change how the address is parsed: a raw '#' or '?'
        // would end the path and a raw '%' would start an escape. A file named "a#1" becomes
        // "a%231".
        switch (c) {
            case '%':
                url += "%25";
                break;
            case '#':
                url += "%23";
                break;
            case '?':
                url += "%3F";
                break;
            default:
                url += c;
        }
    }
    return url;
}

// Reads the file through a web request, polled until it ends.
engine::WebResult ReadThroughWeb(const std::filesystem::path& path) {
    engine::WebClient client;
    std::optional<engine::WebResult> result;
    const engine::WebRequest request = client.Get(
        FileUrl(path), [&result](engine::WebResult reply) { result = std::move(reply); });
    // Blocks the calling thread until the callback has filled the local result. The callback holds
    // that local by reference, so the loop must not be left before it has run. The second check
    // skips the sleep once the reply is in.
    while (!result) {
        client.Poll();
        if (!result) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return std::move(*result);
}

}  // namespace

AesStream::AesStream(std::unique_ptr<engine::ByteStream> baseStream,
                     std::span<const std::byte> salt)
    : AesStream(std::move(baseStream), kBundlePassword, salt) {}

AesStream::AesStream(std::unique_ptr<engine::ByteStream> baseStream, std::string_view password,
                     std::span<const std::byte> salt)
    : baseStream(std::move(baseStream)), encryptor(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free) {
    // The parameter of the same name has already been moved from and is null here, so the member
    // must be named through this.
    if (!this->baseStream) {
        throw std::invalid_argument("AesStream needs a base stream");
    }
    Key key = DeriveKey(password, salt);
    // The context is tested first, so a failed allocation never reaches the setup calls. ECB needs
    // no IV because each block encrypted is a different counter, and padding is off because only
    // whole blocks are passed in. The outcome is kept rather than thrown at once, so the key array
    // is cleared on the failing path too.
    const bool ready =
        encryptor != nullptr &&
        EVP_EncryptInit_ex(encryptor.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(encryptor.get(), 0) == 1;
    std::fill(key.begin(), key.end(), std::uint8_t{0});
    if (!ready) {
        throw std::runtime_error("AES-128 could not be set up");
    }
}

AesStream::~AesStream() = default;

// Hashes the password followed by the salt, then hashes the 20-byte digest again for rounds 2 to
// 100. The joining order and the round count both shape the key, so changing either makes existing
// enciphered bundles unreadable.
AesStream::Key AesStream::DeriveKey(std::string_view password, std::span<const std::byte> salt) {
    std::vector<std::uint8_t> first(password.begin(), password.end());
    for (const std::byte b : salt) {
        first.push_back(std::to_integer<std::uint8_t>(b));
    }
    Digest digest = Sha1(first);
    std::fill(first.begin(), first.end(), std::uint8_t{0});
    for (int round = 2; round <= kKeyIterations; ++round) {
        digest = Sha1(digest);
    }
    Key key{};
    // The digest is 20 bytes and the key 16, so the last four digest bytes are dropped.
    std::copy_n(digest.begin(), key.size(), key.begin());
    return key;
}

// The method is const but still works the shared cipher context through its pointer, so calls on
// one stream must not overlap between threads.
void AesStream::EncryptCounter(std::uint64_t blockNumber,
                               std::span<std::uint8_t, kBlockSize> out) const {
    std::array<std::uint8_t, kBlockSize> counter{};
    for (std::size_t i = 0; i < 8; ++i) {
        // Shifting fixes the byte order whatever the host's own is: block 258 is stored as 2, 1
        // and then zeros.
        counter[i] = static_cast<std::uint8_t>(blockNumber >> (8 * i));
    }
    int written = 0;
    if (EVP_EncryptUpdate(encryptor.get(), out.data(), &written, counter.data(),
                          static_cast<int>(counter.size())) != 1 ||
        written != static_cast<int>(kBlockSize)) {
        throw std::runtime_error("AES-128 block encryption failed");
    }
}

// XOR undoes itself, so the same call enciphers and deciphers, and the result depends on the
// position alone, not on how the data is cut into calls. For 15 bytes at position 20, it starts at
// byte 4 of block 2, uses 12 bytes there and takes the last 3 from block 3.
void AesStream::cipher(std::span<std::byte> buffer, std::uint64_t streamPos) const {
    if (buffer.empty()) {
        return;
    }
    std::uint64_t blockNumber = streamPos / kBlockSize + 1;
    std::size_t inBlock = static_cast<std::size_t>(streamPos % kBlockSize);
    std::array<std::uint8_t, kBlockSize> keystream{};
    EncryptCounter(blockNumber, keystream);
    for (std::byte& b : buffer) {
        // The next block is made only when another byte needs it, so a buffer ending on a block
        // boundary costs no extra encryption.
        if (inBlock == kBlockSize) {
            EncryptCounter(++blockNumber, keystream);
            inBlock = 0;
        }
        b ^= static_cast<std::byte>(keystream[inBlock++]);
    }
}

std::size_t AesStream::Read(std::span<std::byte> out) {
    if (out.empty()) {
        return 0;
    }
    // Must be taken before the read, which moves the position past the bytes to be deciphered.
    const std::uint64_t start = Position();
    const std::size_t delivered = baseStream->Read(out);
    // A short read fills only the front of the buffer, so the rest is left untouched.
    cipher(out.first(delivered), start);
    return delivered;
}

std::size_t AesStream::Write(std::span<const std::byte> bytes) {
    if (bytes.empty()) {
        return 0;
    }
    std::vector<std::byte> enciphered(bytes.begin(), bytes.end());
    cipher(enciphered, Position());
    return baseStream->Write(enciphered);
}

std::unique_ptr<engine::AssetBundle> AesStream::AssetBundleDecryption(
    const std::filesystem::path& filePath, const std::string& abName,
    std::span<const std::string> args) {
    if (!IsEncipheredBundleName(abName, args)) {
        return engine::AssetBundle::LoadFromFile(filePath);
    }
    engine::WebResult read = ReadThroughWeb(filePath);
    if (!read.Succeeded()) {
        Vorn::Log::e("{0}:{1}", "www.error", read.error);
        return nullptr;
    }
    const auto* first = reinterpret_cast<const std::byte*>(read.body.data());
    auto memory = std::make_unique<engine::MemoryStream>(
        std::vector<std::byte>(first, first + read.body.size()));
    read.body.clear();
    const std::vector<std::byte> salt = BundleSalt(abName);
    // The salt is needed only while the constructor derives the key, so this local may end with
    // the call.
    auto bundle = engine::AssetBundle::LoadFromStream(
        std::make_unique<AesStream>(std::move(memory), salt), abName);
    if (!bundle) {
        Vorn::Log::e("{0}:{1}", "www.error", "the enciphered bundle " + abName + " is no bundle");
    }
    return bundle;
}

std::span<const std::string> EncipheredBundleMarkers() {
    // Static, so the returned span stays valid for as long as a shelf holds it.
    static const std::array<std::string, 1> markers = {"datas"};
    return markers;
}

bool IsEncipheredBundleName(std::string_view abName, std::span<const std::string> markers) {
    return std::all_of(markers.begin(), markers.end(), [abName](const std::string& marker) {
        return abName.find(marker) != std::string_view::npos;
    });
}

// The name is taken byte for byte, so a different spelling or case gives a different key.
std::vector<std::byte> BundleSalt(std::string_view abName) {
    const auto* first = reinterpret_cast<const std::byte*>(abName.data());
    return {first, first + abName.size()};
}
