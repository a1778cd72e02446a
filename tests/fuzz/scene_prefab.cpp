// Prefab and scene files, read against the engine's own component types.
// Input: a byte choosing a prefab (even) or a scene file (odd), then the file's text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/anim_types.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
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

// The objects at the root of the scene, their names, components and children, as one text.
void Describe(const engine::Transform& transform, std::string& text) {
    const engine::GameObject& object = *transform.gameObject();
    text += object.name() + "[" + std::to_string(object.GetComponents<engine::Component>().size()) +
            "](";
    for (int i = 0; i < transform.childCount(); ++i) {
        Describe(*transform.GetChild(i), text);
    }
    text += ")";
}

std::string Describe() {
    std::string text;
    for (engine::GameObject* root : Active().GetRootGameObjects()) {
        Describe(*root->transform(), text);
    }
    return text;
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
    const bool isPrefab = (data[0] & 1) == 0;
    const auto prefab = isPrefab ? engine::Prefab::FromText(text, "fuzz.json") : nullptr;
    // Reads the file once; what it made, or nothing when it was refused.
    const auto read = [&]() -> std::optional<std::string> {
        if (!isPrefab) {
            return engine::LoadSceneText(text, "fuzz.scene") ? std::optional(Describe())
                                                             : std::nullopt;
        }
        const engine::GameObject* clone = prefab ? prefab->Instantiate() : nullptr;
        if (clone == nullptr) {
            return std::nullopt;
        }
        fuzz::Require(clone->name().ends_with("(Clone)"), "a copy of a prefab is named a clone");
        return Describe();
    };
    const std::optional<std::string> first = read();
    ClearScene(!first);
    const std::optional<std::string> second = read();
    ClearScene(!second);
    fuzz::Require(first == second, "a file makes the same objects every time it is read");
    return 0;
}
