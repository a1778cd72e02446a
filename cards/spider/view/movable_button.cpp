/*
 * Moves a button's rectangle with the pointer while it is movable, and raises a moved flag from
 * drag begin to drag end that holds back any click arriving in between.
 */
#include "cards/spider/view/movable_button.h"

namespace CardGame {

engine::RectTransform* MovableButton::rectTransform() {
    if (_rectTransform == nullptr) {
        _rectTransform = GetComponent<engine::RectTransform>();
    }
    return _rectTransform.get();
}

void MovableButton::OnBeginDrag(engine::PointerEventData& /*event*/) {
    if (!movable) {
        return;
    }
    m_isMoved = true;
    m_onBeginDrag.Invoke();
}

void MovableButton::OnDrag(engine::PointerEventData& event) {
    if (!movable) {
        return;
    }
    if (engine::RectTransform* rect = rectTransform()) {
        // The delta is in screen pixels, the position in canvas units: at a scale of 0.5, ten
        // pixels move the button five units.
        rect->SetAnchoredPosition(rect->anchoredPosition() + event.delta * kPixelScale);
    }
    m_onDrag.Invoke();
}

void MovableButton::OnEndDrag(engine::PointerEventData& /*event*/) {
    if (!movable) {
        return;
    }
    m_isMoved = false;
    m_onEndDrag.Invoke();
}

void MovableButton::OnPointerClick(engine::PointerEventData& event) {
    if (!m_isMoved) {
        Button::OnPointerClick(event);
    }
}

}  // namespace CardGame
