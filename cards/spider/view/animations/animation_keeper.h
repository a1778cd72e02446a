#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace CardGame {

// The animations a table has started: kept while they run, moved aside once they end or are
// cancelled, and destroyed later by the table, never inside their own callbacks.
template <class Animation>
class AnimationKeeper {
public:
    using Ptr = std::unique_ptr<Animation>;

    // Keeps a started animation and returns it.
    Animation* Keep(Ptr animation) {
        Animation* kept = animation.get();
        m_running.push_back(std::move(animation));
        return kept;
    }

    bool IsRunning(const Animation* animation) const {
        return std::any_of(m_running.begin(), m_running.end(),
                           [animation](const Ptr& kept) { return kept.get() == animation; });
    }

    // Moves a running animation aside; nothing when it is not running.
    void Retire(const Animation* animation) {
        const auto it =
            std::find_if(m_running.begin(), m_running.end(),
                         [animation](const Ptr& kept) { return kept.get() == animation; });
        if (it != m_running.end()) {
            m_retired.push_back(std::move(*it));
            m_running.erase(it);
        }
    }

    // Destroys the animations moved aside.
    void DestroyRetired() {
        std::vector<Ptr> retired = std::move(m_retired);
        m_retired.clear();
    }

    // Destroys every animation, the running ones first.
    void Clear() {
        m_running.clear();
        m_retired.clear();
    }

private:
    std::vector<Ptr> m_running;
    std::vector<Ptr> m_retired;
};

}  // namespace CardGame
