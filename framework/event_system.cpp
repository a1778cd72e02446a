#include "framework/event_system.h"

#include "engine/core/log.h"

namespace Vorn {

// A removed node keeps its successor, so a walk standing on it can go on from there; the
// shared ownership keeps every node that a walk may still reach alive.
struct EventSystem::ListenerWrap::Node {
    explicit Node(const OnEvent& callback) : callback(callback) {}
    OnEvent callback;
    std::shared_ptr<Node> next;
    Node* prev = nullptr;
    bool linked = true;
};

EventSystem::ListenerWrap::ListenerWrap() = default;

EventSystem::ListenerWrap::~ListenerWrap() {
    // Unlink iteratively so a long list does not recurse in the destructors.
    while (m_head) {
        m_head = std::move(m_head->next);
    }
}

bool EventSystem::ListenerWrap::Add(const OnEvent& listener) {
    m_hasList = true;
    for (Node* node = m_head.get(); node != nullptr; node = node->next.get()) {
        if (node->callback == listener) {
            return false;
        }
    }
    auto node = std::make_shared<Node>(listener);
    node->prev = m_tail;
    Node* added = node.get();
    if (m_tail != nullptr) {
        m_tail->next = std::move(node);
    } else {
        m_head = std::move(node);
    }
    m_tail = added;
    return true;
}

void EventSystem::ListenerWrap::Remove(const OnEvent& listener) {
    std::shared_ptr<Node> node = m_head;
    while (node && !(node->callback == listener)) {
        node = node->next;
    }
    if (!node) {
        return;
    }
    node->linked = false;
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        m_head = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        m_tail = node->prev;
    }
    node->prev = nullptr;
}

bool EventSystem::ListenerWrap::Fire(int key, const EventParams& param) {
    if (!m_hasList) {
        return false;
    }
    std::shared_ptr<Node> current = m_head;
    while (current) {
        current->callback(key, param);
        // A node removed during the call still points at the successor it had then; removed
        // successors are skipped, so nothing unregistered is called.
        std::shared_ptr<Node> next = current->next;
        while (next && !next->linked) {
            next = next->next;
        }
        current = std::move(next);
    }
    return true;
}

const EventParams EventSystem::s_EmptyParam;

EventSystem::EventSystem() {
    m_AllListenerMap.reserve(50);
}

bool EventSystem::RegisterId(int key, const OnEvent& fun,
                             const std::function<std::string()>& name) {
    std::shared_ptr<ListenerWrap>& wrap = m_AllListenerMap[key];
    if (!wrap) {
        wrap = std::make_shared<ListenerWrap>();
    }
    if (!wrap->Add(fun)) {
        engine::Log::Warning("Already Register Same Event:" + name());
        return false;
    }
    return true;
}

void EventSystem::UnRegisterId(int key, const OnEvent& fun) {
    auto it = m_AllListenerMap.find(key);
    if (it != m_AllListenerMap.end()) {
        it->second->Remove(fun);
    }
}

bool EventSystem::SendId(int key, const EventParams& param) {
    auto it = m_AllListenerMap.find(key);
    if (it == m_AllListenerMap.end()) {
        return false;
    }
    // Hold the wrap while its listeners run, should one of them reset the bus.
    const std::shared_ptr<ListenerWrap> wrap = it->second;
    return wrap->Fire(key, param);
}

void EventSystem::OnCacheReset() {
    m_AllListenerMap.clear();
}

}  // namespace Vorn
