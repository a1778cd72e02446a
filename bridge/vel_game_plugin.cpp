#include "bridge/vel_game_plugin.h"

void VelGamePlugin::OnAccountIdChanged(const engine::NativeText& accountId) {
    if (eventAccountId.HasHandlers()) {
        eventAccountId.Raise(accountId);
    }
}
