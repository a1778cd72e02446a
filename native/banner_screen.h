#pragma once

#include <memory>
#include <string>

#include "native/overlay_canvas.h"

namespace native {

// What the stand-in shows for a banner request: a strip of its own along the bottom (or top) of
// the window, "Advertisement" and the request's token, over the game but taking no touches.
class BannerScreen {
public:
    static constexpr const char* kObjectName = "Desktop Banner";
    // The strip's height in canvas units of the 1080 x 1920 reference.
    static constexpr float kHeight = 150;
    // The strip's height in pixels on the screen as it is now, shown or not (a phone's banner
    // slot has its height before an advert fills it).
    static float PixelHeight();

    // Shows the strip for the request, or takes it away.
    void Apply(bool visible, bool top, const std::string& token);
    bool IsShowing() const { return canvas_ != nullptr; }

private:
    std::unique_ptr<OverlayCanvas> canvas_;
};

}  // namespace native
