#pragma once

#include <functional>
#include <memory>

#include "native/overlay_canvas.h"

namespace native {

// The stand-in's advert-consent screen: a short text with Accept and Decline over a dark
// overlay. One question at a time; the screen goes when the player answers.
class ConsentPrompt {
public:
    static constexpr const char* kObjectName = "Desktop Consent";

    using Answer = std::function<void(bool accepted)>;

    // False (and nothing shown) while a question is already open.
    bool Ask(Answer answer);
    bool IsOpen() const { return canvas_ != nullptr; }

private:
    void Answered(bool accepted);

    std::unique_ptr<OverlayCanvas> canvas_;
    Answer answer_;
};

}  // namespace native
