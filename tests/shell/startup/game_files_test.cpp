/*
 * Builds the JSON prefabs and scene files found under assets/bundles, using the component types
 * registered at start-up, and fails on a null result, a false result or a logged error. The
 * fixture sets up the desktop layer and the types, then collects error messages from the log while
 * a test body runs. Both tests walk one folder, name the current file with SCOPED_TRACE and
 * compare the collected messages with an empty list at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_file.h"
#include "engine/ui/canvas.h"
#include "native/desktop_native.h"
#include "shell/startup/game_types.h"
#include "tests/framework/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The listing is not recursive and its order is unspecified, so no test may depend on one file
// coming before another. A missing folder throws.
std::vector<fs::path> FilesOf(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(SPIDER_SOURCE_DIR) / folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::string TextOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every template and scene file builds with the types registered at start-up and the packed
// art: a type, field or picture a file names but the start-up does not provide fails here.
class GameFilesTest : public PackedAssetsTest {
protected:
    void SetUp() override {
        PackedAssetsTest::SetUp();
        fs::create_directories(dataFolder());
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        RegisterGameComponentTypes();
        // Subscribed after the types are registered, so errors logged by the registration itself
        // are not collected. Other entry types, such as warnings, are ignored.
        m_errors = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            if (entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception) {
                errors.push_back(entry.message);
            }
        });
    }
    void TearDown() override {
        // The callback captures this, so it has to be gone before the fixture is, and errors
        // logged by the teardown below no longer count.
        engine::Log::Unsubscribe(m_errors);
        m_desktop.reset();
        PackedAssetsTest::TearDown();
    }

    std::vector<std::string> errors;

private:
    std::unique_ptr<native::DesktopNative> m_desktop;
    int m_errors = 0;
};

TEST_F(GameFilesTest, EveryTemplateInstantiates) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    // The game defines first: templates such as the game page open global controls by them.
    ASSERT_NE(PrefabLibrary::S().Get(GameDefines::kObjectName)->Instantiate(), nullptr);
    for (const fs::path& file : FilesOf("assets/bundles/prefabs")) {
        // Already instantiated above; a second pass would leave two objects holding the defines.
        if (file.stem() == GameDefines::kObjectName) {
            continue;
        }
        SCOPED_TRACE(file.filename().string());
        const auto prefab = PrefabLibrary::S().Get(file.stem().string());
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* made = prefab->Instantiate(root->transform());
        EXPECT_NE(made, nullptr);
        // Destroyed at once so that templates do not pile up under the shared canvas and affect
        // the next one.
        engine::Object::DestroyImmediate(made);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(GameFilesTest, EverySceneFileBuilds) {
    for (const fs::path& file : FilesOf("assets/bundles/scenes")) {
        SCOPED_TRACE(file.filename().string());
        // EXPECT lets the remaining scenes build after one fails.
        EXPECT_TRUE(engine::LoadSceneText(TextOf(file), file.filename().string(),
                                          &PrefabLibrary::S().assets()));
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
