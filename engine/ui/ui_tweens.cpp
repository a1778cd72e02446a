/*
 * Each function here builds a tween by handing TweenProperty a component, a getter, a setter, an
 * end value and a duration. The lambdas capture nothing and receive the component as a parameter,
 * so they hold no pointer that could outlive it. Values are written through the component's public
 * setters, so a tween step has the same effects as setting the property by hand.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/object_tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {

Tween TweenColor(Graphic* graphic, Color end, float duration) {
    return TweenProperty<Color>(
        graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); },
        end, duration);
}

Tween TweenFade(Graphic* graphic, float endAlpha, float duration) {
    return TweenProperty<float>(
        graphic, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            // The colour is read again on each write, so red, green and blue changed during the
            // fade are kept. With (1, 0, 0, 1), a step to 0.5 writes (1, 0, 0, 0.5).
            Color c = g.color();
            c.a = a;
            g.SetColor(c);
        },
        endAlpha, duration);
}

Tween TweenFade(CanvasGroup* group, float endAlpha, float duration) {
    return TweenProperty<float>(
        group, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); }, endAlpha, duration);
}

Tween TweenFillAmount(Image* image, float end, float duration) {
    return TweenProperty<float>(
        image, [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); }, end, duration);
}

Tween TweenValue(Slider* slider, float end, float duration) {
    return TweenProperty<float>(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, end,
        duration);
}

Tween TweenNormalizedPos(ScrollRect* scroll, Vector2 end, float duration) {
    return TweenProperty<Vector2>(
        scroll, [](ScrollRect& s) { return s.normalizedPosition(); },
        [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); }, end, duration);
}

// Uses the horizontal accessors alone, whereas TweenNormalizedPos writes a whole Vector2 at each
// step and would compete with this tween.
Tween TweenHorizontalNormalizedPos(ScrollRect* scroll, float end, float duration) {
    return TweenProperty<float>(
        scroll, [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); }, end, duration);
}

Tween TweenVerticalNormalizedPos(ScrollRect* scroll, float end, float duration) {
    return TweenProperty<float>(
        scroll, [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, end, duration);
}

}  // namespace engine
