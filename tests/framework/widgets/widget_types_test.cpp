/*
 * Checks that a JSON template can name widgets by type, set their fields and point them at other
 * objects. The types are registered first, then the template is parsed into a prefab and
 * instantiated under the canvas, and the resulting components are compared with the values written
 * in the text. Many of the widgets named there are not looked at afterwards; for them the test
 * asks only that the prefab loads and instantiates. A widget added to the template needs its type
 * registered before the text is used.
 */
#include "framework/widgets/widget_types.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/ui_types.h"
#include "framework/widgets/animator_ctr.h"
#include "framework/widgets/button_interaction_custom.h"
#include "framework/widgets/magic_wand_behaviour.h"
#include "framework/widgets/scale_action.h"
#include "framework/widgets/screen_shake.h"
#include "framework/widgets/ui_toggle_ext.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

// A template as the UI files write them, naming widgets, their fields and their references.
constexpr const char* kTemplate = R"({
  "name": "Panel",
  "components": [
    {"type": "RectTransform"},
    {"type": "ScreenShake", "fields": {"cam": {"ref": "Panel"}, "shakeTime": 0.25}},
    {"type": "UIToggleExt", "fields": {"checkedContent": {"ref": "Panel/Play"},
                                       "uncheckedContent": {"ref": "Panel/Glow"}}}
  ],
  "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform"},
      {"type": "Image"},
      {"type": "ButtonInteractionCustom", "fields": {"interactionType": 2,
                                                    "pressedEndScale": 0.8,
                                                    "m_highlightValue": 0.5}}
    ]},
    {"name": "Glow", "components": [
      {"type": "RectTransform"},
      {"type": "Animator"},
      {"type": "ScaleAction", "fields": {"scaleTo": 1.2, "times": -1, "isScaleY": false}},
      {"type": "AnimatorCtr", "fields": {"interval": 2, "resetScaleWhenStop": true}},
      {"type": "UI_B::MagicWandBehaviour", "fields": {"m_spAnim": {"ref": "Panel/Glow"}}},
      {"type": "FadeAction", "fields": {"times": 2, "minOpacity": 0.3}},
      {"type": "FlipAction", "fields": {"targetAngleY": 180}},
      {"type": "Rotate", "fields": {"forever": true, "rotateSpeed": 90}},
      {"type": "ShadeColor", "fields": {"_topColor": "#FFCC00"}},
      {"type": "ArtText", "fields": {"mText": "12", "align": 1, "gapX": 2}},
      {"type": "UITextTypeWriter"},
      {"type": "TextDialogFrame"},
      {"type": "FrameAnimation", "fields": {"interval": 0.2, "times": 3}},
      {"type": "Move2d", "fields": {"to": [10, 20], "duration": 0.5}},
      {"type": "MoveLoop", "fields": {"velocityX": 4, "maxX": 9, "timer": 2}},
      {"type": "MoveLoopRect", "fields": {"rectTrans": {"ref": "Panel/Glow"}, "offsetY": 3}},
      {"type": "CameraFollow", "fields": {"player": {"ref": "Panel/Play"}}}
    ]}
  ]
})";

using WidgetTypesTest = WidgetTest;

TEST_F(WidgetTypesTest, TemplatesNameWidgetsAndTheirFields) {
    // Registration comes before the template is used, since it names its components by string.
    // Animator is registered separately here because the template needs it as well.
    engine::RegisterUiTypes();
    engine::RegisterType<engine::Animator>();
    RegisterWidgetTypes();
    const auto prefab = engine::Prefab::FromText(kTemplate, "Panel.json");
    // ASSERT rather than EXPECT, because the lines below dereference the result.
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* panel = prefab->Instantiate(canvas);
    ASSERT_NE(panel, nullptr);

    // Find takes a path below the panel, while the references in the template begin with the
    // root's own name, as in Panel/Play.
    engine::GameObject* play = panel->transform()->Find("Play")->gameObject();
    engine::GameObject* glow = panel->transform()->Find("Glow")->gameObject();
    const auto* press = play->GetComponent<ButtonInteractionCustom>();
    // The template gives the number 2, which has to arrive as this enumerator.
    EXPECT_EQ(press->interactionType, ButtonInteractionType::Animation);
    EXPECT_FLOAT_EQ(press->pressedEndScale, 0.8f);
    EXPECT_FLOAT_EQ(press->m_highlightValue, 0.5f);
    // A reference names an object, and the type of the field decides what it yields: cam receives
    // the RectTransform found on Panel.
    EXPECT_EQ(panel->GetComponent<ScreenShake>()->cam.get(),
              panel->GetComponent<engine::RectTransform>());
    // Here the field holds a game object, so the same kind of reference gives the object itself.
    EXPECT_EQ(panel->GetComponent<UIToggleExt>()->checkedContent.get(), play);
    // The widget refers to the very object it sits on, and the reference resolves to the Animator
    // there.
    EXPECT_EQ(glow->GetComponent<UI_B::MagicWandBehaviour>()->m_spAnim.get(),
              glow->GetComponent<engine::Animator>());
    // A negative number has to come through with its sign.
    EXPECT_EQ(glow->GetComponent<ScaleAction>()->times, -1);
    EXPECT_TRUE(glow->GetComponent<AnimatorCtr>()->resetScaleWhenStop);
    // The pulse found the animator of its own object when it woke.
    EXPECT_EQ(glow->GetComponent<AnimatorCtr>()->animator.get(),
              glow->GetComponent<engine::Animator>());
}

}  // namespace
