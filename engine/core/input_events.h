#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,  // also the phone's back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    Other
};

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Scroll };

// One event from the back end or a test. Positions are screen pixels, origin bottom left.
struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    int pointerId = 0;
    Vector2 position;
    Vector2 scrollDelta;
    KeyCode key = KeyCode::None;
    std::string text;  // typed text for Text events
};

// Events waiting for the input stage, in arrival order.
class InputQueue {
public:
    void Push(InputEvent event) { events_.push_back(std::move(event)); }
    // Hands out and forgets every waiting event.
    std::vector<InputEvent> TakeAll() {
        std::vector<InputEvent> taken;
        taken.swap(events_);
        return taken;
    }
    bool empty() const { return events_.empty(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace engine
