#pragma once

#include "engine/core/component.h"

namespace engine {

// Cuts the drawing and the ray casts of its children to its rectangle (the screen-aligned box
// around it when rotated).
class RectMask2D final : public Component {
public:
    static void Describe(TypeBuilder& type) { Component::Describe(type); }
};

// The same cut, by the rectangle of the graphic on its object, which is drawn only when
// showMaskGraphic is on.
class Mask final : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

    static void Describe(TypeBuilder& type) {
        Component::Describe(type);
        type.Field("showMaskGraphic", &Mask::showMaskGraphic_);
    }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
