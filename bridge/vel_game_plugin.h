#pragma once

#include "bridge/static_event.h"
#include "engine/native/native_value.h"

// The game-event wrapper's account-id message.
class VelGamePlugin {
public:
    // Handlers take the account id (may be null).
    static inline StaticEvent<const engine::NativeText&> eventAccountId;

    static void OnAccountIdChanged(const engine::NativeText& accountId);
};
