#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

// The scene-change curtain (global control SceneTransition): shown while a scene loads.
class LoadingTransition final : public engine::Component {
public:
    static constexpr float kSlowWait = 0.15f;
    static constexpr float kFadeDuration = 0.2f;

    engine::Ref<engine::Image> m_imageBackground;
    std::vector<engine::Ref<engine::Image>> m_icons;

    // Opens the curtain and loads the scene; the curtain closes when it is done. Nothing while
    // a load runs.
    static void LoadSceneAsync(const std::string& sceneName);
    // The same after a short wait, then the curtain fades out before it closes.
    static void LoadSceneAsyncFaded(const std::string& sceneName);

    bool isLoading() const { return m_isLoading; }

    static void Describe(engine::TypeBuilder& type);

private:
    // The curtain, opened; null while it is up for a load.
    static LoadingTransition* Open();
    void Load(const std::string& sceneName);
    engine::Routine LoadFaded(std::string sceneName);
    void FadeOut();

    bool m_isLoading = false;
};
