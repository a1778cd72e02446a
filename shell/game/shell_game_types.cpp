/*
 * Registers the three component types first, then the bundled scene under the name that GameScene
 * itself carries.
 */
#include "shell/game/shell_game_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_info.h"
#include "shell/game/bundled_scene.h"
#include "shell/game/game_scene.h"
#include "shell/game/magic_wand_effect.h"

void RegisterShellGameTypes() {
    engine::RegisterType<GameScene>();
    engine::RegisterType<MagicWandEffect>();
    engine::RegisterType<engine::AudioSource>();
    RegisterBundledScene(GameScene::kSceneName);
}
