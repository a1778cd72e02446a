#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The overlay in front of the game while an advert starts: it darkens the screen, shows a
// loading picture and text and blocks the back key; once its lock has passed it freezes the
// game (time scale 0, sound paused) and a tap takes it away, running the optional cancel action
// once. The UI manager's global control ADBreak; its openings are counted.
class ADBreak : public engine::Component {
public:
    // Opens the overlay (one more opening), replaces the cancel action (also by none) and
    // restarts the lock.
    static void Show(float lockDuration, std::function<void()> manualCancelCallback);
    // Closes one opening; the overlay goes when none is left.
    static void Hide();

    // Starts the show routine again on an open overlay.
    void ShowDelayOneFrame();
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static ADBreak* Find(engine::GameObject* overlay);
    engine::Routine ShowLater();
    void CancelLockTimer();
    void SetButtonInteractable(bool interactable);

    float m_oldTimeScale = 1;
    float m_lockDuration = 0;
    std::function<void()> m_manualCancelCallback;
    int m_nTimer = -1;
    engine::Ref<engine::Image> m_imageMask;
    engine::Ref<engine::Image> m_imageLoading;
    engine::Ref<engine::Text> m_textLoading;
    engine::RoutineHandle m_showRoutine;
};
