#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

enum class ButtonInteractionType { None = 0, Color = 1, Animation = 2 };

// Press feedback of a button: on pointer down it tints the images under root (Color) or shrinks
// root (Animation), on release it restores them; all on real time, so it works while the game
// is paused. Subclasses add their own effects through the three CustomInteraction hooks.
class ButtonInteraction : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
public:
    ButtonInteractionType interactionType = ButtonInteractionType::Color;
    // The object whose images and scale are animated; the own object when none is set.
    engine::Ref<engine::GameObject> root;
    engine::Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
    // Duration of both the colour and the scale animations.
    float pressedColorDuration = 0.1f;
    float pressedEndScale = 0.9f;
    // True: tint every active image under root; false: only `images`.
    bool isAllImage = true;
    std::vector<engine::Ref<engine::Image>> images;
    // The rest scale; x of 0 or less is taken from root at the first press. Scales written
    // from it have a depth of 0 (the pressed scale of Animation has 1).
    engine::Vector2 originalScale{1, 1};

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;

    // Records the current colour of each image to tint (Color only).
    void SetOriginalColor();
    // The recorded colours, in the order they were recorded.
    const std::vector<std::pair<engine::Ref<engine::Image>, engine::Color>>& originalColor() const {
        return m_originalColor;
    }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

    virtual void CustomInteraction_OnPointerDown() {}
    virtual void CustomInteraction_OnPointerUp() {}
    virtual void CustomInteraction_Init() {}

    engine::Transform* rootTransform() const;
    // originalScale times `factor`, with the given depth.
    engine::Vector3 ScaledRest(float factor, float depth = 0) const;

private:
    void RecordColor(engine::Image* image);
    void KillColorTweens();
    void KillScaleTweens();

    std::vector<std::pair<engine::Ref<engine::Image>, engine::Color>> m_originalColor;
    std::vector<engine::Tween> doColorTweeners;
    std::vector<engine::Tween> doScaleTweeners;
};
