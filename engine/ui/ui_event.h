#pragma once

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

// A list of listeners called with the event's arguments, in the order they were added. A
// listener is a function (removed by the handle AddListener returns) or an object's member
// function (removed by the same object and member). Invoke works on a copy of the list, so
// listeners may add and remove listeners; a listener that throws is logged and the others run.
// Listeners on an engine object that has been destroyed are skipped.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        entries_.push_back({nextHandle_, std::move(listener), nullptr, {}, {}});
        return nextHandle_++;
    }

    template <class C>
    void AddListener(C* object, void (C::*method)(Args...)) {
        Entry entry{nextHandle_++,
                    [object, method](Args... args) { (object->*method)(args...); },
                    object,
                    MethodKey(method),
                    {}};
        if constexpr (std::is_base_of_v<Object, C>) {
            entry.alive = Ref<Object>(object);
        }
        entries_.push_back(std::move(entry));
    }

    void RemoveListener(int handle) {
        std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
    }

    template <class C>
    void RemoveListener(C* object, void (C::*method)(Args...)) {
        const std::string key = MethodKey(method);
        std::erase_if(entries_,
                      [&](const Entry& e) { return e.owner == object && e.method == key; });
    }

    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> copy = entries_;
        for (const Entry& entry : copy) {
            if (entry.owner != nullptr && entry.alive.has_value() &&
                entry.alive->get() == nullptr) {
                continue;
            }
            Engine::Guarded([&] { entry.call(args...); }, "UI event listener");
        }
    }

private:
    struct Entry {
        int handle;
        Listener call;
        const void* owner;
        std::string method;
        std::optional<Ref<Object>> alive;
    };

    template <class M>
    static std::string MethodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    std::vector<Entry> entries_;
    int nextHandle_ = 1;
};

}  // namespace engine
