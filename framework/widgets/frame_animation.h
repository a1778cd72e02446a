#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

// A sprite flip-book on the object's image: `times` loops (-1 for ever), resting on frame 0.
class FrameAnimation : public engine::Component {
public:
    std::vector<engine::Ref<engine::Sprite>> sprites;
    // Seconds per frame.
    float interval = 0.1f;
    // Loops left; -1 for ever, 0 shows the first frame only.
    int times = 0;
    float timer = 0;
    int frameNO = 0;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show(int frame);

    engine::Ref<engine::Image> sr;
};
