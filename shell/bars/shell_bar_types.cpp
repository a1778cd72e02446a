/*
 * Hands the engine's type registry the component classes of the bars, the flying tokens and the
 * in-game dialogs and notifications, one call for each class.
 */
#include "shell/bars/shell_bar_types.h"

#include "engine/core/type_info.h"
#include "shell/bars/coin_bar.h"
#include "shell/bars/fly_token.h"
#include "shell/bars/game_control_bar.h"
#include "shell/bars/game_status_bar.h"
#include "shell/bars/icon_fly_liner_ani.h"
#include "shell/bars/tokens_fly_effect.h"
#include "shell/bars/top_bar.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/dialogs/shuffle_dialog.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"

// A further component of these bars needs its own line here and its header included above; the
// field names belong in that class's Describe, not here.
void RegisterShellBarTypes() {
    engine::RegisterType<GameControlBar>();
    engine::RegisterType<GameStatusBar>();
    engine::RegisterType<CoinBar>();
    engine::RegisterType<FlyToken>();
    engine::RegisterType<IconFlyLinerAni>();
    engine::RegisterType<TokensFlyEffect>();
    engine::RegisterType<TopBar>();
    engine::RegisterType<InGameTopBar>();
    engine::RegisterType<AutoCompleteNotification>();
    engine::RegisterType<GameOverNotification>();
    engine::RegisterType<MagicWandDialog>();
    engine::RegisterType<ShuffleDialog>();
}
