#pragma once

#include "cards/actions.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace CardGame {

// The hint light of a pile: six blinks of duration / 6 each, ending out and hidden.
class PileLightBlink {
public:
    engine::Ref<engine::Image> light;

    // The callback is required; it comes once, after the light went out.
    void Play(float duration, ActionVoid<> finishedCallback);
    void Stop();

private:
    engine::Sequence m_animationSeq;
};

}  // namespace CardGame
