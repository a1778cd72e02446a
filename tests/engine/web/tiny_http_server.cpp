#include "tests/engine/web/tiny_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kPollMs = 20;
constexpr auto kReadLimit = std::chrono::seconds(2);

int BoundSocket(uint16_t* port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test server: no socket");
    }
    *port = ntohs(address.sin_port);
    return socket;
}

std::size_t ContentLength(const std::string& head) {
    for (std::size_t at = head.find("\r\n"); at != std::string::npos;
         at = head.find("\r\n", at + 2)) {
        constexpr std::string_view name = "content-length:";
        if (strncasecmp(head.c_str() + at + 2, name.data(), name.size()) == 0) {
            return std::strtoul(head.c_str() + at + 2 + name.size(), nullptr, 10);
        }
    }
    return 0;
}

void SendAll(int connection, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t count =
            send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
}

std::string Reply(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

TinyHttpServer::TinyHttpServer() {
    m_listener = BoundSocket(&m_port);
    if (listen(m_listener, 16) != 0) {
        throw std::runtime_error("test server: cannot listen");
    }
    m_thread = std::thread([this] { Run(); });
}

TinyHttpServer::~TinyHttpServer() {
    m_stopping = true;
    m_thread.join();
    for (const int connection : m_held) {
        close(connection);
    }
    close(m_listener);
}

std::string TinyHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<TinyHttpServer::Request> TinyHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

uint16_t TinyHttpServer::ClosedPort() {
    uint16_t port = 0;
    close(BoundSocket(&port));
    return port;
}

void TinyHttpServer::Run() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, kPollMs) > 0) {
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection >= 0) {
                Serve(connection);
            }
        }
    }
}

void TinyHttpServer::SetReply(const std::string& path, const std::string& body) {
    std::lock_guard lock(m_mutex);
    m_replies[path] = body;
}

void TinyHttpServer::Serve(int connection) {
    std::string received;
    std::size_t headEnd = std::string::npos;
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    while (!m_stopping && std::chrono::steady_clock::now() < deadline) {
        headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos &&
            received.size() >= headEnd + 4 + ContentLength(received.substr(0, headEnd))) {
            break;
        }
        pollfd waiting{connection, POLLIN, 0};
        if (poll(&waiting, 1, kPollMs) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    if (headEnd == std::string::npos) {
        close(connection);
        return;
    }
    Request request;
    request.head = received.substr(0, headEnd);
    request.body = received.substr(headEnd + 4);
    const std::size_t methodEnd = request.head.find(' ');
    request.method = request.head.substr(0, methodEnd);
    request.path =
        request.head.substr(methodEnd + 1, request.head.find(' ', methodEnd + 1) - methodEnd - 1);
    std::optional<std::string> reply;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (const auto found = m_replies.find(request.path); found != m_replies.end()) {
            reply = found->second;
        }
    }
    if (reply) {
        SendAll(connection, Reply("200 OK", *reply));
        close(connection);
        return;
    }
    if (request.path == "/slow") {
        m_held.push_back(connection);
        return;
    }
    if (request.path == "/ok") {
        SendAll(connection, Reply("200 OK", "reply:" + request.body));
    } else if (request.path == "/fail") {
        SendAll(connection, Reply("500 Internal Server Error", R"({"err":"boom"})"));
    } else {
        SendAll(connection, Reply("404 Not Found", ""));
    }
    close(connection);
}
