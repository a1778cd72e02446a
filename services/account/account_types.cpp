/*
 * Registers the component types of these screens with the engine in one call. It keeps no state
 * and creates no component itself. A new component that templates should use needs its own line
 * here.
 */
#include "services/account/account_types.h"

#include "engine/core/type_info.h"
#include "services/account/button_more.h"
#include "services/account/change_name_dialog.h"
#include "services/account/device_recover_dialogs.h"
#include "services/account/fb_recover_dialogs.h"
#include "services/account/messenger_invite.h"
#include "services/account/more_game_page.h"

void RegisterAccountTypes() {
    engine::RegisterType<FBRecoverSelectDialog>();
    engine::RegisterType<FBRecoverConfirmDialog>();
    engine::RegisterType<DeviceRecoverSelectDialog>();
    engine::RegisterType<DeviceRecoverConfirmDialog>();
    engine::RegisterType<ChangeNameDialog>();
    engine::RegisterType<UIFBMessengerInviteDialog>();
    engine::RegisterType<ButtonFBMessenger>();
    engine::RegisterType<MoreGamePage>();
    engine::RegisterType<MoreGameCell>();
    engine::RegisterType<ButtonMore>();
}
