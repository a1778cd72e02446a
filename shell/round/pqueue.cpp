#include "shell/round/pqueue.h"

#include <iterator>
#include <utility>

namespace Vel {

void PQueue::EnQueue(PQMessage message) {
    auto at = m_queue.end();
    while (at != m_queue.begin() && std::prev(at)->priority < message.priority) {
        --at;
    }
    m_queue.insert(at, std::move(message));
}

bool PQueue::DeQueue() {
    if (m_queue.empty()) {
        return false;
    }
    PQMessage head = std::move(m_queue.front());
    m_queue.pop_front();
    if (eventMessage) {
        // A copy of the handler: it may drop the queue's subscription while it runs.
        const OnPQMessage handler = eventMessage;
        handler(*this, head);
    }
    return head.handled;
}

}  // namespace Vel
