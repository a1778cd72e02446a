/*
 * Adds ExpBar and LevelUpDialog to the engine's type registry in one call.
 */
#include "progression/challenge/level_types.h"

#include "engine/core/type_info.h"
#include "progression/challenge/exp_bar.h"
#include "progression/challenge/level_up_dialog.h"

void RegisterLevelTypes() {
    engine::RegisterType<ExpBar>();
    engine::RegisterType<LevelUpDialog>();
}
