#pragma once

#include <coroutine>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

namespace detail {

// A started routine as the engine keeps it.
struct RunningRoutine {
    std::coroutine_handle<RoutinePromise> root;  // owned
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    bool executing = false;
    bool stopped = false;
    bool finished = false;

    RunningRoutine() = default;
    RunningRoutine(const RunningRoutine&) = delete;
    RunningRoutine& operator=(const RunningRoutine&) = delete;
    ~RunningRoutine() { DestroyFrame(); }

    void DestroyFrame() {
        if (root) {
            root.destroy();
            root = {};
        }
    }
};

// The innermost routine of the chain that `root` heads.
std::coroutine_handle<RoutinePromise> Leaf(std::coroutine_handle<RoutinePromise> root);

}  // namespace detail
}  // namespace engine
