#include "engine/web/web_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/engine/web/tiny_http_server.h"
#include "tests/framework/log_capture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class WebClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            unsetenv(name);
        }
    }

    // Polls as a frame loop would until `done` holds or a few seconds pass.
    template <typename Condition>
    bool PollUntil(Condition done, std::chrono::milliseconds limit = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            client.Poll();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Sends through `send` and polls until its completion has been called.
    template <typename Send>
    WebResult Run(Send send) {
        std::optional<WebResult> result;
        WebRequest request = send([&result](WebResult ended) { result = std::move(ended); });
        EXPECT_FALSE(result.has_value()) << "completed inside the send";
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(request.IsPending());
        return result.value_or(WebResult{});
    }

    WebClient client;
    TinyHttpServer server;
    LogCapture log;
};

TEST_F(WebClientTest, PostSendsBodyAndHeadersAndDeliversTheReply) {
    const std::string json = R"({"uid":"device-1","id":3})";
    const WebResult result = Run([&](WebClient::Completion done) {
        return client.PostJson(server.Url("/ok"), json, std::move(done));
    });
    EXPECT_TRUE(result.Succeeded()) << result.error;
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.body, "reply:" + json);

    const WebResult custom = Run([&](WebClient::Completion done) {
        return client.Post(server.Url("/ok"), "raw", {{"X-Token", "abc"}, {"X-Empty", ""}},
                           std::move(done));
    });
    EXPECT_EQ(custom.body, "reply:raw");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, json);
    EXPECT_NE(requests[0].head.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(requests[1].head.find("X-Token: abc\r\n"), std::string::npos);
    EXPECT_NE(requests[1].head.find("X-Empty:"), std::string::npos);
    EXPECT_EQ(requests[1].head.find("Expect:"), std::string::npos);
}

TEST_F(WebClientTest, ErrorStatusGivesTheStatusLineAndKeepsTheBody) {
    const WebResult result = Run([&](WebClient::Completion done) {
        return client.PostJson(server.Url("/fail"), R"({"token":"secret-token"})", std::move(done));
    });
    EXPECT_EQ(result.statusCode, 500);
    EXPECT_EQ(result.error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(result.body, R"({"err":"boom"})");
}

TEST_F(WebClientTest, SilentServerTimesOut) {
    const WebResult result = Run([&](WebClient::Completion done) {
        return client.PostJson(server.Url("/slow"), R"({"token":"secret-token"})", std::move(done),
                               300ms);
    });
    EXPECT_FALSE(result.Succeeded());
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    EXPECT_EQ(result.statusCode, 0);
    for (const auto& entry : log.entries) {
        EXPECT_EQ(entry.message.find("secret-token"), std::string::npos) << entry.message;
    }
}

TEST_F(WebClientTest, RefusedConnectionFails) {
    const std::string url =
        "http://127.0.0.1:" + std::to_string(TinyHttpServer::ClosedPort()) + "/ok";
    const WebResult result = Run(
        [&](WebClient::Completion done) { return client.PostJson(url, "{}", std::move(done)); });
    EXPECT_FALSE(result.Succeeded());
    EXPECT_NE(result.error.find("connect"), std::string::npos) << result.error;
    EXPECT_EQ(result.statusCode, 0);
}

TEST_F(WebClientTest, OnlyWebAndLocalFileAddressesAreAccepted) {
    const struct {
        const char* url;
        bool post;
        const char* error;
    } cases[] = {
        {"ftp://127.0.0.1/file", true, "Unsupported URL scheme \"ftp\""},
        {"gopher://127.0.0.1/", false, "Unsupported URL scheme \"gopher\""},
        {"javascript:alert(1)", false, "Malformed URL"},
        {"127.0.0.1/no-scheme", true, "Malformed URL"},
        {"", false, "Malformed URL"},
        {"file:///etc/hostname", true, "Unsupported URL scheme \"file\""},
    };
    for (const auto& bad : cases) {
        const WebResult result = Run([&](WebClient::Completion done) {
            return bad.post ? client.PostJson(bad.url, "{}", std::move(done))
                            : client.Get(bad.url, std::move(done));
        });
        EXPECT_EQ(result.error, bad.error) << bad.url;
    }
    const WebResult header = Run([&](WebClient::Completion done) {
        return client.Post(server.Url("/ok"), "{}", {{"X-A", "1\r\nX-Injected: 2"}},
                           std::move(done));
    });
    EXPECT_EQ(header.error, "Malformed request header");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebClientTest, LocalFileIsReadByItsAddress) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("web-read-" + std::to_string(getpid()) + " name.bin");
    const std::string bytes("icon\0\x89PNG\r\n", 11);
    std::ofstream(file, std::ios::binary) << bytes;

    const WebResult result = Run([&](WebClient::Completion done) {
        return client.Get("file://" + file.string(), std::move(done), 10s);
    });
    std::filesystem::remove(file);
    EXPECT_TRUE(result.Succeeded()) << result.error;
    EXPECT_EQ(result.body, bytes);

    const WebResult missing = Run([&](WebClient::Completion done) {
        return client.Get("file://" + file.string(), std::move(done));
    });
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_TRUE(missing.body.empty());
}

TEST_F(WebClientTest, ConcurrentRequestsEachReachTheirOwnCompletion) {
    std::vector<std::string> bodies(3);
    std::vector<WebRequest> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(client.Post(
            server.Url("/ok"), "n" + std::to_string(i), {},
            [&bodies, i](WebResult result) { bodies[static_cast<std::size_t>(i)] = result.body; }));
    }
    EXPECT_EQ(client.PendingCount(), 3u);
    EXPECT_TRUE(PollUntil([&] { return client.PendingCount() == 0; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"reply:n0", "reply:n1", "reply:n2"}));
}

TEST_F(WebClientTest, CancelledRequestNeverCompletes) {
    int completions = 0;
    const auto count = [&completions](WebResult) { ++completions; };
    WebRequest cancelled = client.PostJson(server.Url("/slow"), "{}", count, 200ms);
    std::optional<WebRequest> owned = client.PostJson(server.Url("/slow"), "{}", count, 200ms);
    client.Poll();
    cancelled.Cancel();
    owned.reset();
    EXPECT_FALSE(cancelled.IsPending());
    EXPECT_EQ(client.PendingCount(), 0u);

    // Both end in the same poll (a bad address fails at once); the first one's completion
    // cancels the second before it is delivered.
    WebRequest second;
    WebRequest first = client.Get("ftp://127.0.0.1/", [&](WebResult) {
        ++completions;
        second.Cancel();
    });
    second = client.Get("ftp://127.0.0.1/", count);
    std::this_thread::sleep_for(300ms);
    client.Poll();
    client.Poll();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(WebClientTest, ClientMayGoFirst) {
    std::optional<WebClient> shortLived(std::in_place);
    WebRequest request = shortLived->PostJson(server.Url("/slow"), "{}", [](WebResult) {
        ADD_FAILURE() << "completed after its client was destroyed";
    });
    shortLived->Poll();
    shortLived.reset();
    EXPECT_FALSE(request.IsPending());
    request.Cancel();
}

}  // namespace
}  // namespace engine
