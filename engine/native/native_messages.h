#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// A message from native code: one text for a named method of a named scene object.
struct NativeMessage {
    std::string objectName;
    std::string methodName;
    std::string text;
};

// Messages from native code, queued from any thread and delivered on the main thread between
// frames, in the order they were sent.
class NativeMessages {
public:
    // Hands one message to its scene object; installed by whoever owns the scene.
    using Deliverer = std::function<void(const NativeMessage&)>;

    // Queues a message; safe from any thread.
    static void Send(std::string objectName, std::string methodName, std::string text);

    // The host calls this once a frame on the main thread. Delivers the messages queued before
    // the call (one sent during delivery waits for the next frame). A message whose delivery
    // throws is logged as an exception and dropped; the rest are still delivered. Without a
    // deliverer every message is logged as an error and dropped. Answers how many were taken.
    static std::size_t DeliverPending();

    // Replaces the deliverer; an empty one drops every message with an error line.
    static void SetDeliverer(Deliverer deliverer);

    static std::size_t PendingCount();
};

}  // namespace engine
