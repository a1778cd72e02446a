/*
 * Percent-encodes text through a short-lived libcurl handle, with owners that free the handle and
 * libcurl's buffer on every return path.
 */
#include "engine/web/url_escape.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace engine {

std::string EscapeURL(std::string_view text) {
    // libcurl takes an int length and reads 0 as "call strlen", which a string_view without a
    // terminator cannot allow.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     &curl_easy_cleanup);
    if (!handle) {
        return {};
    }
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(handle.get(), text.data(), static_cast<int>(text.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string();
}

}  // namespace engine
