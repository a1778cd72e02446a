/*
 * Settles what has to be known before the loading scene opens. Start either puts up the test
 * buttons and waits for a choice, or runs a routine that makes sure an A/B version is stored,
 * applies the saved orientation and loads the next scene.
 */
#include "shell/startup/pre_loading_scene.h"

#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/settings.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/scene.h"
#include "engine/core/type_info.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/ab/ab_test_mgr.h"
#include "shell/startup/ab_version_buttons.h"

void PreLoadingScene::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}

void PreLoadingScene::Start() {
    // The stored version is not looked at here, so in test mode the buttons come up on each visit
    // to this scene.
    if (TorJni::IsTestOn("testloading")) {
        AbVersionButtons::Create(transform(),
                                 [this](const std::string& name) { OnDeveloperChoice(name); });
        return;
    }
    StartCoroutine(Run());
}

engine::Routine PreLoadingScene::Run() {
    co_await engine::NextFrame{};
    if (!PlayerPrefsMgr::HasKey(ABTestMgr::kStoredKey)) {
        ABTestMgr::S().GenerateABVersionByFirebase();
    }
    const auto mode = static_cast<AdaptMgr::Type>(DataMgr::S().settings().adaptMode());
    const bool matches = AdaptMgr::S()->SetOrientation(mode);
    if (!matches) {
        co_await engine::WaitForSeconds{kTurnWait};
    }
    engine::SceneManager::LoadSceneAsync(kNextScene);
}

// Ends the test path. Run was not started, so this path goes straight from the choice to the next
// scene.
void PreLoadingScene::OnDeveloperChoice(const std::string& name) {
    AbVersionButtons::Choose(name);
    engine::SceneManager::LoadScene(kNextScene);
}
