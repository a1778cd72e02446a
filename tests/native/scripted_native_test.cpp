/*
 * Tests ScriptedNative: once made, it answers for a class name through the ordinary
 * NativeClassHandle, keeps a record of the calls it receives, gives the name up when destroyed and
 * can send messages as the native side does.
 */
#include "native/scripted_native.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/native/native_messages.h"

namespace native {
namespace {

TEST(ScriptedNativeTest, RecordsEveryCallWithItsArgumentsAndAnswersWhatIsDefined) {
    ScriptedNative scripted("com.example.Scripted");
    // The lambda's parameters say how the arguments arrive, with the text able to be null: 1 and
    // "abc" give 1 + 3 = 4, a null text gives -1.
    scripted.Define("answer", [](std::int32_t a, const engine::NativeText& b) {
        return b ? a + static_cast<std::int32_t>(b->size()) : -1;
    });
    const engine::NativeClassHandle handle("com.example.Scripted");
    EXPECT_EQ(handle.CallStatic<std::int32_t>("answer", 1, "abc"), 4);
    EXPECT_EQ(handle.CallStatic<std::int32_t>("answer", 2, nullptr), -1);
    EXPECT_THROW(handle.CallStatic("undefined", true), engine::NativeError);

    const auto calls = scripted.Calls();
    // The undefined call threw but is recorded all the same, hence three.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "answer");
    EXPECT_EQ(calls[0].arguments,
              (std::vector<engine::NativeValue>{std::int32_t{1}, engine::NativeText("abc")}));
    EXPECT_EQ(calls[1].arguments[1], engine::NativeValue(engine::NativeText()));
    EXPECT_EQ(calls[2].method, "undefined");
    EXPECT_EQ(scripted.CallsOf("answer").size(), 2u);
    scripted.ClearCalls();
    EXPECT_TRUE(scripted.Calls().empty());
}

TEST(ScriptedNativeTest, UnregistersWhenGone) {
    { ScriptedNative scripted("com.example.Brief"); }
    EXPECT_THROW(engine::NativeClassHandle("com.example.Brief"), engine::NativeError);
}

TEST(ScriptedNativeTest, SendsMessagesAsTheNativeSide) {
    std::vector<engine::NativeMessage> delivered;
    engine::NativeMessages::SetDeliverer(
        [&](const engine::NativeMessage& message) { delivered.push_back(message); });
    ScriptedNative::SendMessage("NexoMessenger", "onFBLogin", "token");
    engine::NativeMessages::DeliverPending();
    // Removed before the ASSERT below, which may return early, because the lambda refers to the
    // local delivered.
    engine::NativeMessages::SetDeliverer(nullptr);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].methodName, "onFBLogin");
    EXPECT_EQ(delivered[0].text, "token");
}

}  // namespace
}  // namespace native
