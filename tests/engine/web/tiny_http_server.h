#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-thread HTTP server on an ephemeral port of 127.0.0.1 for the web tests. Paths:
// "/ok" answers 200 with "reply:" and the posted body, "/fail" answers 500, "/slow" never
// answers, a path given a reply answers 200 with it. It stops, closing every connection, when
// destroyed.
class TinyHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string head;  // the request line and headers as sent
        std::string body;
    };

    TinyHttpServer();
    ~TinyHttpServer();
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    std::string Url(const std::string& path) const;
    // From now on `path` answers 200 with `body`.
    void SetReply(const std::string& path, const std::string& body);
    std::vector<Request> Requests() const;

    // A port on which nothing listens.
    static uint16_t ClosedPort();

private:
    void Run();
    void Serve(int connection);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::vector<int> m_held;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::map<std::string, std::string> m_replies;
    std::thread m_thread;
};
