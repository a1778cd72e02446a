#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Engine;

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

    // Runs once a frame on the main thread. Delivers the messages queued before the call (one
    // sent during delivery waits for the next frame). A message whose delivery throws is logged
    // as an exception and dropped; the rest are still delivered. Answers how many were taken.
    static std::size_t DeliverPending();

    // Makes the engine run DeliverPending every frame after LateUpdate; answers the stage handle.
    static int InstallFrameStage(Engine& engine);

    // Replaces the deliverer; an empty one restores the scene delivery.
    static void SetDeliverer(Deliverer deliverer);

    // The scene delivery: calls the method by name, with the text, on the active scene object of
    // that name (SendMessage); a missing object is logged as an error and the message dropped.
    static void DeliverToScene(const NativeMessage& message);

    static std::size_t PendingCount();
};

}  // namespace engine
