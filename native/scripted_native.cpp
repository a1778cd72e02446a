/*
 * Registers a native class whose calls are all noted before they are answered. Recorder overrides
 * Invoke to store each call and then hands it to the base class, which runs the method defined by
 * the test. The outer class reads or clears that list under the recorder's mutex, so calls may
 * arrive from other threads.
 */
#include "native/scripted_native.h"

#include "engine/native/native_messages.h"

namespace native {

// recorder_ is declared before registration_ and so exists when it is registered; on destruction
// the registration goes first.
ScriptedNative::ScriptedNative(std::string className)
    : recorder_(std::make_shared<Recorder>(std::move(className))), registration_(recorder_) {}

ScriptedNative::~ScriptedNative() = default;

engine::NativeValue ScriptedNative::Recorder::Invoke(std::string_view method,
                                                     std::span<const engine::NativeValue> arguments,
                                                     engine::NativeType result) const {
    {
        // The lock covers only the recording. A defined method may therefore call Calls or
        // ClearCalls itself without a deadlock.
        const std::lock_guard lock(mutex);
        calls.push_back({std::string(method), {arguments.begin(), arguments.end()}});
    }
    return NativeClass::Invoke(method, arguments, result);
}

std::vector<RecordedCall> ScriptedNative::Calls() const {
    const std::lock_guard lock(recorder_->mutex);
    return recorder_->calls;
}

std::vector<RecordedCall> ScriptedNative::CallsOf(std::string_view method) const {
    std::vector<RecordedCall> matching;
    // Calls returns a copy, so its entries can be moved out without touching the record, and no
    // lock is held while filtering.
    for (RecordedCall& call : Calls()) {
        if (call.method == method) {
            matching.push_back(std::move(call));
        }
    }
    return matching;
}

void ScriptedNative::ClearCalls() {
    const std::lock_guard lock(recorder_->mutex);
    recorder_->calls.clear();
}

void ScriptedNative::SendMessage(std::string objectName, std::string methodName, std::string text) {
    engine::NativeMessages::Send(std::move(objectName), std::move(methodName), std::move(text));
}

}  // namespace native
