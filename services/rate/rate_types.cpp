/*
 * Makes both dialogs known to the engine's type registry, then hands over to the task
 * registration.
 */
#include "services/rate/rate_types.h"

#include "engine/core/type_info.h"
#include "services/rate/new_update_dialog.h"
#include "services/rate/rate_dialog.h"
#include "services/rate/task_rate.h"

void RegisterRateTypes() {
    engine::RegisterType<RateDialog>();
    engine::RegisterType<NewUpdateDialog>();
    RegisterRateTasks();
}
