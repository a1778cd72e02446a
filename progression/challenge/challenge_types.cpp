/*
 * Gathers the daily challenge's component classes, from calendar cells to dialogs and buttons, and
 * registers them with the engine in one call.
 */
#include "progression/challenge/challenge_types.h"

#include "engine/core/type_info.h"
#include "progression/challenge/button_challenge.h"
#include "progression/challenge/challenge_cell.h"
#include "progression/challenge/daily_challenge_date_dialog.h"
#include "progression/challenge/daily_challenge_grid.h"
#include "progression/challenge/in_game_daily_challenge_dialog.h"
#include "progression/challenge/medal_room_dialog.h"
#include "progression/challenge/trophy_dialog.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "progression/challenge/ui_daily_challenge_theme_changer.h"
#include "progression/challenge/ui_daily_challenge_trophy_image.h"

// Each type is registered by its own line, so a new component of these screens needs one here too.
// The components show their serialized fields in their static Describe, not here. There are more
// types than component headers above, so not every type has an include of its own.
void RegisterDailyChallengeTypes() {
    engine::RegisterType<ChallengeCell>();
    engine::RegisterType<DailyChallengeGrid>();
    engine::RegisterType<UIDailyChallengeDialog>();
    engine::RegisterType<DailyChallengeDialog>();
    engine::RegisterType<MedalCell>();
    engine::RegisterType<MedalRoomDialog>();
    engine::RegisterType<UIDailyChallengeThemeChanger>();
    engine::RegisterType<UIDailyChallengeTrophyImage>();
    engine::RegisterType<InGameDailyChallengeDialog>();
    engine::RegisterType<DailyChallengeDateDialog>();
    engine::RegisterType<ButtonChallenge>();
    engine::RegisterType<TrophyItem>();
    engine::RegisterType<TrophyCell>();
    engine::RegisterType<TrophyDialog>();
    engine::RegisterType<ButtonTrophy>();
}
