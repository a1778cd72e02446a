#pragma once

#include <functional>

#include "engine/core/object.h"
#include "native/overlay_canvas.h"

namespace engine {
class Text;
}

namespace native {

// What the stand-in shows during its advert break: "Advertisement" on a dark full-screen
// overlay, a countdown of the break and a close button.
class AdBreakScreen {
public:
    static constexpr const char* kObjectName = "Desktop Advertisement";

    AdBreakScreen(bool rewarded, std::function<void()> onClose);

    // Shows the whole seconds left, rounded up.
    void ShowRemaining(double seconds);

private:
    bool rewarded_;
    OverlayCanvas canvas_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace native
