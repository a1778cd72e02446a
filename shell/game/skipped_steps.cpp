/*
 * Keeps every composed line in a set, whose insert result lets a repeated line pass silently
 * within one object.
 */
#include "shell/game/skipped_steps.h"

#include "engine/core/log.h"

void SkippedSteps::Skip(std::string_view missingClass, std::string_view step) {
    std::string line = m_owner + ": " + std::string(step) + " skipped, " +
                       std::string(missingClass) + " is not built yet";
    if (m_logged.insert(line).second) {
        engine::Log::Warning(line);
    }
}
