/*
 * Covers a scene change with a curtain that closes by itself when the load is done. Both public
 * loaders go through Open, which refuses while m_isLoading is set, so one load at a time owns the
 * curtain and a refused request loads nothing. The plain path closes the curtain as soon as the
 * scene is loaded; the faded path waits first and leaves the closing to FadeOut.
 */
#include "shell/startup/loading_transition.h"

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "shell/ui/ui_mgr.h"

namespace {

void CloseCurtain() {
    UIMgr::S().CloseGlobalControl(UIGlobalControlName::SceneTransition);
}

}  // namespace

LoadingTransition* LoadingTransition::Open() {
    UIMgr& ui = UIMgr::S();
    // A curtain already up for a load stays as it is: a second opening would never be closed.
    if (engine::GameObject* shown =
            ui.GetOpenedGlobalControl(UIGlobalControlName::SceneTransition)) {
        auto* curtain = shown->GetComponentInChildren<LoadingTransition>(true);
        if (curtain != nullptr && curtain->m_isLoading) {
            return nullptr;
        }
    }
    engine::GameObject* curtain = ui.OpenGlobalControl(UIGlobalControlName::SceneTransition);
    return curtain != nullptr ? curtain->GetComponentInChildren<LoadingTransition>(true) : nullptr;
}

void LoadingTransition::LoadSceneAsync(const std::string& sceneName) {
    if (LoadingTransition* curtain = Open()) {
        curtain->Load(sceneName);
    }
}

void LoadingTransition::Load(const std::string& sceneName) {
    m_isLoading = true;
    const engine::Ref<LoadingTransition> self(this);
    engine::SceneManager::LoadSceneAsync(sceneName)->OnCompleted([self] {
        // Closing goes through UIMgr and stands outside the check, so it happens even if this
        // component did not survive the scene change. Only the flag needs a live component.
        CloseCurtain();
        if (LoadingTransition* curtain = self.get()) {
            curtain->m_isLoading = false;
        }
    });
}

void LoadingTransition::LoadSceneAsyncFaded(const std::string& sceneName) {
    if (LoadingTransition* curtain = Open()) {
        // Set before the wait starts, so a second request during those 0.15 s is already turned
        // away by Open.
        curtain->m_isLoading = true;
        curtain->StartCoroutine(curtain->LoadFaded(sceneName));
    }
}

// Takes the name by value: the routine goes on after its caller has returned, when a reference
// could point to a string that is gone.
engine::Routine LoadingTransition::LoadFaded(std::string sceneName) {
    co_await engine::WaitForSeconds{kSlowWait};
    const engine::Ref<LoadingTransition> self(this);
    // Unlike in Load, the curtain is not closed here; FadeOut does that at its end.
    engine::SceneManager::LoadSceneAsync(sceneName)->OnCompleted([self] {
        if (LoadingTransition* curtain = self.get()) {
            curtain->m_isLoading = false;
            curtain->FadeOut();
        }
    });
}

// Icons and background fade together over 0.2 s, and the background's tween alone decides when the
// curtain closes. Without a background it closes at once, with no wait for the icons.
void LoadingTransition::FadeOut() {
    for (const auto& icon : m_icons) {
        if (engine::Image* image = icon.get()) {
            const engine::Ref<engine::Image> ref(image);
            engine::TweenColor(image, {1, 1, 1, 0}, kFadeDuration).OnComplete([ref] {
                if (engine::Image* faded = ref.get()) {
                    faded->gameObject()->SetActive(false);
                }
            });
        }
    }
    engine::Image* background = m_imageBackground.get();
    if (background == nullptr) {
        CloseCurtain();
        return;
    }
    engine::TweenColor(background, {1, 1, 1, 0}, kFadeDuration).OnComplete(CloseCurtain);
}

void LoadingTransition::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageBackground", &LoadingTransition::m_imageBackground)
        .Field("m_icons", &LoadingTransition::m_icons);
}
