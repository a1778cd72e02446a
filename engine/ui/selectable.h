#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// A control the pointer can press. With the colour tint transition its target graphic is tinted
// by state: normal, highlighted (pointer over it), pressed (held on it) or disabled (not
// interactable itself or by a canvas group above it).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable itself and allowed by the canvas groups above it.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    ColorBlock colors() const;
    void SetColors(const ColorBlock& colors);
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    static void Describe(TypeBuilder& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool isPointerDown() const { return pointerDown_; }

private:
    void ApplyState(bool instant);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Color normalColor_ = Color::white();
    Color highlightedColor_ = Color::FromBytes(245, 245, 245);
    Color pressedColor_ = Color::FromBytes(200, 200, 200);
    Color disabledColor_ = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier_ = 1;
    float fadeDuration_ = 0.1f;
    Ref<Graphic> targetGraphic_;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool applied_ = false;
    SelectionState appliedState_ = SelectionState::Normal;
    // The canvas groups' verdict, kept while CanvasGroup::changeCount() stays.
    mutable std::uint64_t groupsAskedAt_ = ~std::uint64_t{0};
    mutable bool groupsAllow_ = true;
};

// Calls its click listeners when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& onClick() { return onClick_; }
    void OnPointerClick(PointerEventData& event) override;
    // A click from code (as if tapped), when active and interactable.
    void Press();

    static void Describe(TypeBuilder& type) { Selectable::Describe(type); }

private:
    UiEvent<> onClick_;
};

}  // namespace engine
