/*
 * Checks the queue that carries messages from native code to scene objects. Send may be called
 * from any thread and merely stores the message; DeliverPending later passes the stored ones to
 * the current deliverer and returns how many it took. The fixture installs a deliverer that
 * collects messages and subscribes to the log, so tests can inspect both what arrived and what was
 * reported. The last test uses an engine's frame stage in place of that deliverer.
 */
#include "engine/native/native_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class NativeMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogType::Exception);
        // This callback and the deliverer below capture the fixture, so TearDown has to remove
        // both before it is destroyed.
        logHandle_ = Log::Subscribe([this](const LogEntry& entry) { log_.push_back(entry); });
        NativeMessages::SetDeliverer(
            [this](const NativeMessage& message) { delivered_.push_back(message); });
    }
    void TearDown() override {
        // The deliverer goes first, so messages a test left behind are dropped from the static
        // queue and not passed to this fixture, and the next test starts with an empty queue.
        NativeMessages::SetDeliverer(nullptr);
        NativeMessages::DeliverPending();
        Log::Unsubscribe(logHandle_);
        Log::SetEchoLevel(LogType::Warning);
    }

    std::vector<NativeMessage> delivered_;
    std::vector<LogEntry> log_;
    int logHandle_ = 0;
};

TEST_F(NativeMessagesTest, QueuedUntilThePumpThenDeliveredInOrder) {
    NativeMessages::Send("NexoMessenger", "onFBLogin", "token");
    NativeMessages::Send("NexoMessenger", "videoDismiss", "");
    EXPECT_TRUE(delivered_.empty());
    EXPECT_EQ(NativeMessages::PendingCount(), 2u);

    EXPECT_EQ(NativeMessages::DeliverPending(), 2u);
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[0].objectName, "NexoMessenger");
    EXPECT_EQ(delivered_[0].methodName, "onFBLogin");
    EXPECT_EQ(delivered_[0].text, "token");
    EXPECT_EQ(delivered_[1].methodName, "videoDismiss");
    EXPECT_EQ(delivered_[1].text, "");
    EXPECT_EQ(NativeMessages::PendingCount(), 0u);
}

TEST_F(NativeMessagesTest, MessageSentDuringDeliveryWaitsForTheNextFrame) {
    // A delivery takes just the messages that were queued when it began. If it also took new ones,
    // a handler that answers each message with another would keep the frame from ever ending.
    NativeMessages::SetDeliverer([this](const NativeMessage& message) {
        delivered_.push_back(message);
        if (message.methodName == "first") {
            NativeMessages::Send("A", "second", "");
        }
    });
    NativeMessages::Send("A", "first", "");
    EXPECT_EQ(NativeMessages::DeliverPending(), 1u);
    EXPECT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(NativeMessages::DeliverPending(), 1u);
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1].methodName, "second");
}

// An exception is caught for each message separately: the bad one ends up in the log with its
// text, and the loop goes on to the good one.
TEST_F(NativeMessagesTest, FailingDeliveryIsLoggedAndTheRestStillArrive) {
    NativeMessages::SetDeliverer([this](const NativeMessage& message) {
        if (message.text == "bad") {
            throw std::runtime_error("parse error");
        }
        delivered_.push_back(message);
    });
    NativeMessages::Send("A", "m", "bad");
    NativeMessages::Send("A", "m", "good");
    NativeMessages::DeliverPending();
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(delivered_[0].text, "good");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].type, LogType::Exception);
    EXPECT_NE(log_[0].message.find("parse error"), std::string::npos);
}

TEST_F(NativeMessagesTest, WithoutAnEngineMessagesAreDroppedWithAnError) {
    NativeMessages::SetDeliverer(nullptr);
    NativeMessages::Send("A", "m", "x");
    // A dropped message still counts as taken, so it does not stay queued until a deliverer
    // appears.
    EXPECT_EQ(NativeMessages::DeliverPending(), 1u);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].type, LogType::Error);
}

// Each message carries its sender in the method name and a running number in the text. Once the
// threads are joined, 4 times 200 messages must be there.
TEST_F(NativeMessagesTest, SendsFromOtherThreadsAllArrive) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                NativeMessages::Send("A", std::to_string(t), std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    NativeMessages::DeliverPending();
    ASSERT_EQ(delivered_.size(), static_cast<std::size_t>(kThreads * kEach));
    // Holds the number expected next from each sender. Messages of different threads may
    // interleave freely, but those of one thread must keep their order.
    std::vector<int> next(kThreads, 0);
    for (const auto& message : delivered_) {
        const int t = std::stoi(message.methodName);
        EXPECT_EQ(std::stoi(message.text), next[t]++) << "order within one sender";
    }
}

class Listener : public Component {
public:
    // Shared by every Listener and kept between tests, so a test clears it before use.
    static inline std::vector<std::string> heard;
    void OnNative(const std::string& text) { heard.push_back(name() + ":" + text); }
    static void Describe(TypeBuilder& type) {
        // The base description comes first; the method is then registered under the name that
        // messages use to reach it.
        Component::Describe(type);
        type.Method("OnNative", &Listener::OnNative);
    }
};

TEST_F(NativeMessagesTest, FrameStageDeliversToTheNamedSceneObjectBetweenFrames) {
    // The fixture's deliverer is removed so that the messages go to the scene through the engine
    // installed below.
    NativeMessages::SetDeliverer(nullptr);
    Listener::heard.clear();
    Engine engine;
    NativeMessages::InstallFrameStage(engine);
    GameObject::Create("Receiver")->AddComponent<Listener>();
    GameObject::Create("Other")->AddComponent<Listener>();

    NativeMessages::Send("Receiver", "OnNative", "one");
    // An unknown object name costs one error in the log that mentions the name, and the message
    // after it is still delivered. The object "Other" has the same method but hears nothing, since
    // the name selects the receiver.
    NativeMessages::Send("Missing", "OnNative", "lost");
    NativeMessages::Send("Receiver", "OnNative", "");
    EXPECT_TRUE(Listener::heard.empty());
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Listener::heard, (std::vector<std::string>{"Receiver:one", "Receiver:"}));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].type, LogType::Error);
    EXPECT_NE(log_[0].message.find("Missing"), std::string::npos);
}

}  // namespace
}  // namespace engine
