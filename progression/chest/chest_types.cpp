/*
 * Makes the star chest known to the engine in one call, its components through RegisterType and
 * its task through a function of its own.
 */
#include "progression/chest/chest_types.h"

#include "engine/core/type_info.h"
#include "progression/chest/button_star_chest.h"
#include "progression/chest/star_chest_claiming_dialog.h"
#include "progression/chest/star_chest_component.h"
#include "progression/chest/star_chest_dialog.h"
#include "progression/chest/star_chest_direction_dialog.h"
#include "progression/chest/star_chest_warning_dialog.h"
#include "progression/chest/task_star_chest.h"
#include "progression/chest/win_reward_dialog.h"

// A new component of the chest needs its own line here, next to its Describe method.
void RegisterStarChestTypes() {
    engine::RegisterType<WinRewardDialog>();
    engine::RegisterType<StarChestDialog>();
    engine::RegisterType<StarChestComponent>();
    engine::RegisterType<StarChestClaimingDialog>();
    engine::RegisterType<StarChestDirectionDialog>();
    engine::RegisterType<StarChestWarningDialog>();
    engine::RegisterType<ButtonStarChest>();
    RegisterStarChestTask();
}
