/*
 * Guides the player to one tagged button by lifting it out of its screen onto a masking dialog
 * with a pointing hand. Show opens the dialog and starts ShowInner, which looks until the button
 * exists and passes it to Lift; a click or the back key leads to End, which puts the button back.
 * Lift saves parent, sibling index, position and scale, and PutBack depends on them. The dialog
 * also holds the global back key setting from the search until the end, and m_ended makes End and
 * OnDestroy share one single cleanup.
 */
#include "progression/guides/guide_dialog.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/core/type_info.h"
#include "engine/input/input_system.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/log.h"
#include "progression/guides/guide_button.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kLookAgainSeconds = 0.1f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalfSeconds = 0.5f;

template <class T>
void EnableOn(engine::Transform* parent, bool enabled) {
    if (parent == nullptr) {
        return;
    }
    if (T* component = parent->gameObject()->GetComponent<T>()) {
        component->SetEnabled(enabled);
    }
}

}  // namespace

GuideDialog* GuideDialog::Show(const std::string& guideButtonTag, Callback clickCallback,
                               TaskGuide::FindeMethod method) {
    GuideDialog* dialog = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::GuideDialog, [&](engine::GameObject* instance) {
        dialog = instance->GetComponent<GuideDialog>();
    });
    if (dialog == nullptr) {
        Vorn::Log::e("GuideDialog: the guide to '{0}' cannot open", guideButtonTag);
        return nullptr;
    }
    // Opening can hand back the dialog that is already up. Its callback and lifted button belong
    // to the first guide and must not be overwritten.
    if (dialog->m_started) {
        Vorn::Log::e("GuideDialog: a guide shows already; the guide to '{0}' waits for none",
                     guideButtonTag);
        return nullptr;
    }
    dialog->m_started = true;
    dialog->m_clickCallback = std::move(clickCallback);
    dialog->StartCoroutine(dialog->ShowInner(guideButtonTag, std::move(method)));
    return dialog;
}

void GuideDialog::Awake() {
    if (engine::Transform* finger = m_spineFinger.get()) {
        // The finger's place in the prefab serves as its offset from the target; Lift adds it to
        // the button's position.
        m_fingerTemplatePosition = finger->localPosition();
        finger->gameObject()->SetActive(false);
    }
}

engine::Routine GuideDialog::ShowInner(std::string guideButtonTag, TaskGuide::FindeMethod method) {
    auto* mask = gameObject()->GetComponent<engine::Image>();
    if (mask != nullptr) {
        engine::Color clear = mask->color();
        clear.a = 0;
        mask->SetColor(clear);
    }
    HoldBackKey(true);
    GuideButton* found = nullptr;
    // Looks every 0.1 seconds with no time limit, since the button may belong to a screen that is
    // not open yet. End stops the search.
    for (;;) {
        const TaskGuide* task = TaskGuide::S();
        found = task != nullptr ? task->FindGuideButton(guideButtonTag, method) : nullptr;
        if (found != nullptr) {
            break;
        }
        co_await engine::WaitForSeconds{kLookAgainSeconds};
    }
    // The button can be destroyed during its delay, so it is held by a Ref and checked again after
    // the wait.
    engine::Ref<GuideButton> button(found);
    if (found->delay > 0) {
        co_await engine::WaitForSeconds{found->delay};
    }
    if (button.get() == nullptr) {
        // Gone while waiting: look again.
        StartCoroutine(ShowInner(std::move(guideButtonTag), std::move(method)));
        co_return;
    }
    if (mask != nullptr) {
        // Brings each channel into 0 to 1: the default mask colour's alpha of 180 becomes 1, fully
        // opaque.
        const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
        const engine::Color color = button->maskColor;
        mask->SetColor({unit(color.r), unit(color.g), unit(color.b), unit(color.a)});
    }
    Lift(*button);
}

void GuideDialog::KeepHandOnScreen(engine::Transform& finger) {
    // The hand reaches right of its fingertip; by the right edge it points from the left.
    finger.SetLocalScale({1, 1, 1});
    const auto* hand = dynamic_cast<const engine::RectTransform*>(finger.Find("Hand"));
    if (hand == nullptr) {
        return;
    }
    // Corners are compared with the screen width in pixels, after the finger has been placed. On a
    // screen 1080 wide, a hand reaching x = 1100 is mirrored by an x scale of -1.
    float right = 0;
    for (const engine::Vector3& corner : hand->GetWorldCorners()) {
        right = std::max(right, corner.x);
    }
    if (right > static_cast<float>(engine::Screen::width())) {
        finger.SetLocalScale({-1, 1, 1});
    }
}

void GuideDialog::Lift(GuideButton& button) {
    engine::Transform* target = button.transform();
    m_guideButton = &button;
    m_vecOrgScale = target->localScale();
    m_vecOrgPosition = target->localPosition();
    m_nTargetSiblingIndex = target->GetSiblingIndex();
    m_targetParent = target->parent();
    // The toggle group keeps working: a lifted tab must still turn the others off.
    EnableOn<engine::LayoutGroup>(m_targetParent.get(), false);
    // Reparenting keeps the local values, which would move the button under its new parent, so its
    // world position is saved and set again. As first sibling it lies beneath the dialog's other
    // children.
    const engine::Vector3 onScreen = target->position();
    target->SetParent(transform(), false);
    target->SetAsFirstSibling();
    target->SetPosition(onScreen);
    const engine::Vector3 lifted = target->localScale();
    if (engine::Transform* finger = m_spineFinger.get()) {
        // Uses the local position after the move, which is now in the dialog's space. A target at
        // (100, 200), a template offset of (10, -20) and a finger offset of (5, 0) give (115,
        // 180).
        const engine::Vector3 at = target->localPosition() + m_fingerTemplatePosition +
                                   engine::Vector3(button.fingerOffset.x, button.fingerOffset.y, 0);
        finger->SetLocalPosition({at.x, at.y, 0});
        finger->SetAsLastSibling();
        finger->gameObject()->SetActive(true);
        KeepHandOnScreen(*finger);
    }
    m_clickListener = button.ListenClick([this] { OnClickGuideButton(); });
    if (button.animated) {
        m_actions = engine::Sequence::Create();
        m_actions
            .Append(engine::TweenScale(target, lifted * kPulseScale, kPulseHalfSeconds)
                        .SetEase(engine::Ease::InSine))
            .Append(engine::TweenScale(target, lifted, kPulseHalfSeconds)
                        .SetEase(engine::Ease::OutSine))
            .SetLoops(-1);
    }
}

bool GuideDialog::PutBack() {
    GuideButton* button = m_guideButton.get();
    m_guideButton = nullptr;
    // The endless pulse must stop before the scale is restored, or it would go on changing the
    // button in its own screen.
    m_actions.Kill();
    if (button == nullptr) {
        return false;
    }
    button->StopListening(std::exchange(m_clickListener, -1));
    engine::Transform* target = button->transform();
    engine::Transform* parent = m_targetParent.get();
    if (parent == nullptr) {
        // The screen beneath is gone: so is its button.
        engine::Object::Destroy(button->gameObject());
        return true;
    }
    // The parent comes first, because sibling index and local position refer to it. The layout
    // group is switched on last, once the button is in its old slot.
    target->SetParent(parent, false);
    target->SetSiblingIndex(m_nTargetSiblingIndex);
    target->SetLocalPosition(m_vecOrgPosition);
    target->SetLocalScale(m_vecOrgScale);
    EnableOn<engine::LayoutGroup>(parent, true);
    if (engine::Button* own = button->button()) {
        own->SetEnabled(true);
    } else if (engine::Toggle* own = button->toggle()) {
        own->SetEnabled(true);
    }
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
        image->SetEnabled(true);
    }
    return true;
}

void GuideDialog::End(bool runCallback) {
    if (m_ended) {
        return;
    }
    // Set before closing, so an OnDestroy set off by the close does not clean up a second time.
    // Members are still used after CloseUIDialog, so the dialog has to stay alive until End
    // returns.
    m_ended = true;
    UIMgr::S().CloseUIDialog(UIDialogName::GuideDialog);
    StopAllCoroutines();
    PutBack();
    HoldBackKey(false);
    // Runs last from a local copy, when the button is back and the back key is released, so the
    // callback may change screens or open another guide.
    Callback callback = std::exchange(m_clickCallback, nullptr);
    if (runCallback && callback) {
        callback();
    }
}

void GuideDialog::OnClickGuideButton() {
    End(true);
}

void GuideDialog::OnClickGuideToggle(bool /*isOn*/) {
    End(true);
}

void GuideDialog::LateUpdate() {
    // After every Update: the round controller has already passed this frame's back key by.
    if (!m_ended && engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        Vorn::Log::i("GuideDialog: the back key ends the guide");
        End(false);
    }
}

// Covers a dialog removed without End: the lifted button goes back to its screen instead of
// staying under the dialog, and the callback does not run.
void GuideDialog::OnDestroy() {
    if (!m_ended) {
        m_ended = true;
        PutBack();
        HoldBackKey(false);
    }
}

// Repeated calls are ignored, which protects the saved value: ShowInner may start again and hold a
// second time, and saving then would store false and leave the back key off for good.
void GuideDialog::HoldBackKey(bool hold) {
    if (hold == m_holdsBackKey) {
        return;
    }
    m_holdsBackKey = hold;
    UIMgr& ui = UIMgr::S();
    if (hold) {
        m_backKeyBefore = ui.enableExitBack;
        ui.enableExitBack = false;
    } else {
        ui.enableExitBack = m_backKeyBefore;
    }
}

void GuideDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_spineFinger", &GuideDialog::m_spineFinger);
}
