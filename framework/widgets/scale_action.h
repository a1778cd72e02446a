#pragma once

#include "engine/core/component.h"

// A pulse of the local scale between its start and scaleTo; `times` counts half-cycles
// (-1 for ever); with `restore` it ends on the start scale.
class ScaleAction : public engine::Component {
public:
    float scaleTime = 1;
    float scaleTo = 1.5f;
    int times = 0;
    bool restore = true;
    bool isScaleX = true;
    bool isScaleY = true;
    float initScale = 0;
    // Scale per second; turns at each end.
    float scaleSpeed = 0;

    void SetScaleInfo(float scaleTime, float scaleTo, int times, bool restore, bool isScaleX,
                      bool isScaleY);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
};
