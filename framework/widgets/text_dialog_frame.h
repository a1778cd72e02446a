#pragma once

#include <functional>

#include "engine/core/component.h"

// Turns the animation events of a text frame's appear, disappear and collapse clips into
// callbacks.
class TextDialogFrame : public engine::Component {
public:
    std::function<void()> frameEventAppearFinished;
    std::function<void()> frameEventDisappearFinished;
    std::function<void()> frameEventCollapseFinished;

    void FrameEventAppearFinished();
    void FrameEventDisappearFinished();
    void FrameEventCollapseFinished();

    static void Describe(engine::TypeBuilder& type);
};
