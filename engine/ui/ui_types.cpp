/*
 * Makes the UI component classes known to the type registry, with one RegisterType call for each
 * class. The list is written out by hand, so a new component needs its own line here and its
 * header among the includes.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/mesh_effects.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

// Nothing is registered as a side effect of linking a component; its type becomes known from here
// only once this has run.
void RegisterUiTypes() {
    RegisterType<Canvas>();
    RegisterType<CanvasScaler>();
    RegisterType<CanvasGroup>();
    RegisterType<Image>();
    RegisterType<RawImage>();
    RegisterType<Text>();
    RegisterType<Button>();
    RegisterType<Toggle>();
    RegisterType<ToggleGroup>();
    RegisterType<Slider>();
    RegisterType<ScrollRect>();
    RegisterType<RectMask2D>();
    RegisterType<Mask>();
    RegisterType<InputField>();
    RegisterType<LayoutElement>();
    RegisterType<HorizontalLayoutGroup>();
    RegisterType<VerticalLayoutGroup>();
    RegisterType<GridLayoutGroup>();
    RegisterType<ContentSizeFitter>();
    RegisterType<Shadow>();
    RegisterType<Outline>();
}

}  // namespace engine
