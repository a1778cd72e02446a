/*
 * Exercises the in-memory and file-backed byte streams by seeking, reading and writing, then
 * comparing the contents with byte vectors built from text. Some reads ask for more bytes than
 * remain, so the returned count and not the buffer size tells how much arrived.
 */
#include "engine/assets/byte_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Copies the characters without a terminating zero, so the result owns its bytes and "abc" gives
// exactly three.
std::vector<std::byte> Bytes(std::string_view text) {
    const auto view = std::as_bytes(std::span(text));
    return {view.begin(), view.end()};
}

TEST(MemoryStream, ReadsFromAnyPositionAndStopsAtTheEnd) {
    MemoryStream stream(Bytes("abcdef"));
    stream.Seek(4);
    std::vector<std::byte> out(5);
    EXPECT_EQ(stream.Read(out), 2u);
    EXPECT_EQ(out[0], std::byte{'e'});
    EXPECT_EQ(stream.Position(), 6u);
    // Seeking past the end is accepted; the read that follows reports 0 bytes.
    stream.Seek(100);
    EXPECT_EQ(stream.Read(out), 0u);
}

TEST(MemoryStream, WriteGrowsAndOverwrites) {
    MemoryStream stream(Bytes("abc"));
    // From position 2, X replaces c while Y and Z extend the stream from 3 to 5 bytes.
    stream.Seek(2);
    stream.Write(Bytes("XYZ"));
    EXPECT_EQ(stream.Bytes(), Bytes("abXYZ"));
}

TEST(MemoryStream, EmptyReadsAndWritesChangeNothing) {
    MemoryStream stream;
    EXPECT_EQ(stream.Read({}), 0u);
    EXPECT_EQ(stream.Write({}), 0u);
    EXPECT_EQ(stream.Length(), 0u);
    EXPECT_EQ(stream.Position(), 0u);
}

TEST(FileStream, ReadsAFileAndRefusesAMissingOne) {
    const auto path = std::filesystem::temp_directory_path() / "spider_byte_stream_test.bin";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // looks at it.
    std::ofstream(path, std::ios::binary) << "hello world";
    auto stream = FileStream::Open(path);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Length(), 11u);
    stream->Seek(6);
    std::vector<std::byte> out(5);
    EXPECT_EQ(stream->Read(out), 5u);
    EXPECT_EQ(out, Bytes("world"));
    EXPECT_EQ(ReadWholeFile(path), Bytes("hello world"));
    std::filesystem::remove(path);
    EXPECT_FALSE(FileStream::Open(path));
    EXPECT_FALSE(ReadWholeFile(path));
}

}  // namespace
}  // namespace engine
