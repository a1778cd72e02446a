#pragma once

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

// Screen rectangles of UI elements, for anchoring native sheets to them.
class RyUI {
public:
    // The element's rectangle in screen pixels: its top-left corner as (x, y), with y counted up
    // from the bottom of the screen, and its width and height. The zero rectangle for an element
    // that no canvas draws.
    static engine::Rect ToScreenRect(const engine::RectTransform* rcTrans);
};
