/*
 * Supplies two animator controllers, each built from JSON embedded here. Both animate the x and y
 * scale at path "Icon" with the same keys, so the icon keeps its proportions. Each getter parses
 * on first use and returns the same shared controller afterwards.
 */
#include "shell/bars/control_bar_clips.h"

#include "engine/json/json.h"

namespace ControlBarClips {

namespace {

// Curve keys are time and value pairs. HintDefault holds scale 1; HintIcon swells twice to 1.22,
// at 0.2 and 0.6, then rests at 1 from 0.8 to the end.
constexpr const char* kHintJson = R"({
  "name": "HintButton",
  "clips": [
    {"name": "HintDefault", "length": 0.1,
     "curves": [{"path": "Icon", "property": "scale.x", "curve": [[0, 1], [0.1, 1]]},
                {"path": "Icon", "property": "scale.y", "curve": [[0, 1], [0.1, 1]]}]},
    {"name": "HintIcon", "length": 1.0,
     "curves": [{"path": "Icon", "property": "scale.x",
                 "curve": [[0, 1], [0.2, 1.22], [0.4, 1], [0.6, 1.22], [0.8, 1], [1.0, 1]]},
                {"path": "Icon", "property": "scale.y",
                 "curve": [[0, 1], [0.2, 1.22], [0.4, 1], [0.6, 1.22], [0.8, 1], [1.0, 1]]}]}
  ],
  "layers": [{"name": "Base", "default": "HintDefault",
              "states": [{"name": "HintDefault", "motion": "HintDefault"},
                         {"name": "HintIcon", "motion": "HintIcon"}]}]
})";

// A single pop: up to 1.3 at 0.1, down to 0.94 at 0.22, back to 1 at 0.3. Its only state is also
// the default one.
constexpr const char* kThemesJson = R"({
  "name": "PlayButton",
  "clips": [
    {"name": "Themes", "length": 0.35,
     "curves": [{"path": "Icon", "property": "scale.x",
                 "curve": [[0, 1], [0.1, 1.3], [0.22, 0.94], [0.3, 1]]},
                {"path": "Icon", "property": "scale.y",
                 "curve": [[0, 1], [0.1, 1.3], [0.22, 0.94], [0.3, 1]]}]}
  ],
  "layers": [{"name": "Base", "default": "Themes",
              "states": [{"name": "Themes", "motion": "Themes"}]}]
})";

std::shared_ptr<engine::AnimatorController> Parse(const char* text, const char* name) {
    const auto json = engine::json::Parse(text);
    return json ? engine::AnimatorController::FromJson(*json, name) : nullptr;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> Hint() {
    // The static keeps a null result too, so a text that failed to parse is not tried again.
    static const std::shared_ptr<engine::AnimatorController> controller =
        Parse(kHintJson, "HintButton");
    return controller;
}

std::shared_ptr<engine::AnimatorController> Themes() {
    static const std::shared_ptr<engine::AnimatorController> controller =
        Parse(kThemesJson, "PlayButton");
    return controller;
}

}  // namespace ControlBarClips
