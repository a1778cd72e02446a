#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How a request ended. `error` is empty on success; it holds the transfer's error text for a
// failed connection, a time-out or a refused address, and the status line
// ("HTTP/1.1 500 Internal Server Error") for an HTTP error status (400 and up).
struct WebResult {
    long statusCode = 0;  // 0 when no HTTP reply came (and for local files)
    std::string body;
    std::string error;

    bool Succeeded() const { return error.empty(); }
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::chrono::milliseconds kDefaultWebTimeout{60000};

class WebClient;

// The owner's hold on a running request: destroying it, or Cancel, stops the request and its
// completion is never called.
class WebRequest {
public:
    WebRequest() = default;
    ~WebRequest();
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void Cancel();
    // True until the completion has been called or the request cancelled.
    bool IsPending() const;

private:
    friend class WebClient;
    struct Queue;
    WebRequest(std::weak_ptr<Queue> queue, uint64_t id) : m_queue(std::move(queue)), m_id(id) {}

    std::weak_ptr<Queue> m_queue;
    uint64_t m_id = 0;
};

// HTTP and HTTPS requests, and reads of local files by a "file://" address, run on libcurl
// without blocking. Poll, once a frame on the main thread, advances every transfer and calls
// the completions of those that ended; a completion is never called from inside a Send.
// Any other scheme fails with an error result. Request bodies are never logged.
class WebClient {
public:
    using Completion = std::function<void(WebResult)>;

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // A POST of `body` with the given headers (http and https only). A zero time-out waits
    // for ever.
    [[nodiscard]] WebRequest Post(const std::string& url, std::string body, WebHeaders headers,
                                  Completion done,
                                  std::chrono::milliseconds timeout = kDefaultWebTimeout);
    // A POST of a JSON text with "Content-Type: application/json".
    [[nodiscard]] WebRequest PostJson(const std::string& url, std::string json, Completion done,
                                      std::chrono::milliseconds timeout = kDefaultWebTimeout);
    // A GET over http or https, or the content of a local file.
    [[nodiscard]] WebRequest Get(const std::string& url, Completion done,
                                 std::chrono::milliseconds timeout = kDefaultWebTimeout);

    void Poll();
    std::size_t PendingCount() const;

private:
    using Queue = WebRequest::Queue;
    enum class Method { Get, Post };

    WebRequest Start(Method method, const std::string& url, std::string body, WebHeaders headers,
                     Completion done, std::chrono::milliseconds timeout);

    std::shared_ptr<Queue> m_queue;
};

}  // namespace engine
