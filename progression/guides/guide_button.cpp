/*
 * Lists a tagged button with the guide task while it is enabled and runs the finger guide on it.
 * ShowFreeGuide keeps the callback and starts FreeGuide, which waits, puts a finger under the
 * button and listens for the click; OnClickGuideButton then clears all that and runs the callback.
 * Cancel is the shared way out for a click, a disable and a restart, and it ends the routines, the
 * listening and, if asked, the finger. AutoGuideButton adds a request for its own guide on
 * enabling.
 */
#include "progression/guides/guide_button.h"

#include <utility>

#include "data/defines/game_defines.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/log.h"
#include "progression/guides/task_guide.h"

namespace {

// The finger template of free guides, null (logged) when the game defines name none.
std::shared_ptr<const engine::Prefab> FingerTemplate() {
    const GameDefines* defines = GameDefines::S();
    const UIEffectNameGroup* record =
        defines != nullptr ? defines->GetUIEffect(UIEffectName::GuideEffect) : nullptr;
    if (record == nullptr || record->prefab.empty()) {
        Vorn::Log::e("GuideButton: the game defines name no guide finger");
        return nullptr;
    }
    return PrefabLibrary::S().Get(record->prefab);
}

// Expects the skeleton on the first child of the finger's root, not on the root itself; null when
// there is no such child or component.
engine::SkeletonGraphic* FingerSkeleton(engine::Transform* effect) {
    if (effect == nullptr || effect->childCount() == 0) {
        return nullptr;
    }
    return effect->GetChild(0)->gameObject()->GetComponent<engine::SkeletonGraphic>();
}

}  // namespace

void GuideButton::OnEnable() {
    if (TaskGuide* task = TaskGuide::S()) {
        task->RegistGuideButton(this);
    }
}

void GuideButton::OnDisable() {
    if (TaskGuide* task = TaskGuide::S()) {
        task->UnRegistGuideButton(this);
    }
    Cancel(false);
}

void GuideButton::ForceRegist() {
    if (TaskGuide* task = TaskGuide::S()) {
        task->RegistGuideButton(this);
    }
}

engine::Button* GuideButton::button() const {
    return gameObject()->GetComponent<engine::Button>();
}

engine::Toggle* GuideButton::toggle() const {
    return gameObject()->GetComponent<engine::Toggle>();
}

// A button wins over a toggle when the object has both. A toggle reports its value change, so
// switching it off also counts as a click.
int GuideButton::ListenClick(Callback onClick) {
    if (engine::Button* own = button()) {
        return own->onClick().AddListener(std::move(onClick));
    }
    if (engine::Toggle* own = toggle()) {
        return own->onValueChanged().AddListener(
            [onClick = std::move(onClick)](bool /*isOn*/) { onClick(); });
    }
    Vorn::Log::e("GuideButton: '{0}' has neither a button nor a toggle", gameObject()->path());
    return -1;
}

// Must pick button or toggle in the same order as ListenClick, because the handle only has meaning
// for the event that issued it.
void GuideButton::StopListening(int handle) {
    if (handle < 0) {
        return;
    }
    if (engine::Button* own = button()) {
        own->onClick().RemoveListener(handle);
    } else if (engine::Toggle* own = toggle()) {
        own->onValueChanged().RemoveListener(handle);
    }
}

void GuideButton::ShowFreeGuide(Callback clickCallback) {
    m_clickCallback = std::move(clickCallback);
    // On an inactive object the callback is stored, but no routine starts and no finger shows.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    StartCoroutine(FreeGuide());
}

engine::Routine GuideButton::FreeGuide() {
    if (delay > 0) {
        co_await engine::WaitForSeconds{delay};
    }
    // Removes the finger and listener of an earlier guide, which would otherwise stay beside the
    // new ones and answer the same click twice.
    Cancel(true);
    const auto finger = FingerTemplate();
    if (finger == nullptr) {
        co_return;
    }
    engine::GameObject* effect = finger->Instantiate(transform());
    if (effect == nullptr) {
        co_return;
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(effect->transform())) {
        rect->SetAnchoredPosition(rect->anchoredPosition() + fingerOffset);
    }
    m_tfGuideEffect = effect->transform();
    if (engine::SkeletonGraphic* skeleton = FingerSkeleton(effect->transform())) {
        if (m_type == AniType::LOOP) {
            if (engine::AnimationState* state = skeleton->animationState()) {
                state->SetAnimation(0, kFingerLoop, true);
            }
        } else {
            StartCoroutine(FingerOutCycle(0));
        }
    }
    m_clickListener = ListenClick([this] { OnClickGuideButton(); });
}

// Replays the finger's flick without end until Cancel stops the routines. The first wait is 0 and
// later ones are m_delay, so with the default of 6 the flicks start at 0, 6 and 12 seconds.
engine::Routine GuideButton::FingerOutCycle(float wait) {
    for (;;) {
        co_await engine::WaitForSeconds{wait};
        if (engine::Transform* node = m_trAniNode.get()) {
            // Ends the last round's punch first. A punch takes 2 seconds of delay plus 1 of
            // movement, so a shorter m_delay would let two work on one node.
            engine::TweenManager::KillTarget(node, true);
            // The node may be destroyed before the tween completes, so the callback checks a Ref
            // instead of keeping the bare pointer.
            engine::Ref<engine::Transform> punched(node);
            engine::TweenPunchScale(node, {-0.1f, 0.3f, 0.3f}, 1, 5, 1)
                .SetDelay(2)
                .OnComplete([punched] {
                    if (engine::Transform* done = punched.get()) {
                        done->SetLocalScale({1, 1, 1});
                    }
                });
        }
        engine::SkeletonGraphic* skeleton = FingerSkeleton(m_tfGuideEffect.get());
        if (engine::AnimationState* state = skeleton ? skeleton->animationState() : nullptr) {
            state->ClearTracks();
            state->SetAnimation(0, kFingerOut, false);
        }
        wait = m_delay;
    }
}

void GuideButton::Cancel(bool bClean) {
    StopAllCoroutines();
    // The handle is forgotten as it is used, so a second Cancel passes -1 and StopListening does
    // nothing.
    StopListening(std::exchange(m_clickListener, -1));
    if (bClean) {
        if (engine::Transform* effect = m_tfGuideEffect.get()) {
            // Detached first, so the button loses this child at once, whenever the destroy itself
            // takes effect.
            effect->SetParent(nullptr);
            engine::Object::Destroy(effect->gameObject());
        }
        m_tfGuideEffect = nullptr;
    }
}

void GuideButton::OnClickGuideButton() {
    // Cleared before the callback runs, and the callback is taken out of its member, so it may
    // start a new guide on this same button without that being cancelled.
    Cancel(true);
    if (Callback callback = std::exchange(m_clickCallback, nullptr)) {
        callback();
    }
}

void GuideButton::OnClickGuideToggle(bool /*isOn*/) {
    OnClickGuideButton();
}

void GuideButton::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("maskColor", &GuideButton::maskColor)
        .Field("delay", &GuideButton::delay)
        .Field("animated", &GuideButton::animated)
        .Field("fingerOffset", &GuideButton::fingerOffset)
        .Field("guideTag", &GuideButton::guideTag)
        .Field("m_type", &GuideButton::m_type)
        .Field("m_trAniNode", &GuideButton::m_trAniNode)
        .Field("m_delay", &GuideButton::m_delay);
}

void AutoGuideButton::OnEnable() {
    // The base call comes first so that the button is already listed when the task is asked for
    // its guide.
    GuideButton::OnEnable();
    if (TaskGuide* task = TaskGuide::S()) {
        task->CheckAndShowSingleTimeGuide(guideTag, targetLevel, isForce);
    }
}

void AutoGuideButton::Describe(engine::TypeBuilder& type) {
    GuideButton::Describe(type);
    type.Field("targetLevel", &AutoGuideButton::targetLevel)
        .Field("isForce", &AutoGuideButton::isForce);
}
