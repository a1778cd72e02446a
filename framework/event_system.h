#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/cache_able.h"
#include "framework/messages.h"
#include "framework/singleton.h"

namespace Vorn {

// The parameters of a send, read by position and cast to the types the message documents.
using EventParams = std::vector<std::any>;

// A listener: a method of an object (or a free function), called with the message id and the
// sender's parameters. Two listeners are equal when they name the same method on the same
// object, so a listener is unregistered with the same (object, method) it registered with.
class OnEvent {
public:
    using Function = void (*)(int key, const EventParams& param);

    template <class C>
    OnEvent(C* object, void (C::*method)(int, const EventParams&))
        : m_object(object), m_methodType(typeid(method)) {
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method.data(), &method, sizeof(method));
        m_call = [object, method](int key, const EventParams& param) {
            (object->*method)(key, param);
        };
    }

    OnEvent(Function function)  // NOLINT(google-explicit-constructor): a function is a listener
        : m_methodType(typeid(function)) {
        static_assert(sizeof(function) <= sizeof(m_method));
        std::memcpy(m_method.data(), &function, sizeof(function));
        m_call = function;
    }

    void operator()(int key, const EventParams& param) const { m_call(key, param); }

    bool operator==(const OnEvent& other) const {
        return m_object == other.m_object && m_methodType == other.m_methodType &&
               m_method == other.m_method;
    }

private:
    const void* m_object = nullptr;
    std::type_index m_methodType;
    std::array<unsigned char, 2 * sizeof(void*)> m_method{};
    std::function<void(int, const EventParams&)> m_call;
};

// The one event bus: listeners by integer message id, called at once, in registration order.
// A listener may register and unregister listeners while a send is under way: one appended to
// the id during the send is called in the same send, and one removed is never called again.
class EventSystem : public TSingleton<EventSystem>, public ICacheAble {
public:
    // The listeners of one id: a linked list that stays walkable while it changes.
    class ListenerWrap {
    public:
        ListenerWrap();
        ~ListenerWrap();
        ListenerWrap(const ListenerWrap&) = delete;
        ListenerWrap& operator=(const ListenerWrap&) = delete;

        // False when an equal listener is already in the list.
        bool Add(const OnEvent& listener);
        void Remove(const OnEvent& listener);
        // False only when no listener was ever added.
        bool Fire(int key, const EventParams& param);

    private:
        struct Node;
        std::shared_ptr<Node> m_head;
        Node* m_tail = nullptr;
        bool m_hasList = false;
    };

    EventSystem();

    template <class T>
    bool Register(T key, const OnEvent& fun) {
        return RegisterId(static_cast<int>(key), fun, [key] { return KeyName(key); });
    }

    template <class T>
    void UnRegister(T key, const OnEvent& fun) {
        UnRegisterId(static_cast<int>(key), fun);
    }

    // True when the id has ever had a listener, even if none is left.
    template <class T>
    bool Send(T key) {
        return SendId(static_cast<int>(key), s_EmptyParam);
    }

    template <class T>
    bool Send(T key, const EventParams& param) {
        return SendId(static_cast<int>(key), param);
    }

    // Forgets every id and listener.
    void OnCacheReset() override;
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }

    // The shared parameters of a send without any.
    static const EventParams s_EmptyParam;

private:
    template <class T>
    static std::string KeyName(T key) {
        if constexpr (std::is_enum_v<T>) {
            return MessageName(key);
        } else {
            return std::to_string(key);
        }
    }

    bool RegisterId(int key, const OnEvent& fun, const std::function<std::string()>& name);
    void UnRegisterId(int key, const OnEvent& fun);
    bool SendId(int key, const EventParams& param);

    std::unordered_map<int, std::shared_ptr<ListenerWrap>> m_AllListenerMap;
    bool m_CacheFlag = false;
};

}  // namespace Vorn
