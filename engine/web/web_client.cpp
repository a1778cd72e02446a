/*
 * Runs web requests on one libcurl multi handle, driven by Poll. Start checks a request, builds a
 * Transfer for it and puts that in the queue's map under a new id, while the caller gets a
 * WebRequest with the id and a weak pointer to the queue. Poll moves the data, turns ended
 * transfers into results and then calls their completions. A request that fails in Start takes the
 * same way out, with its result already filled in. Cancelling removes the map entry, and the
 * completion goes with it.
 */
#include "engine/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What one request needs while it runs. libcurl holds raw pointers to the URL, header list, body
// and error buffer, so a Transfer stays at one heap address and only its unique_ptr moves.
struct Transfer {
    WebClient::Completion done;
    Url url;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    std::string body;
    std::string reply;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
    // Declared after everything it points to, so it is cleaned up first.
    std::unique_ptr<CURL, EasyDeleter> easy;
    bool running = false;
    // Set once the transfer ended, until the completion is called.
    std::optional<WebResult> result;
};

// Global initialisation is meant to happen once for the process, however many clients are made.
void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A well-formed absolute URL (spaces allowed, as in local paths) and its lower-case scheme;
// null when the text is not one.
Url ParseUrl(const std::string& text, std::string* scheme) {
    Url url(curl_url());
    char* parsedScheme = nullptr;
    if (url == nullptr ||
        curl_url_set(url.get(), CURLUPART_URL, text.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_SCHEME, &parsedScheme, 0) != CURLUE_OK) {
        return nullptr;
    }
    *scheme = parsedScheme;
    // The scheme was allocated by libcurl and has to go back through curl_free once copied.
    curl_free(parsedScheme);
    std::transform(scheme->begin(), scheme->end(), scheme->begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return url;
}

bool HasLineBreak(std::string_view text) {
    // The length 3 is given because the literal holds a NUL, at which a plain C string would end.
    // A line break would start another header line, and a NUL would cut the line short at c_str().
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool AppendHeader(Transfer& transfer, const std::string& line) {
    curl_slist* grown = curl_slist_append(transfer.headers.get(), line.c_str());
    if (grown == nullptr) {
        return false;
    }
    // Appending to a list that is not empty returns the same head, so the old pointer is released
    // first; reset alone would free the list just extended. On failure above, the old list is
    // untouched and still owned.
    static_cast<void>(transfer.headers.release());
    transfer.headers.reset(grown);
    return true;
}

size_t KeepReply(char* data, size_t size, size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->reply.append(data, size * count);
    // Any other count than the one received makes libcurl abort the transfer.
    return size * count;
}

// libcurl calls this for each header line, without a terminating NUL. Only status lines are kept
// and a later one replaces an earlier one, so after an interim reply the final status remains.
// "HTTP/1.1 404 Not Found\r\n" is stored without its line end.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* transfer) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        static_cast<Transfer*>(transfer)->statusLine = line;
    }
    return size * count;
}

// A transfer error comes before the HTTP status: a time-out after a 200 still counts as failed. A
// 404 that arrived whole has code CURLE_OK and gets its status line as the error. Whatever body
// came is kept in both cases.
WebResult Finish(Transfer& transfer, CURLcode code) {
    WebResult result;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &result.statusCode);
    result.body = std::move(transfer.reply);
    if (code != CURLE_OK) {
        result.error =
            transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
    } else if (result.statusCode >= 400) {
        result.error = transfer.statusLine.empty()
                           ? "HTTP error " + std::to_string(result.statusCode)
                           : transfer.statusLine;
    }
    return result;
}

}  // namespace

// The state shared by a client and its requests. The client owns it and requests refer to it
// weakly, so a WebRequest may outlive its client.
struct WebRequest::Queue {
    Queue() : multi(curl_multi_init()) {}
    // Easy handles leave the multi handle before it is cleaned up; the map frees them after this
    // body has run.
    ~Queue() {
        for (auto& [id, transfer] : transfers) {
            Stop(*transfer);
        }
        curl_multi_cleanup(multi);
    }
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // The flag makes this harmless to repeat, and right for a transfer that failed before it was
    // added.
    void Stop(Transfer& transfer) {
        if (transfer.running) {
            curl_multi_remove_handle(multi, transfer.easy.get());
            transfer.running = false;
        }
    }

    void Cancel(uint64_t id) {
        const auto found = transfers.find(id);
        if (found != transfers.end()) {
            Stop(*found->second);
            transfers.erase(found);
        }
    }

    CURLM* multi;
    // Ordered by id, so completions due in the same poll run in the order their requests were
    // started.
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers;
    // Starts at 1, which leaves 0 for a WebRequest that refers to nothing.
    uint64_t nextId = 1;
};

WebRequest::~WebRequest() {
    Cancel();
}

WebRequest::WebRequest(WebRequest&& other) noexcept
    : m_queue(std::move(other.m_queue)), m_id(std::exchange(other.m_id, 0)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The request held until now is stopped before the new one takes its place; the self check
        // keeps an object from cancelling its own.
        Cancel();
        m_queue = std::move(other.m_queue);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void WebRequest::Cancel() {
    if (const auto queue = m_queue.lock()) {
        queue->Cancel(m_id);
    }
    m_queue.reset();
}

bool WebRequest::IsPending() const {
    const auto queue = m_queue.lock();
    // Also true for a request that failed in Start, until Poll delivers the failure. Inside its
    // own completion it is already false.
    return queue != nullptr && queue->transfers.contains(m_id);
}

WebClient::WebClient() {
    // Must come before the queue, whose constructor calls curl_multi_init.
    InitialiseCurl();
    m_queue = std::make_shared<Queue>();
}

WebClient::~WebClient() = default;

WebRequest WebClient::Post(const std::string& url, std::string body, WebHeaders headers,
                           Completion done, std::chrono::milliseconds timeout) {
    return Start(Method::Post, url, std::move(body), std::move(headers), std::move(done), timeout);
}

WebRequest WebClient::PostJson(const std::string& url, std::string json, Completion done,
                               std::chrono::milliseconds timeout) {
    return Start(Method::Post, url, std::move(json), {{"Content-Type", "application/json"}},
                 std::move(done), timeout);
}

WebRequest WebClient::Get(const std::string& url, Completion done,
                          std::chrono::milliseconds timeout) {
    return Start(Method::Get, url, {}, {}, std::move(done), timeout);
}

WebRequest WebClient::Start(Method method, const std::string& url, std::string body,
                            WebHeaders headers, Completion done,
                            std::chrono::milliseconds timeout) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->body = std::move(body);
    const uint64_t id = m_queue->nextId++;
    WebRequest request(m_queue, id);

    // Stores the error as a finished result, so the caller learns of it from the next Poll and
    // never from inside Start. It moves both the transfer and the request away, so the caller must
    // return at once.
    const auto fail = [&](std::string error) {
        transfer->result = WebResult{0, {}, std::move(error)};
        m_queue->transfers.emplace(id, std::move(transfer));
        return std::move(request);
    };

    std::string scheme;
    transfer->url = ParseUrl(url, &scheme);
    const bool web = scheme == "http" || scheme == "https";
    if (transfer->url == nullptr) {
        return fail("Malformed URL");
    }
    if (!web && !(scheme == "file" && method == Method::Get)) {
        return fail("Unsupported URL scheme \"" + scheme + "\"");
    }

    for (const auto& [name, value] : headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            return fail("Malformed request header");
        }
        // "Name;" is libcurl's form of a header sent with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (!AppendHeader(*transfer, line)) {
            return fail("Out of memory");
        }
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (!AppendHeader(*transfer, "Expect:")) {
        return fail("Out of memory");
    }

    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (easy == nullptr) {
        return fail("Out of memory");
    }
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer->url.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, web ? "http,https" : "file");
    // Lets Poll get from the easy handle in a message back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // Keeps libcurl from using signals for time-outs, which are unsuited to a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Negative time-outs become 0, which libcurl takes as no limit: -5 ms waits as long as 0 does.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(0, timeout.count())));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &KeepStatusLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    if (method == Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy the body, which is why the Transfer owns it. The explicit size
        // below lets it contain NUL bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->body.size()));
    }
    if (curl_multi_add_handle(m_queue->multi, easy) != CURLM_OK) {
        return fail("The request could not be started");
    }
    transfer->running = true;
    m_queue->transfers.emplace(id, std::move(transfer));
    return request;
}

void WebClient::Poll() {
    // A completion may destroy this client; the queue lives until the end of the poll.
    const std::shared_ptr<Queue> queue = m_queue;
    int running = 0;
    curl_multi_perform(queue->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(queue->multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is read before Stop, because removing the handle from the multi handle
        // invalidates the message.
        transfer->result = Finish(*transfer, message->data.result);
        queue->Stop(*transfer);
    }

    // The ids are copied first because completions may start or cancel requests and so change the
    // map. A request started by one of them is not in this list and waits for a later poll.
    std::vector<uint64_t> ended;
    for (const auto& [id, transfer] : queue->transfers) {
        if (transfer->result.has_value()) {
            ended.push_back(id);
        }
    }
    // Each is looked up again: an earlier completion may have cancelled it.
    for (const uint64_t id : ended) {
        const auto found = queue->transfers.find(id);
        if (found == queue->transfers.end()) {
            continue;
        }
        // Taken out of the map before the call, so a completion that cancels or destroys its own
        // WebRequest cannot free the function being run.
        const std::unique_ptr<Transfer> transfer = std::move(found->second);
        queue->transfers.erase(found);
        if (transfer->done) {
            transfer->done(std::move(*transfer->result));
        }
    }
}

std::size_t WebClient::PendingCount() const {
    return m_queue->transfers.size();
}

}  // namespace engine
