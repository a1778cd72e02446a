/*
 * Lays out the advert screen once in the constructor and afterwards changes only its countdown
 * text. The countdown starts blank, so the owner has to call ShowRemaining after construction and
 * again as time passes. The close button does no more than call the function it was given.
 */
#include "native/ad_break_screen.h"

#include <cmath>
#include <string>

#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"

namespace native {

AdBreakScreen::AdBreakScreen(bool rewarded, std::function<void()> onClose)
    : rewarded_(rewarded), canvas_(kObjectName) {
    engine::RectTransform* root = canvas_.root();
    OverlayCanvas::AddText(root, "Title", "Advertisement", 110, {0, 220}, {1000, 170},
                           engine::FontStyle::Bold);
    OverlayCanvas::AddText(root, "Note",
                           "The desktop build shows a short break in place of an advert.", 44,
                           {0, 60}, {900, 140});
    countdown_ = OverlayCanvas::AddText(root, "Countdown", "", 64, {0, -140}, {1000, 110});
    OverlayCanvas::AddButton(root, "Close", "Close", engine::Color::FromBytes(90, 90, 100), {1, 1},
                             {-160, -110}, {260, 110}, std::move(onClose));
}

void AdBreakScreen::ShowRemaining(double seconds) {
    if (countdown_ == nullptr) {
        return;
    }
    // Negative time is held at 0 and fractions round up: 2.1 shows 3, 0.4 shows 1, and 0 appears
    // only when no time is left.
    const int whole = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    countdown_->SetText((rewarded_ ? "Reward in " : "Ends in ") + std::to_string(whole) + " s");
}

}  // namespace native
