#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;
class Slider;

// Tweens of UI properties, linked to their component as the transform tweens are: the
// component is the target, the tween dies with it, and a null component gives a dead handle.

// A graphic's (image's, text's) colour, or only its alpha.
Tween TweenColor(Graphic* graphic, Color end, float duration);
Tween TweenFade(Graphic* graphic, float endAlpha, float duration);
Tween TweenFade(CanvasGroup* group, float endAlpha, float duration);
Tween TweenFillAmount(Image* image, float end, float duration);
Tween TweenValue(Slider* slider, float end, float duration);
Tween TweenNormalizedPos(ScrollRect* scroll, Vector2 end, float duration);
Tween TweenHorizontalNormalizedPos(ScrollRect* scroll, float end, float duration);
Tween TweenVerticalNormalizedPos(ScrollRect* scroll, float end, float duration);

}  // namespace engine
