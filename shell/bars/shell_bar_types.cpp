#include "shell/bars/shell_bar_types.h"

#include "engine/core/type_info.h"
#include "shell/bars/game_control_bar.h"
#include "shell/bars/game_status_bar.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"

void RegisterShellBarTypes() {
    engine::RegisterType<GameControlBar>();
    engine::RegisterType<GameStatusBar>();
    engine::RegisterType<AutoCompleteNotification>();
    engine::RegisterType<GameOverNotification>();
    engine::RegisterType<MagicWandDialog>();
}
