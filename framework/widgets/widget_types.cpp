/*
 * Hands the widget and motion component classes to engine::RegisterType, one call per class. The
 * class is a template argument, so its header has to be included here. Nothing is kept in this
 * code itself; a new component needs both its include above and its own call in the function.
 */
#include "framework/widgets/widget_types.h"

#include "engine/core/type_info.h"
#include "framework/widgets/animator_ctr.h"
#include "framework/widgets/art_text.h"
#include "framework/widgets/button_interaction.h"
#include "framework/widgets/button_interaction_custom.h"
#include "framework/widgets/button_interaction_variants.h"
#include "framework/widgets/camera_follow.h"
#include "framework/widgets/fade_action.h"
#include "framework/widgets/frame_animation.h"
#include "framework/widgets/magic_wand_behaviour.h"
#include "framework/widgets/move_effects.h"
#include "framework/widgets/scale_action.h"
#include "framework/widgets/screen_shake.h"
#include "framework/widgets/shade_color.h"
#include "framework/widgets/text_dialog_frame.h"
#include "framework/widgets/turn_effects.h"
#include "framework/widgets/ui_autosize_image.h"
#include "framework/widgets/ui_fixed_toggle.h"
#include "framework/widgets/ui_image_gradient.h"
#include "framework/widgets/ui_text_type_writer.h"
#include "framework/widgets/ui_toggle_ext.h"
#include "framework/widgets/ui_tween_mgr.h"
#include "framework/widgets/ui_under_line.h"

// Has to run before a scene or prefab that names one of these components is loaded, since the
// names are known only after registration.
void RegisterWidgetTypes() {
    engine::RegisterType<ButtonInteraction>();
    engine::RegisterType<ButtonInteractionCustom>();
    engine::RegisterType<ButtonInteractionTest>();
    engine::RegisterType<ButtonInteractionTest1>();
    engine::RegisterType<UITweenMgr>();
    engine::RegisterType<UITextTypeWriter>();
    // This class's Describe adds two fields and OnValueChanged by name, whereas those of
    // UITweenMgr and UIUnderLine add nothing to what engine::Component describes.
    engine::RegisterType<UIToggleExt>();
    engine::RegisterType<UIUnderLine>();
    engine::RegisterType<UIAutosizeImage>();
    engine::RegisterType<UIFixedToggle>();
    engine::RegisterType<TextDialogFrame>();
    engine::RegisterType<ArtText>();
    engine::RegisterType<Move2d>();
    engine::RegisterType<MoveLoop>();
    engine::RegisterType<MoveLoopRect>();
    engine::RegisterType<FrameAnimation>();
    engine::RegisterType<ScaleAction>();
    engine::RegisterType<ScreenShake>();
    engine::RegisterType<ShadeColor>();
    engine::RegisterType<UIImageGradient>();
    engine::RegisterType<FadeAction>();
    engine::RegisterType<FlipAction>();
    engine::RegisterType<Rotate>();
    engine::RegisterType<CameraFollow>();
    engine::RegisterType<AnimatorCtr>();
    // This class is in the namespace UI_B, so it needs the qualifier that the others do without.
    engine::RegisterType<UI_B::MagicWandBehaviour>();
}
