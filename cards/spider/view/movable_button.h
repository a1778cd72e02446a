#pragma once

#include "engine/core/rect_transform.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace CardGame {

// A button that can also be dragged: while movable, a drag moves its rectangle with the
// pointer and reports begin, move and end; a press that became a drag is no click.
class MovableButton final : public engine::Button,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
public:
    // Canvas units per screen pixel; the table canvas sets it for the screen.
    static inline float kPixelScale = 1;

    bool movable = false;

    engine::RectTransform* rectTransform();
    bool isMoved() const { return m_isMoved; }

    engine::UiEvent<>& onBeginDrag() { return m_onBeginDrag; }
    engine::UiEvent<>& onDrag() { return m_onDrag; }
    engine::UiEvent<>& onEndDrag() { return m_onEndDrag; }

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    bool m_isMoved = false;
    engine::UiEvent<> m_onBeginDrag;
    engine::UiEvent<> m_onDrag;
    engine::UiEvent<> m_onEndDrag;
};

}  // namespace CardGame
