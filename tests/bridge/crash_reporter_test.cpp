/*
 * Checks CrashReporter first by its two static helpers, which cut a trace into a payload and match
 * prefixes, then as a live component. The fixture scripts the native classes the reporter talks to
 * and adds one reporter per test. A test writes log entries, steps the engine's time and looks at
 * two results: the onEvent calls recorded by the script, and whether the application was asked to
 * quit. The scripted answers are looked up when they are asked for, so a test sets its switches
 * before the entry it logs.
 */
#include "bridge/crash_reporter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bridge/platform.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "engine/native/native_messages.h"
#include "native/scripted_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;

// The last argument is the number of lines kept; zero or less keeps the whole trace. The cut falls
// on the newline itself, so with two lines kept the \r before it stays at the end. An empty
// message leaves out the msg key.
TEST(CrashReportPayloadTest, KeepsTheMessageAndCutsTheTraceToItsLines) {
    const std::string nine = "a\nb\nc\nd\ne\nf\ng\nh\ni";
    const std::string twelve = nine + "\nj\nk\nl";
    const struct {
        const char* message;
        std::string trace;
        int lines;
        const char* payload;
    } cases[] = {
        {"boom", nine, 9, R"({"msg":"boom","trace":"a\nb\nc\nd\ne\nf\ng\nh\ni"})"},
        {"boom", twelve, 9, R"({"msg":"boom","trace":"a\nb\nc\nd\ne\nf\ng\nh\ni"})"},
        {"", twelve, 0, R"({"trace":"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl"})"},
        {"", "x\r\ny\r\nz", 2, R"({"trace":"x\r\ny\r"})"},
        {"q\"uote", "t", -3, R"({"msg":"q\"uote","trace":"t"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CrashReporter::MakePayload(c.message, c.trace, c.lines), c.payload) << c.trace;
    }
}

// The setting is split at commas without trimming, so "A, B" holds " B" and misses "B.frame()".
// Empty pieces are skipped; they would otherwise match every trace.
TEST(CrashReportPrefixTest, MatchesANonEmptyPieceAtTheStartOfTheTrace) {
    const struct {
        const char* config;
        const char* trace;
        bool matches;
    } cases[] = {
        {"nlohmann", "nlohmann::json::exception: x\nframe", true},
        {"A,B", "B.frame()", true},
        {"A, B", "B.frame()", false},
        {",,,", "anything", false},
        {"", "anything", false},
        {"frame", "a frame", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CrashReporter::StartsWith(c.config, c.trace), c.matches) << c.config;
    }
}

class CrashReporterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetEchoLevel(engine::LogType::Exception);
        torJni_.Define("isTestOn", [this](const NativeText& key) {
            return key == "DebuggerLog" && debuggerLog_;
        });
        sta_.Define("onEvent", [](std::int32_t, std::int32_t, const NativeText&) {});
        config_.Define("getGameFunctionSettingBool", [this](const std::string& key, bool fallback) {
            return key == "CrashReportOn" ? reportOn_ : fallback;
        });
        config_.Define("getGameFunctionSettingFloat",
                       [](const std::string&, float fallback) { return fallback; });
        config_.Define("getGameFunctionSettingString",
                       [this](const std::string& key, const NativeText& fallback) {
                           const auto found = strings_.find(key);
                           return found == strings_.end() ? fallback : NativeText(found->second);
                       });
        // Made last, so that whatever it asks on being added finds its scripted answer.
        engine::GameObject::Create("Reporter")->AddComponent<CrashReporter>();
    }

    void TearDown() override {
        // The echo level is static and would stay raised for tests of other fixtures.
        engine::Log::SetEchoLevel(engine::LogType::Warning);
        EngineTest::TearDown();
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const auto& call : sta_.CallsOf("onEvent")) {
            EXPECT_EQ(call.arguments[0], engine::NativeValue(std::int32_t{1000}));
            EXPECT_EQ(call.arguments[1], engine::NativeValue(std::int32_t{-1}));
            // A null text still counts as a report, as an empty string.
            reports.push_back(std::get<NativeText>(call.arguments[2]).value_or(""));
        }
        return reports;
    }

    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
    native::ScriptedNative sta_{"com.quarn.velmogameshow.VelmoSta"};
    native::ScriptedNative config_{"com.quarn.velmogameshow.AppConfig"};
    bool debuggerLog_ = false;
    bool reportOn_ = true;
    std::map<std::string, std::string> strings_;
};

TEST_F(CrashReporterTest, ReportsOnceAndQuitsOnRealTimeEvenWhenTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    engine::Log::Exception("boom", "Game.Update()\nEngine.Frame()");
    EXPECT_EQ(Reports(), std::vector<std::string>{
                             R"x({"msg":"boom","trace":"Game.Update()\nEngine.Frame()"})x"});
    Step(0.25, 3);
    EXPECT_FALSE(engine::Application::quitRequested()) << "0.75 s of the 0.8 s delay";
    // This fourth step makes 1.0 s, past the delay, though the time scale is 0.
    Step(0.25, 1);
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Log::Exception("again", "Game.Update()");
    EXPECT_EQ(Reports().size(), 1u) << "no longer listening after the quit";
}

TEST_F(CrashReporterTest, ErrorLinesAndTracelessEntriesAreNotReported) {
    engine::Log::Error("just an error");
    // This entry has a trace but the wrong type, the next one the right type but no trace: a
    // report needs both.
    engine::Log::Write({"error with trace", "Game.Update()", engine::LogType::Error});
    engine::Log::Write({"exception without trace", "", engine::LogType::Exception});
    Step(1.0, 2);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(CrashReporterTest, IgnoredTracesNeitherReportNorQuitAndDiscardedOnesOnlyQuit) {
    // The second piece, "Net.", is what the later trace starts with. The JSON trace matches no
    // piece here and is held back by the reporter's own default.
    strings_["CrashDiscards"] = "Ads.,Net.";
    engine::Log::Exception("json", "nlohmann::json::exception: bad\nframe");
    Step(1.0, 2);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(engine::Application::quitRequested()) << "the JSON reader is ignored by default";
    // The same reporter still listens: an ignored entry does not end its work, as a quit does.
    engine::Log::Exception("net", "Net.Request()\nframe");
    EXPECT_TRUE(Reports().empty());
    Step(1.0, 1);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(CrashReporterTest, SwitchedOffItStillDumpsTheStackForTheDebuggerLogSwitch) {
    reportOn_ = false;
    debuggerLog_ = true;
    engine::Log::Exception("boom", "Game.Update()");
    Step(1.0, 2);
    // The dump's lines are written from inside the log hook, where the log raises nothing.
    EXPECT_EQ(torJni_.CallsOf("isTestOn").size(), 1u);
    EXPECT_EQ(config_.Calls().size(), 1u) << "only the switch is read";
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(engine::Application::quitRequested());
}

// Counts the handler calls of both events together, so zero shows that neither was raised.
struct MessageJournal {
    int raised = 0;
    void Alert(const NativeText&, const NativeText&) { ++raised; }
    void Subscriptions(const std::optional<std::vector<VelPurchase>>&) { ++raised; }
};

TEST_F(CrashReporterTest, MalformedNativeMessagesAreLoggedAndDroppedWithoutAQuit) {
    ASSERT_NE(Platform::NexoMessenger(), nullptr);
    MessageJournal journal;
    ZoNexoMessenger::eventSystemAlert.Add(&journal, &MessageJournal::Alert);
    ZoNexoMessenger::eventIabSubscriptions.Add(&journal, &MessageJournal::Subscriptions);
    int exceptions = 0;
    const int counter = engine::Log::Subscribe([&exceptions](const engine::LogEntry& entry) {
        exceptions += entry.type == engine::LogType::Exception ? 1 : 0;
    });
    // Five texts cut off in mid-object, then one whole text of the wrong shape, make six messages
    // for four expected exceptions, so the count is not one per message.
    for (const char* message : {"systemAlertDidDismiss", "onDataDidChange", "onSubscriptions",
                                "productPurchaseSucceeded", "onShowPreAtt"}) {
        engine::NativeMessages::Send("NexoMessenger", message, "{\"tag\":");
    }
    engine::NativeMessages::Send("NexoMessenger", "onSubscriptions", R"({"not":"a list"})");
    // Delivery has to come before the unsubscribing below, while the counter and the handlers can
    // still see it.
    engine::NativeMessages::DeliverPending();
    engine::Log::Unsubscribe(counter);
    // The events are static and the journal is a local, so it must be removed before the test
    // returns.
    ZoNexoMessenger::eventSystemAlert.Remove(&journal, &MessageJournal::Alert);
    ZoNexoMessenger::eventIabSubscriptions.Remove(&journal, &MessageJournal::Subscriptions);
    EXPECT_EQ(exceptions, 4) << "each failure of the JSON reader is logged";
    EXPECT_EQ(journal.raised, 0);
    Step(1.0, 2);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(engine::Application::quitRequested());
}

// The counterpart of the test before: here the text is well formed and the fault is in the
// handler, so it is treated as a crash, with one report and a quit.
TEST_F(CrashReporterTest, AJsonFaultInsideAMessageHandlerIsReported) {
    ASSERT_NE(Platform::NexoMessenger(), nullptr);
    struct Faulty {
        void Alert(const NativeText&, const NativeText&) {
            (void)engine::Json::object().at("missing");
        }
    } faulty;
    ZoNexoMessenger::eventSystemAlert.Add(&faulty, &Faulty::Alert);
    engine::NativeMessages::Send("NexoMessenger", "systemAlertDidDismiss", R"({"tag":"t"})");
    engine::NativeMessages::DeliverPending();
    ZoNexoMessenger::eventSystemAlert.Remove(&faulty, &Faulty::Alert);
    EXPECT_EQ(Reports().size(), 1u);
    Step(1.0, 2);
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
