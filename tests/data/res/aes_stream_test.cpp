/*
 * Checks AesStream, which XORs the bytes of an inner stream with an AES keystream keyed by a
 * password and a bundle name, and the name test that picks enciphered bundles. Keystream works out
 * the expected bytes with OpenSSL, and StreamOver puts an AesStream over a memory buffer. Reading
 * a buffer of zeros through the stream gives the bare keystream, so the two can be compared
 * directly. XOR undoes itself, so reading deciphers what writing enciphered at the same position.
 */
#include "data/res/aes_stream.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kPassword = "Ab3dEf9h";
constexpr std::string_view kBundle = "datas/game";

std::vector<std::byte> Bytes(std::string_view text) {
    return BundleSalt(text);
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// The keystream worked out block by block, independently of the stream.
std::vector<std::byte> Keystream(const AesStream::Key& key, std::size_t length) {
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                   &EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    // Each update below is exactly one block, so no padding and no final call are needed.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::vector<std::byte> stream;
    // Counting starts at 1, not 0; the first 16 bytes depend on it.
    for (std::uint64_t block = 1; stream.size() < length; ++block) {
        std::array<std::uint8_t, 16> counter{};
        // The counter fills the first 8 bytes, lowest byte first, and the other 8 stay zero: block
        // 1 is 01 00 00 and so on, block 256 is 00 01 00.
        for (int i = 0; i < 8; ++i) {
            counter[i] = static_cast<std::uint8_t>(block >> (8 * i));
        }
        std::array<std::uint8_t, 16> out{};
        int written = 0;
        EVP_EncryptUpdate(ctx.get(), out.data(), &written, counter.data(), 16);
        for (const std::uint8_t b : out) {
            stream.push_back(static_cast<std::byte>(b));
        }
    }
    // Whole blocks were added, so 100 bytes took 7 blocks, or 112 bytes, and the last 12 are cut.
    stream.resize(length);
    return stream;
}

AesStream StreamOver(std::vector<std::byte> bytes, std::string_view salt = kBundle) {
    return AesStream(std::make_unique<engine::MemoryStream>(std::move(bytes)), kPassword,
                     Bytes(salt));
}

TEST(AesStreamKey, IsPbkdf1Sha1OfPasswordAndBundleName) {
    // T1 = SHA-1(password + salt), Tk = SHA-1(Tk-1) up to T100; the key is its first 16 bytes.
    EXPECT_EQ(Hex(AesStream::DeriveKey(kPassword, Bytes(kBundle))),
              "45690b31a8760553d3ba2abc27dc6535");
    // The bundle name is the salt, so one password gives each of these bundles its own key.
    EXPECT_NE(AesStream::DeriveKey(kPassword, Bytes("datas/ad")),
              AesStream::DeriveKey(kPassword, Bytes(kBundle)));
}

TEST(AesStreamKeystream, FirstBlockIsTheEncryptionOfCounterOne) {
    const auto key = AesStream::DeriveKey(kPassword, Bytes(kBundle));
    AesStream stream = StreamOver(std::vector<std::byte>(16));
    std::vector<std::byte> read(16);
    ASSERT_EQ(stream.Read(read), 16u);
    EXPECT_EQ(read, Keystream(key, 16));
}

TEST(AesStreamKeystream, DependsOnlyOnTheAbsolutePosition) {
    constexpr std::size_t kLength = 100;
    const auto key = AesStream::DeriveKey(kPassword, Bytes(kBundle));
    const std::vector<std::byte> expected = Keystream(key, kLength);

    // The starts and chunk sizes cut across the 16-byte blocks: 20 lies 4 bytes into the second
    // block, a chunk of 2 from 15 spans a border, and 31 is the last byte of a block with 64 bytes
    // to read from there.
    const struct {
        std::uint64_t start;
        std::size_t chunk;
    } cases[] = {{0, kLength}, {0, 1}, {0, 7}, {0, 16}, {0, 33}, {20, 5}, {15, 2}, {31, 64}};
    for (const auto& test : cases) {
        SCOPED_TRACE("start " + std::to_string(test.start) + " chunk " +
                     std::to_string(test.chunk));
        AesStream stream = StreamOver(std::vector<std::byte>(kLength));
        stream.Seek(test.start);
        std::vector<std::byte> read;
        std::vector<std::byte> chunk(test.chunk);
        // Read returns 0 at the end, which stops the loop. The last read can be short, as 100
        // bytes in chunks of 7 leave 2, so only the bytes got are kept.
        while (const std::size_t got = stream.Read(chunk)) {
            read.insert(read.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
        }
        EXPECT_EQ(read, std::vector<std::byte>(expected.begin() + static_cast<long>(test.start),
                                               expected.end()));
        EXPECT_EQ(stream.Position(), kLength);
    }
}

TEST(AesStreamKeystream, CipherXorsOnlyTheGivenBytes) {
    const auto key = AesStream::DeriveKey(kPassword, Bytes(kBundle));
    const std::vector<std::byte> keystream = Keystream(key, 40);
    AesStream stream = StreamOver({});
    std::vector<std::byte> buffer(12, std::byte{0x5A});
    // The position is an argument and the inner stream is empty: buffer bytes 4 to 9 meet
    // keystream bytes 20 to 25.
    stream.cipher(std::span(buffer).subspan(4, 6), 20);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const bool inside = i >= 4 && i < 10;
        EXPECT_EQ(buffer[i], inside ? std::byte{0x5A} ^ keystream[20 + i - 4] : std::byte{0x5A})
            << i;
    }
    stream.cipher(std::span(buffer).first(0), 3);
    EXPECT_EQ(buffer[0], std::byte{0x5A});
}

TEST(AesStreamRoundTrip, WhatIsWrittenReadsBackOnlyWithTheSameSalt) {
    std::vector<std::byte> plain;
    for (int i = 0; i < 70; ++i) {
        plain.push_back(static_cast<std::byte>(i * 7));
    }
    auto memory = std::make_unique<engine::MemoryStream>();
    // Moving the pointer hands over ownership but leaves the object in place, so this reference
    // stays good while the writer lives.
    const engine::MemoryStream& file = *memory;
    AesStream writer(std::move(memory), kPassword, Bytes(kBundle));
    // Write must encipher a copy, never the caller's own bytes.
    const std::vector<std::byte> callerCopy = plain;
    EXPECT_EQ(writer.Write(std::span(plain).first(30)), 30u);
    EXPECT_EQ(writer.Write({}), 0u);
    // Starts at byte 30, inside the second block, so the keystream has to go on from there; the
    // empty write before must not move it.
    EXPECT_EQ(writer.Write(std::span(plain).subspan(30)), 40u);
    EXPECT_EQ(plain, callerCopy);
    ASSERT_EQ(file.Bytes().size(), plain.size());
    EXPECT_NE(file.Bytes(), plain);

    const auto readBack = [&file](std::string_view salt) {
        AesStream reader = StreamOver(file.Bytes(), salt);
        std::vector<std::byte> read(file.Bytes().size());
        reader.Read(read);
        return read;
    };
    EXPECT_EQ(readBack(kBundle), plain);
    // A wrong salt raises no error; it just gives other bytes.
    EXPECT_NE(readBack("datas/ad"), plain);
}

TEST(AesStreamRoundTrip, ZeroLengthReadChangesNothing) {
    AesStream stream = StreamOver(std::vector<std::byte>(8));
    stream.Seek(3);
    EXPECT_EQ(stream.Read({}), 0u);
    EXPECT_EQ(stream.Position(), 3u);
    EXPECT_EQ(stream.Length(), 8u);
}

TEST(BundleNames, EncipheredWhenTheNameHoldsTheMarker) {
    // The match is case-sensitive, so "Datas/game" does not count, and "data/" is not enough.
    const struct {
        const char* name;
        bool enciphered;
    } cases[] = {
        {"datas/game", true},           {"datas/ad", true},      {"datas/spider/1suit", true},
        {"data/dailychallenge", false}, {"localization", false}, {"Datas/game", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(IsEncipheredBundleName(test.name, EncipheredBundleMarkers()), test.enciphered)
            << test.name;
    }
    // With an empty marker list every name counts as enciphered, even one that holds no marker.
    EXPECT_TRUE(IsEncipheredBundleName("anything", {}));
}

}  // namespace
