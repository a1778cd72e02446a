#include "framework/singleton.h"

#include <utility>
#include <vector>

namespace Vorn {
namespace {

std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

void Singletons::ResetAll() {
    // A destructor may touch another singleton and add a hook: take the list first.
    while (!ResetHooks().empty()) {
        std::vector<std::function<void()>> hooks = std::move(ResetHooks());
        ResetHooks().clear();
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
            (*it)();
        }
    }
}

void Singletons::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

}  // namespace Vorn
