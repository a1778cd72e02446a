#pragma once

#include <functional>
#include <list>
#include <string>

namespace Vel {

struct PQMessage {
    int id = 0;
    int priority = 0;
    std::string tag;
    bool handled = false;
};

// A queue of steps in descending priority, first in first out among equal priorities. Popping
// a step raises the event; a handler that sets `handled` takes over the continuation and pops
// the next step itself, at once or later.
class PQueue {
public:
    using OnPQMessage = std::function<void(PQueue& queue, PQMessage& message)>;

    int id = 0;
    std::string name;
    OnPQMessage eventMessage;

    // Inserts behind the last message of the same or a higher priority.
    void EnQueue(PQMessage message);
    // False on an empty queue (nothing raised); else the popped message's `handled` as the
    // handler left it.
    bool DeQueue();
    void Clear() { m_queue.clear(); }

    bool empty() const { return m_queue.empty(); }
    std::size_t size() const { return m_queue.size(); }

private:
    std::list<PQMessage> m_queue;
};

}  // namespace Vel
