/*
 * Keeps bytes on disk under a file name hashed from the URL, with no index, so OnSingletonInit
 * must set the folder before a path is built.
 */
#include "data/files/web_cache.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/application.h"

void WebCache::OnSingletonInit() {
    m_path = engine::Application::persistentDataPath() + "/WebCache/";
    std::filesystem::create_directories(m_path);
}

std::int32_t WebCache::UrlHash(const std::string& url) {
    std::uint32_t hash = 2166136261u;
    // An empty URL skips the loop and gives -2128831035, so file names can begin with a minus
    // sign.
    for (const char c : url) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::string WebCache::GetFilePath(const std::string& url) const {
    return m_path + std::to_string(UrlHash(url));
}

bool WebCache::IsCached(const std::string& url) const {
    return std::filesystem::exists(GetFilePath(url));
}

void WebCache::RemoveCached(const std::string& url) const {
    std::filesystem::remove(GetFilePath(url));
}

void WebCache::CacheBytes(const std::string& url, std::span<const std::byte> bytes) const {
    const std::string file = GetFilePath(url);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so it is caught here too.
    if (!out) {
        throw std::runtime_error("Cannot write the cache file " + file);
    }
}
