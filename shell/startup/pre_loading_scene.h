#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

// The first scene: settles the A/B version and the stored screen orientation, then loads
// "loading" (0.6 s later when the screen still has to turn).
class PreLoadingScene final : public engine::Component {
public:
    static constexpr const char* kSceneName = "preloading";
    static constexpr const char* kNextScene = "loading";
    static constexpr float kTurnWait = 0.6f;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    engine::Routine Run();
    void OnDeveloperChoice(const std::string& name);
};
