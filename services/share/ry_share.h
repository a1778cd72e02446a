#pragma once

#include "bridge/static_event.h"
#include "engine/core/math.h"

// Shares the game through the system share sheet and reports the outcome on its own event; also
// writes the feedback mail that the settings and the rate dialog open.
class RyShare {
public:
    using OnMessengerShare = StaticEvent<bool>;

    static inline OnMessengerShare eventMessengerShare;

    // The share text and the game's social page, the sheet anchored at the screen rectangle.
    static void Share2Messenger(const engine::Rect& sourceRect);
    // Opens a mail to the feedback address, with the app's name and version in the subject and
    // the device's details in the body.
    static void Feedback2Mail();
    static void OnOSShareDidFinished(bool succeed);
};
