#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input_events.h"
#include "engine/core/object.h"
#include "engine/input/pointer_events.h"

namespace engine {

class GameObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Turns the engine's input queue into pointer events for the objects under the pointers and into
// the state that Input polls. It drains the queue in the frame's input stage while it exists;
// one exists at a time (current()).
//
// A press goes to the first object up from the top-most ray-cast hit that handles pointer down
// (or, failing that, click); a drag to the first that handles drag, once the pointer has moved
// pixelDragThreshold pixels from the press. A drag taken by another object than the press sends
// the press its pointer up and cancels the click. Releasing over the object that took the press
// clicks it.
class InputSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Null when there is none.
    static InputSystem* current();

    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // The object that has the keyboard (an input field being edited), null when none. A press
    // anywhere else clears it.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

    // True when a ray cast at the pointer's last position hits anything.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // Delivers events now (the input stage calls it with the queue's events). The lift of a
    // pointer that went down in this frame, and every event after it, waits for the next frame.
    void Process(const std::vector<InputEvent>& incoming);

    // ---- state read by Input ----
    struct PointerPoll {
        Vector2 position;
        Vector2 delta;
        bool pressed = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
        bool movedThisFrame = false;
    };
    const std::map<int, PointerPoll>& pointers() const { return polls_; }
    bool KeyHeld(KeyCode key) const;
    bool KeyDownThisFrame(KeyCode key) const;
    bool KeyUpThisFrame(KeyCode key) const;
    const std::string& textThisFrame() const { return text_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        std::vector<Ref<GameObject>> hovered;
    };

    void StartFrame();
    bool Accepts(const InputEvent& event) const;
    void PointerDown(const InputEvent& event);
    void PointerMove(const InputEvent& event);
    void PointerUp(const InputEvent& event);
    void Scroll(const InputEvent& event);
    void KeyChange(KeyCode key, bool down);
    // Sends exit to the objects the pointer left and enter to those it entered.
    void UpdateHover(PointerState& state, GameObject* hit);
    PointerEventData& Prepare(PointerState& state);

    Engine& engine_;
    int stage_ = 0;
    float dragThreshold_ = 10;
    bool multiTouch_ = true;
    Ref<GameObject> selected_;
    std::map<int, PointerState> states_;
    std::map<int, PointerPoll> polls_;
    std::vector<KeyCode> held_;
    std::vector<KeyCode> down_;
    std::vector<KeyCode> up_;
    std::string text_;
    std::vector<InputEvent> heldOver_;
};

// Polling of this frame's input (mouse, touches and keys), as the input stage left it.
class Input {
public:
    // Button 0 is the primary pointer (the mouse, or the first touch); others read false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // Pointers held, pressed or released this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed this frame.
    static std::string inputString();
    // With multi-touch off only the first pointer down counts.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
