/*
 * Connects the guides to the rest of the program: one function registers their component types
 * with the engine, the other their tasks and a settings hook.
 */
#include "progression/guides/guide_types.h"

#include "data/blocks/settings.h"
#include "engine/core/type_info.h"
#include "progression/guides/guide_button.h"
#include "progression/guides/guide_dialog.h"
#include "progression/guides/guide_finger.h"
#include "progression/guides/guide_suit_dialog.h"
#include "progression/guides/task_guide.h"
#include "progression/guides/task_guide_suit.h"
#include "progression/tasks/task_registry.h"

void RegisterGuideTypes() {
    engine::RegisterType<GuideButton>();
    engine::RegisterType<AutoGuideButton>();
    engine::RegisterType<GuideDialog>();
    engine::RegisterType<GuideFinger>();
    engine::RegisterType<GuideSuitDialog>();
}

void RegisterGuideTasks() {
    // The initializer of a function-local static runs once, so repeated calls add no second pair
    // of tasks.
    static const bool registered = [] {
        TaskRegistration<TaskGuide>{TaskBuildPosition::Guide};
        TaskRegistration<TaskGuideSuit>{TaskBuildPosition::GuideSuit};
        // Lets the settings read the step through a function; it uses the static getter, so it
        // needs no task instance.
        Settings::hooks().suitGuideStep = [] { return TaskGuideSuit::step(); };
        return true;
    }();
    (void)registered;
}
