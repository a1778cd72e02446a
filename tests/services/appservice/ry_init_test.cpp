#include "services/appservice/ry_init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bridge/platform.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "native/desktop_native.h"
#include "native/scripted_native.h"
#include "services/appservice/ry_game_config.h"
#include "services/appservice/ry_iserver.h"
#include "tests/framework/engine_fixture.h"

namespace {

int KeptObjectsNamed(const std::string& name) {
    int count = 0;
    for (engine::GameObject* root : engine::Engine::Current().keptScene().GetRootGameObjects()) {
        count += root->name() == name ? 1 : 0;
    }
    return count;
}

class RyInitTest : public EngineTest {};

TEST_F(RyInitTest, ReloadingTheStartSceneStartsNothingAgain) {
    std::filesystem::create_directories(dataFolder());
    const native::DesktopNative desktop({dataFolder(), nullptr});
    native::ScriptedNative statistics("com.quarn.velmogameshow.VelmoSta");
    statistics.Define("start", [](const engine::NativeText&) {});
    engine::SceneManager::RegisterScene(
        "start", [] { engine::GameObject::Create("Start")->AddComponent<RyInit>(); });

    engine::SceneManager::LoadScene("start");
    engine::SceneManager::LoadScene("start");
    EXPECT_TRUE(Platform::isInited);
    EXPECT_EQ(statistics.CallsOf("start").size(), 1u);
    EXPECT_EQ(KeptObjectsNamed(RyInit::kGlobalName), 1);
    engine::GameObject* global = host().Find(RyInit::kGlobalName);
    ASSERT_NE(global, nullptr);
    EXPECT_NE(global->GetComponent<RyNetwork>(), nullptr);
    EXPECT_NE(global->GetComponent<RyIServer>(), nullptr);
    EXPECT_NE(global->GetComponent<RyGameConfig>(), nullptr);
}

}  // namespace
