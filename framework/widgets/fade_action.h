#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// An alpha pulse between minOpacity and maxOpacity over the object's texts and images (and
// its descendants' with fadeChild); `times` counts half-cycles (-1 for ever), `fading` keeps it
// going whatever times says; once spent, `restore` keeps resetting the start alpha.
class FadeAction : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> txList;
    std::vector<engine::Ref<engine::Image>> imgList;
    int times = 0;
    bool fading = false;
    bool fadeChild = true;
    float fadeTime = 1;
    float minOpacity = 0;
    float maxOpacity = 1;
    bool restore = true;
    float oldAlpha = 1;
    // Seconds of game time before the pulse starts.
    float startDelay = 0;
    bool isStart = false;
    // Alpha per second; turns at each bound.
    float fadeSpeed = 0;

    void SetFadeSpeed();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine WaitToStart();
    // The alpha of the first text, else of the first image; `fallback` when there is none.
    float CurrentAlpha(float fallback) const;
    void SetAlpha(float alpha, bool onlyChanged);
};
