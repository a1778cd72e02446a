/*
 * Two delayed calls that schedule each other drive the animator: Execute switches it on and queues
 * StopExe, which switches it off and queues the next Execute. OnEnable starts the chain and
 * OnDisable breaks it. With the default values one cycle lasts 0.3 + 3 = 3.3 seconds.
 */
#include "framework/widgets/animator_ctr.h"

#include "engine/core/transform.h"

void AnimatorCtr::Awake() {
    if (animator.get() == nullptr) {
        animator = GetComponent<engine::Animator>();
    }
}

void AnimatorCtr::OnEnable() {
    if (engine::Animator* own = animator.get()) {
        own->SetEnabled(false);
        Invoke("Execute", delay);
    }
}

void AnimatorCtr::OnDisable() {
    if (engine::Animator* own = animator.get()) {
        own->SetEnabled(false);
    }
    // Either call may be the pending one, so both are cancelled; one left over would carry the
    // chain on.
    CancelInvoke("Execute");
    CancelInvoke("StopExe");
}

void AnimatorCtr::Execute() {
    if (!enabled()) {
        return;
    }
    // Recorded before the animator is switched on, so the animation cannot have altered the values
    // StopExe may put back.
    localScale = transform()->localScale();
    localEulerAngles = transform()->localEulerAngles();
    if (engine::Animator* own = animator.get()) {
        own->SetEnabled(true);
    }
    Invoke("StopExe", duration);
}

void AnimatorCtr::StopExe() {
    if (engine::Animator* own = animator.get()) {
        own->SetEnabled(false);
    }
    if (resetScaleWhenStop) {
        transform()->SetLocalScale(localScale);
    }
    if (resetRotationWhenStop) {
        transform()->SetLocalEulerAngles(localEulerAngles);
    }
    Invoke("Execute", interval);
}

void AnimatorCtr::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    // The method names match the strings given to Invoke and CancelInvoke.
    type.Field("delay", &AnimatorCtr::delay)
        .Field("duration", &AnimatorCtr::duration)
        .Field("interval", &AnimatorCtr::interval)
        .Field("animator", &AnimatorCtr::animator)
        .Field("resetScaleWhenStop", &AnimatorCtr::resetScaleWhenStop)
        .Field("resetRotationWhenStop", &AnimatorCtr::resetRotationWhenStop)
        .Method("Execute", &AnimatorCtr::Execute)
        .Method("StopExe", &AnimatorCtr::StopExe);
}
