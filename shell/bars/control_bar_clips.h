#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

// The control bar's button animations; paths are under the button that carries the animator.
namespace ControlBarClips {

// On the hint button: "HintIcon" pulses the bulb, "HintDefault" leaves it at rest.
std::shared_ptr<engine::AnimatorController> Hint();
// On the play-menu button: "Themes" bounces its icon as a won theme item arrives.
std::shared_ptr<engine::AnimatorController> Themes();

}  // namespace ControlBarClips
