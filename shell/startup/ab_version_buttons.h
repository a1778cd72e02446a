#pragma once

#include <functional>
#include <string>

namespace engine {
class Transform;
}

// The developers' A/B buttons of the start-up scenes ("testloading"): one 300 x 100 button per
// entry of the A/B manager's list, labelled with the entry, under `parent`.
class AbVersionButtons {
public:
    static constexpr const char* kRandom = "Random";

    static void Create(engine::Transform* parent,
                       const std::function<void(const std::string& name)>& clicked);
    // What a click on `name` stores: a chosen version (backed up, flushed later), or for
    // "Random" a generated one when none is stored.
    static void Choose(const std::string& name);
};
