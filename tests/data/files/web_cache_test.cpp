/*
 * Checks a cache that keeps bytes on disk, one file per URL, under a name made from a hash of the
 * URL text. The name depends on nothing but that text, so the tests pin exact hash values, then
 * take one URL through storing, overwriting and removal.
 */
#include "data/files/web_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/framework/engine_fixture.h"

namespace {

using WebCacheTest = EngineTest;

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy whitespace too; a file that cannot be opened gives an empty
    // string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::byte> Bytes(std::string_view text) {
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

TEST_F(WebCacheTest, MapsAUrlToTheSameFileInEveryRun) {
    WebCache& cache = WebCache::ShareInstance();
    EXPECT_TRUE(std::filesystem::is_directory(dataFolder() / "WebCache"));
    EXPECT_EQ(cache.path(), dataFolder().string() + "/WebCache/");
    // FNV-1a of the text, read as a signed 32-bit number: fixed, whatever the process.
    EXPECT_EQ(WebCache::UrlHash(""), -2128831035);
    // (2166136261 ^ 97) * 16777619 modulo 2^32 is 3826002220, which is -468965076 when signed; the
    // minus sign stays in the file name.
    EXPECT_EQ(WebCache::UrlHash("a"), -468965076);
    EXPECT_EQ(cache.GetFilePath("a"), cache.path() + "-468965076");
    EXPECT_EQ(cache.GetFileURL("a"), "file://" + cache.path() + "-468965076");
    EXPECT_NE(cache.GetFilePath("http://x/1.png"), cache.GetFilePath("http://x/2.png"));
}

TEST_F(WebCacheTest, CachesReplacesAndRemovesBytes) {
    WebCache& cache = WebCache::ShareInstance();
    const std::string url = "https://example.com/icon.png";
    EXPECT_FALSE(cache.IsCached(url));
    // The longer text goes first: a write that did not truncate would leave its tail behind
    // "second".
    cache.CacheBytes(url, Bytes("first, longer"));
    cache.CacheBytes(url, Bytes("second"));
    EXPECT_TRUE(cache.IsCached(url));
    EXPECT_EQ(Content(cache.GetFilePath(url)), "second");
    cache.RemoveCached(url);
    EXPECT_FALSE(cache.IsCached(url));
    // Removing a URL that is no longer cached must not throw.
    cache.RemoveCached(url);
}

}  // namespace
