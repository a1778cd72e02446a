#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "progression/guides/task_guide.h"

class GuideButton;

// The modal guide: a dark mask (this object's image) with the guided button lifted out of its
// layout (its toggle group still in charge) above it, a finger pointing at it and a pulse, until it
// is tapped. The back key ends the guide without its callback, the button put back and the dialog
// beneath left open.
class GuideDialog final : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Placed at the lifted button, offset by its own template position.
    engine::Ref<engine::Transform> m_spineFinger;

    // Opens the guide dialog and lifts the button with this tag once it is registered.
    static GuideDialog* Show(const std::string& guideButtonTag, Callback clickCallback,
                             TaskGuide::FindeMethod method);

    void OnClickGuideButton();
    void OnClickGuideToggle(bool isOn);

    GuideButton* guideButton() const { return m_guideButton.get(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine ShowInner(std::string guideButtonTag, TaskGuide::FindeMethod method);
    void Lift(GuideButton& button);
    static void KeepHandOnScreen(engine::Transform& finger);
    // Puts the lifted button back where it was; false when none was lifted.
    bool PutBack();
    void End(bool runCallback);
    void HoldBackKey(bool hold);

    engine::Ref<GuideButton> m_guideButton;
    engine::Ref<engine::Transform> m_targetParent;
    engine::Vector3 m_vecOrgScale{1, 1, 1};
    engine::Vector3 m_vecOrgPosition;
    int m_nTargetSiblingIndex = 0;
    engine::Sequence m_actions;
    Callback m_clickCallback;
    engine::Vector3 m_fingerTemplatePosition;
    int m_clickListener = -1;
    bool m_holdsBackKey = false;
    bool m_backKeyBefore = true;
    bool m_started = false;
    bool m_ended = false;
};
