#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace CardGame {

// Callbacks of the card core: ActionVoid<> takes nothing, ActionVoid<T> one argument, and so on;
// ActionTemplate<TR, T...> returns a TR.
template <typename... Args>
using ActionVoid = std::function<void(Args...)>;

template <typename TR, typename... Args>
using ActionTemplate = std::function<TR(Args...)>;

// A list of callbacks raised in the order they were added. Raised on a copy, so a callback
// added or removed meanwhile takes effect from the next raise.
template <typename... Args>
class MulticastAction {
public:
    // Adds a callback; the answer removes it again.
    int Add(ActionVoid<Args...> action) {
        m_entries.push_back({++m_lastId, std::move(action)});
        return m_lastId;
    }
    void Remove(int id) {
        std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
    }
    void Clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }

    void operator()(Args... args) const {
        const std::vector<Entry> copy = m_entries;
        for (const Entry& entry : copy) {
            if (entry.action) {
                entry.action(args...);
            }
        }
    }

private:
    struct Entry {
        int id = 0;
        ActionVoid<Args...> action;
    };
    std::vector<Entry> m_entries;
    int m_lastId = 0;
};

}  // namespace CardGame
