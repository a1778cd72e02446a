#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are screen pixels, origin bottom left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    // Movement since the last event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    // The object under the pointer (the top-most ray-cast hit), null when none.
    GameObject* pointerCurrentRaycast = nullptr;
    // The object that took the press, and the one that takes the drag.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    // Cleared when a drag starts on another object than the press, so no click follows.
    bool eligibleForClick = false;
    // Set by a handler to stop the event going further (only bubbling events look at it).
    bool used = false;
};

// Handlers a component implements to receive pointer events. Down, click, begin drag, drag, end
// drag and scroll go to the first object up from the hit that has the handler; enter and exit go
// to every object entered or left.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

}  // namespace engine
