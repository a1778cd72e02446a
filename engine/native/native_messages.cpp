/*
 * Carries messages from native threads into the scene through a queue guarded by a mutex. Send
 * appends to it; the frame stage calls DeliverPending, which takes the whole queue and hands each
 * message to the installed deliverer, or to DeliverToScene when there is none. The lock covers the
 * queue and the deliverer, not the delivery itself.
 */
#include "engine/native/native_messages.h"

#include <any>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct MessageState {
    std::mutex mutex;
    std::deque<NativeMessage> queue;
    NativeMessages::Deliverer deliverer;
};

// Built on first use, so a Send during static initialization already finds it ready.
MessageState& State() {
    static MessageState state;
    return state;
}

void Deliver(const NativeMessages::Deliverer& deliverer, const NativeMessage& message) {
    try {
        if (deliverer) {
            deliverer(message);
        } else {
            NativeMessages::DeliverToScene(message);
        }
    } catch (const std::exception& error) {
        Log::Exception("Native message " + message.methodName + " for " + message.objectName +
                           " failed: " + error.what(),
                       Log::CaptureStackTrace());
    }
}

}  // namespace

void NativeMessages::Send(std::string objectName, std::string methodName, std::string text) {
    MessageState& state = State();
    const std::lock_guard lock(state.mutex);
    state.queue.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

std::size_t NativeMessages::DeliverPending() {
    MessageState& state = State();
    std::deque<NativeMessage> batch;
    Deliverer deliverer;
    {
        // The lock ends with this block, so a message handler may call Send or SetDeliverer
        // without deadlocking. Since the deliverer is copied, replacing it during delivery takes
        // effect with the next batch.
        const std::lock_guard lock(state.mutex);
        batch.swap(state.queue);
        deliverer = state.deliverer;
    }
    for (const NativeMessage& message : batch) {
        Deliver(deliverer, message);
    }
    return batch.size();
}

int NativeMessages::InstallFrameStage(Engine& engine) {
    return engine.AddFrameStage(FrameStage::AfterLateUpdate, kNativeMessageStageOrder,
                                "native messages", [] { DeliverPending(); });
}

void NativeMessages::DeliverToScene(const NativeMessage& message) {
    // Without a current engine there is no lookup, and the message is dropped like one for a
    // missing object.
    GameObject* target = Engine::HasCurrent() ? GameObject::Find(message.objectName) : nullptr;
    if (target == nullptr) {
        Log::Error("Native message " + message.methodName + " dropped: no object " +
                   message.objectName);
        return;
    }
    // The argument is a std::any holding a std::string, so a receiver has to cast it to exactly
    // that type.
    target->SendMessage(message.methodName, std::any(message.text));
}

void NativeMessages::SetDeliverer(Deliverer deliverer) {
    MessageState& state = State();
    const std::lock_guard lock(state.mutex);
    state.deliverer = std::move(deliverer);
}

std::size_t NativeMessages::PendingCount() {
    MessageState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.queue.size();
}

}  // namespace engine
