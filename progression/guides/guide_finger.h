#pragma once

#include <memory>

#include "engine/anim/skeleton_data.h"
#include "engine/core/component.h"

// Gives the guide finger's skeletal graphic (on the same object) its two animations: the
// looping tap "finger_an" and the one-shot flick "finger_out"; the hand follows the bone "hand".
class GuideFinger final : public engine::Component {
public:
    static constexpr const char* kHandBone = "hand";

    static std::shared_ptr<engine::SkeletonData> FingerData();

protected:
    void Awake() override;
};
