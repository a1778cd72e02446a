#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

// The experience bar as the top bar drives it: the levels' experience bar derives from it and
// sits in the top bar's experience slot.
class ExpBarBase : public engine::Component {
public:
    using Action = std::function<void()>;

    // Shows the stored experience at once.
    virtual void ShowExp() = 0;
    // Flies `exp` tokens from `startPosition` into the bar and fills it; the callback runs when
    // the fill is over (at once for no gain).
    virtual void ExpTokensFly(int exp, engine::Vector3 startPosition, Action finishedCallback) = 0;
};
