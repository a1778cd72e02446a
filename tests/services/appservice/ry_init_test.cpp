#include "services/appservice/ry_init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "bridge/platform.h"
#include "data/defines/game_defines.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "native/desktop_native.h"
#include "native/scripted_native.h"
#include "services/appservice/ry_game_config.h"
#include "services/appservice/ry_iserver.h"
#include "services/appservice/ry_ui.h"
#include "tests/framework/engine_fixture.h"

namespace {

// Counts root objects in the kept scene. A lookup by name returns a single object and would hide a
// duplicate made by the second load.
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
    // The template gives "Global" a child of its own.
    PrefabLibrary::S().Add("Global", engine::Prefab::FromText(R"({"name": "FromTemplate",
        "children": [{"name": "Part", "components": []}], "components": []})",
                                                              "Global.json"));
    // The function runs on each load, so the second load brings a new RyInit that has to notice
    // the earlier start.
    engine::SceneManager::RegisterScene(
        "start", [] { engine::GameObject::Create("Start")->AddComponent<RyInit>(); });

    engine::SceneManager::LoadScene("start");
    EXPECT_TRUE(engine::Screen::neverSleep());
    // Switched off by hand, so a second start that set it again would show.
    engine::Screen::SetNeverSleep(false);
    engine::SceneManager::LoadScene("start");
    EXPECT_FALSE(engine::Screen::neverSleep()) << "set once per process";
    EXPECT_TRUE(Platform::isInited);
    ASSERT_EQ(statistics.CallsOf("start").size(), 1u);
    EXPECT_EQ(std::get<engine::NativeText>(statistics.CallsOf("start")[0].arguments.at(0)),
              SPIDER_CONFIGURED_APP_KEY)
        << "the build's application key";
    EXPECT_EQ(KeptObjectsNamed(RyInit::kGlobalName), 1);
    engine::GameObject* global = host().Find(RyInit::kGlobalName);
    ASSERT_NE(global, nullptr);
    EXPECT_NE(host().Find("Global/Part"), nullptr) << "made from its template";
    EXPECT_NE(global->GetComponent<RyNetwork>(), nullptr);
    EXPECT_NE(global->GetComponent<RyIServer>(), nullptr);
    EXPECT_NE(global->GetComponent<RyGameConfig>(), nullptr);
    // Reads the real asset from the source tree, independent of the small template registered
    // above.
    EXPECT_NE(engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                   "/assets/bundles/prefabs/Global.json"),
              nullptr)
        << "the game's own template loads";
}

TEST_F(RyInitTest, AScreenRectangleStartsAtTheTopLeftCorner) {
    engine::Screen::SetSize(400, 800);
    // A screen canvas as the UI system lays it out: over the screen from its bottom left.
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    auto* screenRect = root->AddComponent<engine::RectTransform>();
    screenRect->SetPivot({0, 0});
    screenRect->SetSizeDelta({400, 800});
    root->AddComponent<engine::Canvas>();
    engine::GameObject* button = engine::GameObject::Create("Share", root->transform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({120, 40});
    rect->SetAnchoredPosition({30, 100});
    Step(0.02);
    const engine::Rect screen = RyUI::ToScreenRect(rect);
    EXPECT_FLOAT_EQ(screen.x, 30);
    // The element's lower edge is at 100 and it is 40 high, so its top edge is at 140. The
    // rectangle names the top left corner, but y still counts up from the bottom of the screen;
    // counted from the top it would be 800 - 140 = 660.
    EXPECT_FLOAT_EQ(screen.y, 140);
    EXPECT_FLOAT_EQ(screen.width, 120);
    EXPECT_FLOAT_EQ(screen.height, 40);

    // An element without a canvas above it gives an empty rectangle at 0 instead of failing.
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    const engine::Rect none = RyUI::ToScreenRect(loose->AddComponent<engine::RectTransform>());
    EXPECT_FLOAT_EQ(none.width, 0);
    EXPECT_FLOAT_EQ(none.x, 0);
}

}  // namespace
