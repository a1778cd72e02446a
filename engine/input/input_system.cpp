/*
 * Turns queued input events into handler calls on game objects and into per-frame state that can
 * be polled. The input stage first clears the last frame's flags, then handles held-over and new
 * events in order. Two maps keyed by pointer id are updated side by side: polls_ serves the Input
 * functions, while states_ remembers press, drag and hover targets between events. Targets come
 * from a ray cast followed by a walk up the parents to an object with an enabled handler. Press
 * and drag targets are kept as Refs and looked up again when used, because a handler may have
 * removed them.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/raycaster.h"

namespace engine {
namespace {

InputSystem* g_current = nullptr;

// The components of `object` that implement H and take part in the frame.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject* object) {
    // Collected into a separate list so that a handler which adds or removes components does not
    // disturb the loop that calls them.
    std::vector<Ref<Component>> found;
    if (object == nullptr || !object->activeInHierarchy()) {
        return found;
    }
    for (const auto& component : object->components()) {
        if (component->isActiveAndEnabled() && dynamic_cast<H*>(component.get()) != nullptr) {
            found.emplace_back(component.get());
        }
    }
    return found;
}

// The first object from `start` up its parents with a handler H.
template <class H>
GameObject* FindHandler(GameObject* start) {
    // The search begins at the object itself. An inactive object or a disabled handler does not
    // count, so the search goes on to the parent.
    for (GameObject* object = start; object != nullptr; object = object->parent()) {
        if (!HandlersOn<H>(object).empty()) {
            return object;
        }
    }
    return nullptr;
}

// Calls every handler H on the target and answers whether there were any, not whether the calls
// succeeded. A null target has none and gives false.
template <class H>
bool Execute(GameObject* target, const std::function<void(H&)>& call) {
    const auto handlers = HandlersOn<H>(target);
    for (const Ref<Component>& handler : handlers) {
        // An earlier handler in this loop may have destroyed this component, so its Ref is checked
        // just before the call. The cast below cannot fail because HandlersOn kept only components
        // that are an H.
        if (Component* live = handler.get()) {
            Engine::Guarded([&] { call(*dynamic_cast<H*>(live)); }, "pointer event");
        }
    }
    return !handlers.empty();
}

GameObject* TopHit(Vector2 position) {
    const auto hits = Raycaster::RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    g_current = this;
    // The callback holds this, so the destructor has to remove the stage. StartFrame must run
    // before Process: the flags then describe this frame's events only and stay readable until the
    // next input stage.
    stage_ = engine.AddFrameStage(FrameStage::Input, 0, "input", [this] {
        StartFrame();
        Process(engine_.input().TakeAll());
    });
}

InputSystem::~InputSystem() {
    engine_.RemoveFrameStage(stage_);
    // Leaves the pointer alone when another system has become current since.
    if (g_current == this) {
        g_current = nullptr;
    }
}

InputSystem* InputSystem::current() {
    return g_current;
}

// Casts a new ray on each call, so the answer follows objects that moved under a resting pointer.
// A pointer without a poll entry gives false.
bool InputSystem::IsPointerOverGameObject(int pointerId) const {
    const auto poll = polls_.find(pointerId);
    return poll != polls_.end() && TopHit(poll->second.position) != nullptr;
}

bool InputSystem::KeyHeld(KeyCode key) const {
    return Contains(held_, key);
}

bool InputSystem::KeyDownThisFrame(KeyCode key) const {
    return Contains(down_, key);
}

bool InputSystem::KeyUpThisFrame(KeyCode key) const {
    return Contains(up_, key);
}

void InputSystem::StartFrame() {
    down_.clear();
    up_.clear();
    text_.clear();
    for (auto it = polls_.begin(); it != polls_.end();) {
        PointerPoll& poll = it->second;
        // A released pointer keeps its entry for the rest of the frame, so that its release can be
        // polled, and is dropped here one frame later. If it was pressed again in the frame of its
        // release, it stays.
        if (!poll.pressed && poll.upThisFrame) {
            it = polls_.erase(it);
            continue;
        }
        poll.downThisFrame = poll.upThisFrame = poll.movedThisFrame = false;
        poll.delta = {};
        ++it;
    }
}

void InputSystem::Process(const std::vector<InputEvent>& incoming) {
    // Events held over from the last frame go before the new ones, which keeps the order of
    // arrival. The exchange empties heldOver_ so that it can be filled again below.
    std::vector<InputEvent> events = std::exchange(heldOver_, {});
    events.insert(events.end(), incoming.begin(), incoming.end());
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        if (!Accepts(event)) {
            continue;
        }
        // For a batch of down, up, down of one pointer, this frame delivers the first down and
        // holds up and down. In the next frame StartFrame has cleared downThisFrame, so both are
        // delivered then.
        if (const auto poll = polls_.find(event.pointerId);
            event.type == InputEventType::PointerUp && poll != polls_.end() &&
            poll->second.downThisFrame) {
            // As on a phone, a touch is seen beginning in one frame and ending in a later one:
            // the lift, and all that came after it, waits for the next frame.
            heldOver_.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
            // The held events need another frame even if no new input arrives.
            engine_.RequestWake(0);
            return;
        }
        switch (event.type) {
            case InputEventType::PointerDown:
                PointerDown(event);
                break;
            case InputEventType::PointerMove:
                PointerMove(event);
                break;
            case InputEventType::PointerUp:
                PointerUp(event);
                break;
            case InputEventType::Scroll:
                Scroll(event);
                break;
            case InputEventType::KeyDown:
            case InputEventType::KeyUp:
                KeyChange(event.key, event.type == InputEventType::KeyDown);
                break;
            case InputEventType::Text:
                text_ += event.text;
                break;
        }
    }
}

bool InputSystem::Accepts(const InputEvent& event) const {
    const bool pointer = event.type == InputEventType::PointerDown ||
                         event.type == InputEventType::PointerMove ||
                         event.type == InputEventType::PointerUp;
    if (!pointer || multiTouch_) {
        return true;
    }
    // Single touch: a pointer counts when it is the one held, or when none is held.
    for (const auto& [id, state] : states_) {
        if (state.pressed) {
            return id == event.pointerId;
        }
    }
    // With no pointer held, a press or move is welcome, but a lift needs a known pointer. If
    // finger 1 goes down while finger 0 is held, it is refused and gets no state; should it lift
    // after finger 0 without moving in between, that lift is refused too.
    return event.type != InputEventType::PointerUp || states_.contains(event.pointerId);
}

// Runs before each single handler call. It resolves the press and drag Refs afresh, so a target
// destroyed by the previous handler reads as null, and clears the used mark that handler may have
// set.
PointerEventData& InputSystem::Prepare(PointerState& state) {
    state.data.pointerPress = state.press.get();
    state.data.pointerDrag = state.drag.get();
    state.data.used = false;
    return state.data;
}

// The hit object and all its parents count as hovered. Moving from button A to its sibling B under
// panel P sends exit to A and enter to B; P is in both lists and hears nothing.
void InputSystem::UpdateHover(PointerState& state, GameObject* hit) {
    std::vector<Ref<GameObject>> now;
    for (GameObject* object = hit; object != nullptr; object = object->parent()) {
        now.emplace_back(object);
    }
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* object) {
        return std::any_of(list.begin(), list.end(), [object](const Ref<GameObject>& entry) {
            return entry.get() == object;
        });
    };
    const std::vector<Ref<GameObject>> before = state.hovered;
    // Stored before any handler runs, while the loops below work on the two local lists.
    state.hovered = now;
    state.data.pointerCurrentRaycast = hit;
    for (const Ref<GameObject>& old : before) {
        if (GameObject* object = old.get(); object != nullptr && !contains(now, object)) {
            Execute<IPointerExitHandler>(
                object, [&](IPointerExitHandler& h) { h.OnPointerExit(Prepare(state)); });
        }
    }
    // The list runs from the hit up to the root, so walking it backwards sends enter to parents
    // before children. Exits above go child first.
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (GameObject* object = it->get(); object != nullptr && !contains(before, object)) {
            Execute<IPointerEnterHandler>(
                object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(Prepare(state)); });
        }
    }
}

void InputSystem::PointerDown(const InputEvent& event) {
    PointerState& state = states_[event.pointerId];
    PointerPoll& poll = polls_[event.pointerId];
    poll.delta = event.position - poll.position;
    poll.position = event.position;
    poll.pressed = true;
    poll.downThisFrame = true;

    state.pressed = true;
    state.data.pointerId = event.pointerId;
    state.data.position = event.position;
    state.data.pressPosition = event.position;
    state.data.delta = {};
    state.data.dragging = false;
    state.data.eligibleForClick = true;

    GameObject* hit = TopHit(event.position);
    // Hover comes first, so an object gets its enter before its pointer down.
    UpdateHover(state, hit);

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // The selection is dropped before the down handler runs, so an object that selects itself in
    // OnPointerDown stays selected.
    if (GameObject* selected = selected_.get();
        selected != nullptr &&
        (hit == nullptr || !hit->transform()->IsChildOf(selected->transform()))) {
        selected_ = nullptr;
    }
    // An object with only a click handler is still remembered as the press. It gets no pointer
    // down, but can be clicked on release.
    state.press = press != nullptr ? press : FindHandler<IPointerClickHandler>(hit);
    state.drag = FindHandler<IDragHandler>(hit);
    if (press != nullptr) {
        Execute<IPointerDownHandler>(
            press, [&](IPointerDownHandler& h) { h.OnPointerDown(Prepare(state)); });
    }
}

void InputSystem::PointerMove(const InputEvent& event) {
    PointerState& state = states_[event.pointerId];
    PointerPoll& poll = polls_[event.pointerId];
    // The polled delta adds up over the frame, while the delta given to handlers covers one event.
    // For a pointer last seen at x 10 that moves to 14 and then 20 in one frame, the poll ends at
    // 10 and the handlers see 4 and then 6.
    poll.delta += event.position - poll.position;
    poll.position = event.position;
    poll.movedThisFrame = true;

    state.data.pointerId = event.pointerId;
    state.data.delta = event.position - state.data.position;
    state.data.position = event.position;
    UpdateHover(state, TopHit(event.position));
    // A pointer that is not pressed, such as a hovering mouse, only updates hover.
    if (!state.pressed) {
        return;
    }
    // The distance is measured from the press, not from the last event. With the default threshold
    // of 10, a press at (100, 100) starts to drag at (106, 108), which is exactly 10 away.
    if (!state.data.dragging && state.drag.get() != nullptr &&
        Vector2::Distance(event.position, state.data.pressPosition) >= dragThreshold_) {
        state.data.dragging = true;
        Execute<IBeginDragHandler>(state.drag.get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(Prepare(state)); });
        // When one object takes both press and drag, it keeps the press and can still be clicked
        // after the drag.
        if (state.press.get() != state.drag.get() && state.press.get() != nullptr) {
            Execute<IPointerUpHandler>(
                state.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(Prepare(state)); });
            state.press = nullptr;
            state.data.eligibleForClick = false;
        }
    }
    // Not an else branch: the move that begins the drag also delivers its first OnDrag.
    if (state.data.dragging && state.drag.get() != nullptr) {
        Execute<IDragHandler>(state.drag.get(), [&](IDragHandler& h) { h.OnDrag(Prepare(state)); });
    }
}

void InputSystem::PointerUp(const InputEvent& event) {
    // A lift at a new position is first played as a move, so hover and drag reach the final point
    // before the release is handled.
    if (event.position.x != polls_[event.pointerId].position.x ||
        event.position.y != polls_[event.pointerId].position.y) {
        InputEvent move = event;
        move.type = InputEventType::PointerMove;
        PointerMove(move);
    }
    PointerState& state = states_[event.pointerId];
    PointerPoll& poll = polls_[event.pointerId];
    poll.pressed = false;
    poll.upThisFrame = true;
    // Without a press there is no target to release; only the polled state changes.
    if (!state.pressed) {
        return;
    }
    state.pressed = false;
    state.data.position = event.position;
    state.data.delta = {};

    GameObject* hit = TopHit(event.position);
    GameObject* press = state.press.get();
    if (press != nullptr) {
        Execute<IPointerUpHandler>(press,
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(Prepare(state)); });
        // The nearest click handler at the release point must be the object that took the press.
        // If a child handles only pointer down inside a clickable parent, the child takes the
        // press, the search finds the parent, and no click is sent.
        if (state.data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press) {
            Execute<IPointerClickHandler>(
                press, [&](IPointerClickHandler& h) { h.OnPointerClick(Prepare(state)); });
        }
    }
    // End drag follows pointer up and click. The press and drag targets are cleared only
    // afterwards, so these handlers still see them in the event data.
    if (state.data.dragging && state.drag.get() != nullptr) {
        Execute<IEndDragHandler>(state.drag.get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(Prepare(state)); });
    }
    state.data.dragging = false;
    state.press = nullptr;
    state.drag = nullptr;
    if (event.pointerId != 0) {
        // A finger lifted is no longer over anything.
        UpdateHover(state, nullptr);
        // Erased last because state refers to this map entry. Pointer 0 keeps its entry, and with
        // it the objects it hovers. The poll entry remains until the next StartFrame so that the
        // release can be read.
        states_.erase(event.pointerId);
    }
}

void InputSystem::Scroll(const InputEvent& event) {
    PointerState& state = states_[event.pointerId];
    const Vector2 position = polls_[event.pointerId].position;
    state.data.position = position;
    state.data.scrollDelta = event.scrollDelta;
    if (GameObject* target = FindHandler<IScrollHandler>(TopHit(position))) {
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(Prepare(state)); });
    }
    // The event data lives on between events, so the scroll amount is reset to keep it out of
    // later pointer events.
    state.data.scrollDelta = {};
}

// A repeated key down leaves one entry in held_ but is added to down_ again, so it reads as down
// in that frame too. A key pressed and released within one frame is in both down_ and up_, but not
// in held_.
void InputSystem::KeyChange(KeyCode key, bool down) {
    if (down) {
        if (!Contains(held_, key)) {
            held_.push_back(key);
        }
        down_.push_back(key);
    } else {
        held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
        up_.push_back(key);
    }
}

// ---- Input ----

namespace {

// Prefers pointer 0, else takes the lowest id, because the map is sorted by id. Null without a
// system or without pointers.
const InputSystem::PointerPoll* Primary() {
    const InputSystem* system = InputSystem::current();
    if (system == nullptr || system->pointers().empty()) {
        return nullptr;
    }
    const auto& pointers = system->pointers();
    const auto zero = pointers.find(0);
    return zero != pointers.end() ? &zero->second : &pointers.begin()->second;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const auto* poll = Primary();
    return button == 0 && poll != nullptr && poll->downThisFrame;
}

bool Input::GetMouseButton(int button) {
    const auto* poll = Primary();
    // In the frame of the release this is already false, unless the pointer was pressed again in
    // that same frame.
    return button == 0 && poll != nullptr && (poll->pressed || poll->downThisFrame);
}

bool Input::GetMouseButtonUp(int button) {
    const auto* poll = Primary();
    return button == 0 && poll != nullptr && poll->upThisFrame;
}

Vector2 Input::mousePosition() {
    const auto* poll = Primary();
    return poll != nullptr ? poll->position : Vector2{};
}

int Input::touchCount() {
    const InputSystem* system = InputSystem::current();
    return system != nullptr ? static_cast<int>(system->pointers().size()) : 0;
}

// The index is a place in id order, not a finger id, and it can shift when another pointer goes
// away; follow a finger by fingerId. An index out of range gives a default Touch, whose phase
// reads Began, so check touchCount first.
Touch Input::GetTouch(int index) {
    const InputSystem* system = InputSystem::current();
    if (system == nullptr || index < 0 || index >= touchCount()) {
        return {};
    }
    auto it = system->pointers().begin();
    std::advance(it, index);
    const InputSystem::PointerPoll& poll = it->second;
    Touch touch;
    touch.fingerId = it->first;
    touch.position = poll.position;
    touch.deltaPosition = poll.delta;
    // Several flags can be set in one frame and the first match wins: a finger that moved and
    // lifted reads Ended, and one that went down and moved reads Began.
    touch.phase = poll.downThisFrame    ? TouchPhase::Began
                  : poll.upThisFrame    ? TouchPhase::Ended
                  : poll.movedThisFrame ? TouchPhase::Moved
                                        : TouchPhase::Stationary;
    return touch;
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->KeyDownThisFrame(key);
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->KeyHeld(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->KeyUpThisFrame(key);
}

std::string Input::inputString() {
    const InputSystem* system = InputSystem::current();
    return system != nullptr ? system->textThisFrame() : std::string();
}

bool Input::multiTouchEnabled() {
    const InputSystem* system = InputSystem::current();
    // Without a system this answers true, which is also what a new system starts with.
    return system == nullptr || system->multiTouchEnabled();
}

void Input::SetMultiTouchEnabled(bool enabled) {
    // The setting lives in the system, so without one the call has no effect and nothing is kept
    // for a later system.
    if (InputSystem* system = InputSystem::current()) {
        system->SetMultiTouchEnabled(enabled);
    }
}

}  // namespace engine
