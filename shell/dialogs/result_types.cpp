/*
 * One call passes the three dialogs and then the animation and chest components to
 * engine::RegisterType; a class absent from this list is not registered by it.
 */
#include "shell/dialogs/result_types.h"

#include "engine/core/type_info.h"
#include "shell/dialogs/best_score_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/dialogs/result_parts.h"
#include "shell/dialogs/result_reward_dialog.h"

void RegisterResultScreenTypes() {
    engine::RegisterType<BestScoreDialog>();
    engine::RegisterType<ResultDialog>();
    engine::RegisterType<ResultRewardDialog>();
    engine::RegisterType<Ani_ResultLogo>();
    engine::RegisterType<Ani_ResultDialog>();
    engine::RegisterType<ResultChestComponent>();
}
