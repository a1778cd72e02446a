/*
 * Keeps one factory per list position and turns them into fresh task objects on request, sorted by
 * the map's key rather than by registration order.
 */
#include "progression/tasks/task_registry.h"

#include <map>
#include <utility>

#include "framework/log.h"

namespace {

std::map<TaskBuildPosition, TaskRegistry::Factory>& Factories() {
    // Built on first use, so static registrations in other source files work whatever order they
    // are initialised in.
    static std::map<TaskBuildPosition, TaskRegistry::Factory> factories;
    return factories;
}

}  // namespace

bool TaskRegistry::Register(TaskBuildPosition position, Factory factory) {
    if (!factory || !Factories().emplace(position, std::move(factory)).second) {
        Vorn::Log::e("TaskRegistry: position {0} is taken or has no task",
                     static_cast<int>(position));
        return false;
    }
    return true;
}

BasicTaskList TaskRegistry::BuildAll() {
    BasicTaskList tasks;
    for (const auto& [position, factory] : Factories()) {
        if (auto task = factory()) {
            tasks.push_back(std::move(task));
        }
    }
    return tasks;
}
