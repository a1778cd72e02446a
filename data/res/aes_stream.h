#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/byte_stream.h"

struct evp_cipher_ctx_st;

// A stream over another stream whose bytes are XORed with an AES-128 counter keystream: the
// keystream byte at position p is byte (p mod 16) of AES(key, block p / 16 + 1), where block n
// is n as 64-bit little endian followed by eight zero bytes. The key is the first 16 bytes of
// PBKDF1-SHA1 (100 rounds) over the bundle password and the salt (the bundle name). Reading
// deciphers and writing enciphers, at any position; the stream owns its base stream.
class AesStream final : public engine::ByteStream {
public:
    using Key = std::array<std::uint8_t, 16>;
    static constexpr std::size_t kBlockSize = 16;
    static constexpr int kKeyIterations = 100;

    // Keyed with the build's bundle password.
    AesStream(std::unique_ptr<engine::ByteStream> baseStream, std::span<const std::byte> salt);
    AesStream(std::unique_ptr<engine::ByteStream> baseStream, std::string_view password,
              std::span<const std::byte> salt);
    ~AesStream() override;
    AesStream(const AesStream&) = delete;
    AesStream& operator=(const AesStream&) = delete;

    static Key DeriveKey(std::string_view password, std::span<const std::byte> salt);

    std::uint64_t Length() const override { return baseStream->Length(); }
    std::uint64_t Position() const override { return baseStream->Position(); }
    void Seek(std::uint64_t position) override { baseStream->Seek(position); }
    std::size_t Read(std::span<std::byte> out) override;
    // Enciphers the caller's bytes into a copy and writes that; the caller's bytes stay plain.
    std::size_t Write(std::span<const std::byte> bytes) override;

    // XORs the bytes with the keystream that starts at stream position `streamPos`.
    void cipher(std::span<std::byte> buffer, std::uint64_t streamPos) const;

    // The bundle named `abName` from the file: read plain when the name lacks a marker of
    // `args`, else read whole and deciphered. Null (with a logged error) when the
    // file is missing or its bytes are no bundle.
    static std::unique_ptr<engine::AssetBundle> AssetBundleDecryption(
        const std::filesystem::path& filePath, const std::string& abName,
        std::span<const std::string> args);

private:
    using CipherContext = std::unique_ptr<evp_cipher_ctx_st, void (*)(evp_cipher_ctx_st*)>;

    void EncryptCounter(std::uint64_t blockNumber, std::span<std::uint8_t, kBlockSize> out) const;

    std::unique_ptr<engine::ByteStream> baseStream;
    CipherContext encryptor;
};

// The markers that mark a bundle name as enciphered ("datas").
std::span<const std::string> EncipheredBundleMarkers();
// Whether the bundle name holds every marker (case-sensitive); every name counts when there
// are none.
bool IsEncipheredBundleName(std::string_view abName, std::span<const std::string> markers);
// The UTF-8 bytes of the bundle name, the salt of its keystream.
std::vector<std::byte> BundleSalt(std::string_view abName);
