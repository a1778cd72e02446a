#include "bridge/vel_game_plugin.h"

#include <cstdint>

#include "engine/native/native_registry.h"

namespace {

using engine::NativeText;

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelGamePlugin_Android::kClassName);
}

}  // namespace

void VelGamePlugin_Android::SendGameState(const NativeText& state) {
    Native().CallStatic("onGameEvent", state);
}

void VelGamePlugin_Android::OnPlayLevel(int levelId, int winCount, const NativeText& extra) {
    Native().CallStatic("onPlayLevel", std::int32_t{levelId}, std::int32_t{winCount}, extra);
}

void VelGamePlugin_Android::OnLevelEnd(int levelId, bool passed, int winCount,
                                       const NativeText& extra) {
    Native().CallStatic("onLevelEnd", std::int32_t{levelId}, passed, std::int32_t{winCount}, extra);
}

void VelGamePlugin_Android::OnUserLevel(int userLevel) {
    Native().CallStatic("onUserLevel", std::int32_t{userLevel});
}

void VelGamePlugin_Android::OnGameEvent(const NativeText& eventId, const NativeText& extra) {
    Native().CallStatic("onGameEvent", eventId, extra);
}

void VelGamePlugin::SendGameState(const NativeText& state) {
    VelGamePlugin_Android::SendGameState(state);
}

void VelGamePlugin::OnPlayLevel(int levelId, int winCount, const NativeText& extra) {
    VelGamePlugin_Android::OnPlayLevel(levelId, winCount, extra);
}

void VelGamePlugin::OnLevelEnd(int levelId, bool passed, int winCount, const NativeText& extra) {
    VelGamePlugin_Android::OnLevelEnd(levelId, passed, winCount, extra);
}

void VelGamePlugin::OnUserLevel(int userLevel) {
    VelGamePlugin_Android::OnUserLevel(userLevel);
}

void VelGamePlugin::OnGameEvent(const NativeText& eventId, const NativeText& extra) {
    VelGamePlugin_Android::OnGameEvent(eventId, extra);
}

void VelGamePlugin::OnAccountIdChanged(const NativeText& accountId) {
    if (eventAccountId.HasHandlers()) {
        eventAccountId.Raise(accountId);
    }
}
