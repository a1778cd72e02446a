#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace Vorn {

// A list of listeners taking one bool, each known by its object and member function so that it
// can be removed again. Raised on a copy, so a listener added meanwhile is first called next time.
class OrientationEvent {
public:
    using Callback = std::function<void(bool)>;

    template <class T>
    void Add(T* object, void (T::*method)(bool)) {
        m_entries.push_back(
            {Key(object, method), [object, method](bool value) { (object->*method)(value); }});
    }

    template <class T>
    void Remove(T* object, void (T::*method)(bool)) {
        const EntryKey key = Key(object, method);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == key) {
                m_entries.erase(it);
                return;
            }
        }
    }

    void Raise(bool value) const {
        const std::vector<Entry> copy = m_entries;
        for (const Entry& entry : copy) {
            entry.callback(value);
        }
    }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    struct EntryKey {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const EntryKey&) const = default;
    };
    struct Entry {
        EntryKey key;
        Callback callback;
    };

    template <class T>
    static EntryKey Key(T* object, void (T::*method)(bool)) {
        static_assert(sizeof(method) <= 2 * sizeof(void*));
        EntryKey key;
        key.object = object;
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }

    std::vector<Entry> m_entries;
};

}  // namespace Vorn
