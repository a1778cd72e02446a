#pragma once

#include "bridge/static_event.h"
#include "engine/native/native_value.h"

// One static call on the native game-events class per operation.
class VelGamePlugin_Android {
public:
    static constexpr const char* kClassName = "com.nexo.velmo.NexoGame";

    static void SendGameState(const engine::NativeText& state);
    static void OnPlayLevel(int levelId, int winCount, const engine::NativeText& extra);
    static void OnLevelEnd(int levelId, bool passed, int winCount, const engine::NativeText& extra);
    static void OnUserLevel(int userLevel);
    static void OnGameEvent(const engine::NativeText& eventId, const engine::NativeText& extra);
};

// The game-events wrapper: application state, level starts and ends, player levels and named
// events go out; the player's account id comes in.
class VelGamePlugin {
public:
    // Handlers take the account id (may be null).
    static inline StaticEvent<const engine::NativeText&> eventAccountId;

    static void SendGameState(const engine::NativeText& state);
    static void OnPlayLevel(int levelId, int winCount, const engine::NativeText& extra);
    static void OnLevelEnd(int levelId, bool passed, int winCount, const engine::NativeText& extra);
    static void OnUserLevel(int userLevel);
    // extra: a JSON object text or "".
    static void OnGameEvent(const engine::NativeText& eventId, const engine::NativeText& extra);

    static void OnAccountIdChanged(const engine::NativeText& accountId);
};
