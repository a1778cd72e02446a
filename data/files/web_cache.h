#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "framework/singleton.h"

// Downloaded bytes kept by URL, one file per URL in the persistent data folder's "WebCache/".
// File-system failures of the write and remove operations reach the caller.
class WebCache : public Vorn::TSingleton<WebCache> {
public:
    // The instance; its folder is created on first use.
    static WebCache& ShareInstance() { return S(); }

    void OnSingletonInit() override;

    const std::string& path() const { return m_path; }

    // The folder followed by the decimal text of the URL's 32-bit hash (FNV-1a, signed).
    std::string GetFilePath(const std::string& url) const;
    std::string GetFileURL(const std::string& url) const { return "file://" + GetFilePath(url); }
    bool IsCached(const std::string& url) const;
    void RemoveCached(const std::string& url) const;
    // Replaces the URL's cached bytes.
    void CacheBytes(const std::string& url, std::span<const std::byte> bytes) const;

    // The same value for the same text in every run.
    static std::int32_t UrlHash(const std::string& url);

private:
    std::string m_path;
};
