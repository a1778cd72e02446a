#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

// Marks a button (or toggle) that a guide may point at by its tag. Listed with the guide task
// while enabled; shows the free guide, a finger on the button that leaves the screen usable.
class GuideButton : public engine::Component {
public:
    enum class AniType { LOOP = 0, ONCE = 1 };
    using Callback = std::function<void()>;

    static constexpr const char* kFingerLoop = "finger_an";
    static constexpr const char* kFingerOut = "finger_out";

    // The guide dialog's mask while this button is lifted (alpha on the 0..1 scale).
    engine::Color maskColor{0, 0, 0, 180};
    // Seconds before a guide on this button shows.
    float delay = 0;
    // Pulse while lifted by the guide dialog.
    bool animated = true;
    engine::Vector2 fingerOffset;
    std::string guideTag;
    AniType m_type = AniType::LOOP;
    // Punched with every flick of the ONCE finger.
    engine::Ref<engine::Transform> m_trAniNode;
    // Period of the ONCE finger.
    float m_delay = 6;

    void ForceRegist();
    void ShowFreeGuide(Callback clickCallback);
    // Stops the guide's steps and the listening; bClean also removes the finger.
    void Cancel(bool bClean);
    void PauseFreeGuide() { Cancel(true); }
    void OnClickGuideButton();
    void OnClickGuideToggle(bool isOn);

    // Runs `onClick` on the button's click, or when the object has no button, on its
    // toggle's value change; the handle is for StopListening (-1: nothing to listen to).
    int ListenClick(Callback onClick);
    void StopListening(int handle);

    engine::Button* button() const;
    engine::Toggle* toggle() const;
    // The finger of the running free guide, null when none shows.
    engine::Transform* guideEffect() const { return m_tfGuideEffect.get(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FreeGuide();
    engine::Routine FingerOutCycle(float wait);

    Callback m_clickCallback;
    engine::Ref<engine::Transform> m_tfGuideEffect;
    int m_clickListener = -1;
};

// A guide button that asks for its own single-time guide whenever it is enabled.
class AutoGuideButton final : public GuideButton {
public:
    int targetLevel = 0;
    bool isForce = false;

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnEnable() override;
};
