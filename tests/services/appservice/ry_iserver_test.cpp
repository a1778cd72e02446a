/*
 * Checks the game server client, the network object that carries its requests, and a small timer.
 * A request posts JSON to a path below the base address, and its answer comes later on the event
 * belonging to that request, as a result or an error together with the posted data. ReplyJournal
 * turns such answers into text lines, and WaitForReply runs frames until one is there. The base
 * address is static, so the fixture resets it around each test.
 */
#include "services/appservice/ry_iserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "native/scripted_native.h"
#include "services/appservice/ry_timer.h"
#include "tests/engine/web/tiny_http_server.h"
#include "tests/framework/engine_fixture.h"

namespace {

using Json = JsonHelper::Json;

// Writes an answer as "result | error | posted", with "(null)" for a missing result or error, so
// that one string comparison covers all three.
struct ReplyJournal {
    std::vector<std::string> lines;
    void On(const Json* result, const engine::NativeText& error, const Json& posted) {
        lines.push_back((result != nullptr ? engine::json::Write(*result) : "(null)") + " | " +
                        error.value_or("(null)") + " | " + engine::json::Write(posted));
    }
};

class RyIServerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scripted device id is what requests send as their uid.
        torJni_.Define("getDeviceId", [] { return std::string("dev-1"); });
        ASSERT_TRUE(RyIServer::SetBaseAddress(""));
        server_ = engine::GameObject::Create("Global")->AddComponent<RyIServer>();
    }
    void TearDown() override {
        RyIServer::SetBaseAddress("");
        EngineTest::TearDown();
    }

    // Runs frames until the journal has a line or five seconds of real time passed.
    void WaitForReply() {
        for (int i = 0; i < 500 && journal_.lines.empty(); ++i) {
            Step(0.01, 1);
            if (journal_.lines.empty()) {
                usleep(10000);
            }
        }
    }

    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
    RyIServer* server_ = nullptr;
    ReplyJournal journal_;
};

TEST_F(RyIServerTest, RepliesAreSortedIntoResultOrError) {
    RyIServer::OnServerResponse event;
    event.Add(&journal_, &ReplyJournal::On);
    const Json posted = {{"uid", "dev-1"}};
    // Transport errors and HTTP errors pass on their own text. An empty body with status 200 gives
    // neither result nor error, so listeners must expect both to be missing. A text in "err" turns
    // the reply into an error, but a number there, as in {"err":5}, leaves it a normal result.
    const struct {
        engine::WebResult result;
        const char* line;
    } cases[] = {
        {{0, "", "Couldn't connect to server"},
         R"((null) | Couldn't connect to server | {"uid":"dev-1"})"},
        {{500, "", "HTTP/1.1 500 Internal Server Error"},
         R"((null) | HTTP/1.1 500 Internal Server Error | {"uid":"dev-1"})"},
        {{200, "", ""}, R"((null) | (null) | {"uid":"dev-1"})"},
        {{200, "reply:hello", ""}, R"((null) | JsonException | {"uid":"dev-1"})"},
        {{200, R"({"err":"bad uid"})", ""}, R"((null) | bad uid | {"uid":"dev-1"})"},
        {{200, R"({"err":5,"status":1})", ""},
         R"({"err":5,"status":1} | (null) | {"uid":"dev-1"})"},
        {{200, R"([1,2])", ""}, R"([1,2] | (null) | {"uid":"dev-1"})"},
    };
    for (const auto& c : cases) {
        journal_.lines.clear();
        RyIServer::OnResponse(c.result, posted, event);
        EXPECT_EQ(journal_.lines, std::vector<std::string>{c.line}) << c.result.body;
    }
}

TEST_F(RyIServerTest, AServerAddressMustBeHttpsOrTheLoopbackHost) {
    // Plain http is refused for other hosts, and the loopback host does not help a scheme such as
    // ftp.
    EXPECT_FALSE(RyIServer::SetBaseAddress("http://game.example"));
    EXPECT_FALSE(RyIServer::SetBaseAddress("ftp://127.0.0.1"));
    EXPECT_EQ(RyIServer::baseAddress(), "");
    EXPECT_TRUE(RyIServer::SetBaseAddress("https://game.example"));
    EXPECT_TRUE(RyIServer::SetBaseAddress("http://127.0.0.1:8080"));
    EXPECT_EQ(RyIServer::baseAddress(), "http://127.0.0.1:8080");
}

TEST_F(RyIServerTest, WithoutABaseAddressARequestEndsWithAnErrorOnItsEvent) {
    server_->eventRewardData.Add(&journal_, &ReplyJournal::On);
    server_->QueryRewards();
    // Listeners are not called before the request method returns, even when the failure is known
    // at once.
    EXPECT_TRUE(journal_.lines.empty()) << "never answered inside the call";
    Step(0.1, 1);
    EXPECT_EQ(journal_.lines,
              std::vector<std::string>{std::string("(null) | ") + RyIServer::kNoAddressError +
                                       R"( | {"uid":"dev-1"})"});
    server_->eventRewardData.Remove(&journal_, &ReplyJournal::On);
}

TEST_F(RyIServerTest, PostsTheUidToThePathOfEachRequestAndAnswersOnItsOwnEvent) {
    TinyHttpServer http;
    ASSERT_TRUE(RyIServer::SetBaseAddress(http.Url("")));
    server_->eventGetRewards.Add(&journal_, &ReplyJournal::On);
    server_->GetRewards(7);
    WaitForReply();
    ASSERT_EQ(journal_.lines.size(), 1u);
    EXPECT_EQ(journal_.lines[0], R"((null) | HTTP/1.1 404 Not Found | {"uid":"dev-1","id":7})");
    server_->eventGetRewards.Remove(&journal_, &ReplyJournal::On);

    // Without this, WaitForReply would return immediately because of the line from the first
    // request.
    journal_.lines.clear();
    server_->eventSetName.Add(&journal_, &ReplyJournal::On);
    server_->SetName(nullptr);
    WaitForReply();
    EXPECT_EQ(journal_.lines.size(), 1u);
    server_->eventSetName.Remove(&journal_, &ReplyJournal::On);

    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/user/get_reward");
    EXPECT_EQ(requests[0].body, R"({"uid":"dev-1","id":7})");
    EXPECT_NE(requests[0].head.find("application/json"), std::string::npos);
    EXPECT_EQ(requests[1].path, "/user/set_name");
    EXPECT_EQ(requests[1].body, R"({"uid":"dev-1"})") << "a null object posts only the uid";
}

TEST_F(RyIServerTest, AnUnreachableServerIsAnErrorNeverAThrow) {
    ASSERT_TRUE(RyIServer::SetBaseAddress("http://127.0.0.1:" +
                                          std::to_string(TinyHttpServer::ClosedPort())));
    // The handler is bound to the journal by address and is removed with the same pair at the end.
    server_->eventAuthFacebook.Add(&journal_, &ReplyJournal::On);
    server_->AuthFacebook("fb-9", "secret-token");
    WaitForReply();
    ASSERT_EQ(journal_.lines.size(), 1u);
    // The given Facebook id takes the place of the device id as uid. The wording of the connection
    // error is left open, so the test just asks for the posted data and for an answer that is not
    // empty on both sides.
    EXPECT_NE(journal_.lines[0].find(R"(| {"uid":"fb-9","token":"secret-token"})"),
              std::string::npos);
    EXPECT_EQ(journal_.lines[0].find("(null) | (null)"), std::string::npos) << journal_.lines[0];
    server_->eventAuthFacebook.Remove(&journal_, &ReplyJournal::On);
}

TEST_F(RyIServerTest, ARequestWhoseNetworkGoesAwayEndsWithAnError) {
    TinyHttpServer http;
    ASSERT_TRUE(RyIServer::SetBaseAddress(http.Url("")));
    server_->eventRewardData.Add(&journal_, &ReplyJournal::On);
    server_->QueryRewards();
    // One frame gets the request going, so that the network object exists and can be destroyed
    // under it.
    Step(0.01, 1);
    ASSERT_NE(RyNetwork::Current(), nullptr) << "the request is on its way";
    engine::Object::DestroyImmediate(RyNetwork::Current());
    WaitForReply();
    EXPECT_EQ(journal_.lines,
              std::vector<std::string>{std::string("(null) | ") + RyNetwork::kStoppedError +
                                       R"( | {"uid":"dev-1"})"});
    server_->eventRewardData.Remove(&journal_, &ReplyJournal::On);
}

TEST_F(RyIServerTest, ASimplePostCallsBackWithTheDownloadAndItsId) {
    TinyHttpServer http;
    // DoPost takes a full URL and ignores the base address. The body goes out as given, without
    // the JSON content type, and the id comes back unchanged so that a caller can match answers to
    // requests.
    auto* network = engine::GameObject::Find("Global")->AddComponent<RyNetwork>();
    std::vector<std::string> heard;
    network->DoPost(
        http.Url("/ping"), "a=1",
        [&heard](const engine::WebResult& result, const std::string& requestId) {
            heard.push_back(requestId + " " + result.error);
        },
        "req-1");
    for (int i = 0; i < 500 && heard.empty(); ++i) {
        Step(0.01, 1);
        if (heard.empty()) {
            usleep(10000);
        }
    }
    EXPECT_EQ(heard, std::vector<std::string>{"req-1 HTTP/1.1 404 Not Found"});
    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/ping");
    EXPECT_EQ(requests[0].body, "a=1");
    EXPECT_EQ(requests[0].head.find("application/json"), std::string::npos);
}

TEST(RyTimerTest, ARepeatingTimerFiresOncePerFrameAndCarriesTheRest) {
    RyTimer timer;
    timer.interval = 0.5f;
    timer.repeated = true;
    int fired = 0;
    timer.timeoutDelegate = [&fired](RyTimer&) { ++fired; };
    // 1.2 s cover the 0.5 s interval twice, yet one update fires once and keeps 1.2 - 0.5 = 0.7.
    timer.Update(1.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(timer.duration, 0.7f);
    // No time passes, but the remaining 0.7 still exceeds 0.5, so the timer fires again.
    timer.Update(0.0f);
    EXPECT_EQ(fired, 2);
    RyTimer once;
    once.interval = 0.1f;
    once.timeoutDelegate = [&fired](RyTimer&) { ++fired; };
    once.Update(0.2f);
    // A timer that does not repeat drops its delegate after firing, so this update adds nothing
    // and the count stays at 3.
    once.Update(0.2f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(once.timeoutDelegate);
}

}  // namespace
