#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/native/native_registry.h"

namespace native {

// One call a native class received.
struct RecordedCall {
    std::string method;
    std::vector<engine::NativeValue> arguments;
};

// A native class for tests, registered under its name for its own lifetime (replacing any class
// of that name, which stays unregistered afterwards): it records every call with its arguments,
// also calls of methods it does not define (which then fail as on a phone), and answers what the
// test defines.
class ScriptedNative {
public:
    explicit ScriptedNative(std::string className);
    ~ScriptedNative();
    ScriptedNative(const ScriptedNative&) = delete;
    ScriptedNative& operator=(const ScriptedNative&) = delete;

    // Defines a method as engine::NativeClass::Define does.
    template <typename F>
    void Define(std::string method, F function) {
        recorder_->Define(std::move(method), std::move(function));
    }

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsOf(std::string_view method) const;
    void ClearCalls();

    // Sends a message from the native side, as the plugin would.
    static void SendMessage(std::string objectName, std::string methodName, std::string text);

private:
    class Recorder : public engine::NativeClass {
    public:
        using NativeClass::NativeClass;
        engine::NativeValue Invoke(std::string_view method,
                                   std::span<const engine::NativeValue> arguments,
                                   engine::NativeType result) const override;

        mutable std::mutex mutex;
        mutable std::vector<RecordedCall> calls;
    };

    std::shared_ptr<Recorder> recorder_;
    engine::NativeClassRegistration registration_;
};

}  // namespace native
