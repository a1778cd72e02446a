// Prefab and scene files, read against the engine's own component types.
// Input: a byte choosing a prefab (even) or a scene file (odd), then the file's text.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/anim_types.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/host/test_host.h"
#include "engine/i18n/localize.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_file.h"
#include "engine/ui/ui_types.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::unique_ptr<engine::TestHost> host;

engine::Scene& Active() {
    return engine::SceneManager::GetActiveScene();
}

// Runs a frame, so that the objects' updates run once and refused objects are gone, then
// destroys what the input made. A refused file must have left nothing behind.
void ClearScene(bool refused) {
    host->Step();
    fuzz::Require(!refused || Active().rootCount() == 0, "a refused file leaves nothing behind");
    for (engine::GameObject* root : Active().GetRootGameObjects()) {
        engine::Object::DestroyImmediate(root);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = std::make_unique<engine::TestHost>();
    engine::RegisterUiTypes();
    engine::RegisterType<engine::Localize>();
    engine::RegisterAnimTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool refused = false;
    if ((data[0] & 1) == 0) {
        const auto prefab = engine::Prefab::FromText(text, "fuzz.json");
        refused = prefab == nullptr || prefab->Instantiate() == nullptr;
    } else {
        refused = !engine::LoadSceneText(text, "fuzz.scene");
    }
    ClearScene(refused);
    return 0;
}
