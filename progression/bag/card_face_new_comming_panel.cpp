/*
 * Plays the arrival of a new card face: a card flies from a given position to the middle of the
 * screen, turns over, shows its face and flies back, after which the panel closes. The panel runs
 * the two flights and keeps the stage number, while the card object prepares its pictures, times
 * its sounds and reports the end of the turn-over. Control passes from the first flight's
 * completion to the animator, from the clip's event to the second flight, and from there to
 * finishedCallback. The skip button enters this chain at the stage it finds.
 */
#include "progression/bag/card_face_new_comming_panel.h"

#include <memory>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui_tweens.h"
#include "framework/timer.h"
#include "shell/ui/ui_mgr.h"

namespace {

using engine::Vector3;

// Offsets of the curves' middle control points, in tenths of the panel's height.
constexpr Vector3 kControl1{-0.5f, 0.5f, 0};
constexpr Vector3 kControl2{-1, -1, 0};
// The turn-over clip: the card starts to narrow, stands edge-on and is wide again; the face
// then shows until the clip reports it, so the seal sound falls into the flight back.
constexpr float kFlipStart = 0.9f;
constexpr float kFlipTurnAt = 1.2f;
constexpr float kFlipEnd = 1.5f;
constexpr float kFaceShownAt = 3.6f;

// The action is moved out and its slot emptied before it runs, so it cannot run twice, even if it
// leads back here, and it may store a new action in the same slot. The explicit null is needed
// because a moved-from std::function has no guaranteed state.
void RunOnce(std::function<void()>& action) {
    if (action) {
        std::function<void()> run = std::move(action);
        action = nullptr;
        run();
    }
}

// Holds `before` up to `at` and `after` from then on: Step(1.2, 1, 0) is 1 until 1.2 s and 0
// afterwards. The stepped tangents keep the value from sliding between the keys.
engine::AnimationCurve Step(float at, float before, float after) {
    const float step = engine::AnimationCurve::kStep;
    return engine::AnimationCurve(
        {{0, before, step, step}, {at, after, step, step}, {at + 0.01f, after, step, step}});
}

// The turn-over: the card narrows to its edge, shows its face instead of its back and widens
// again; the face stands a moment before the clip reports it.
std::shared_ptr<engine::AnimatorController> FlipController() {
    auto clip = std::make_shared<engine::AnimationClip>(CardFaceNewCommingPanel::kFlipState);
    // The width reaches 0 at 1.2 s, the same moment at which the two curves below swap back for
    // face. At any other time the swap would be visible.
    engine::AnimationCurve width(
        {{0, 1, 0, 0}, {kFlipStart, 1, 0, 0}, {kFlipTurnAt, 0, 0, 0}, {kFlipEnd, 1, 0, 0}});
    clip->AddCurve("", *engine::AnimatedProperty::Parse("scale.x"), width);
    clip->AddCurve("Back", *engine::AnimatedProperty::Parse("active"), Step(kFlipTurnAt, 1, 0));
    clip->AddCurve("Face", *engine::AnimatedProperty::Parse("active"), Step(kFlipTurnAt, 0, 1));
    // The method is named by text, so the name must match the one registered in
    // CardFaceAnimation::Describe. The event sits at the very end of the clip and is what starts
    // the flight back.
    clip->AddEvent({kFaceShownAt, "OnCardAppear", {}});
    clip->SetLength(kFaceShownAt);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip(clip);
    engine::AnimatorLayer layer;
    layer.name = "Base";
    // State and clip share the name kFlipState, which OnCardDidAppear also plays by.
    layer.states.push_back(
        {CardFaceNewCommingPanel::kFlipState, CardFaceNewCommingPanel::kFlipState, 1});
    layer.defaultState = CardFaceNewCommingPanel::kFlipState;
    controller->AddLayer(layer);
    return controller;
}

}  // namespace

// ---- the card ----

void CardFaceAnimation::Start() {
    // Only the container's own picture is disabled; the object stays usable as the parent of the
    // card view that Present creates.
    if (engine::GameObject* face = m_cardFaceContainerObj.get()) {
        if (auto* image = face->GetComponent<engine::Image>()) {
            image->SetEnabled(false);
        }
    }
    // The timers' ids are kept so that a skip or the card's destruction can cancel sounds still to
    // come. The timer's action captures the sound alone, not the card.
    const auto schedule = [this](EffectSound sound, float at) {
        m_soundTimers.push_back(
            Vorn::Timer::S()->Post2Scale([sound](int /*tick*/) { SFXMgr::S().Effect(sound); }, at));
    };
    schedule(EffectSound::FillRCB, kFillSoundAt);
    schedule(EffectSound::MagicWand, kWandSoundAt);
    schedule(EffectSound::KnockSeal, kSealSoundAt);
    StartCoroutine(Present());
}

engine::Routine CardFaceAnimation::Present() {
    co_await engine::NextFrame{};
    engine::GameObject* face = m_cardFaceContainerObj.get();
    // From here the face stays hidden until the clip's Face curve or ForceSkip turns it on.
    if (face != nullptr) {
        face->SetActive(false);
    }
    if (engine::Image* back = m_cardBackObj.get()) {
        ThemeItemCardBack* selected = DataMgr::S().theme().GetSelectedCardBack();
        m_back = selected != nullptr ? selected->itemThumbnailSprite() : nullptr;
        back->SetSprite(m_back.get());
    }
    // The view is created once and reused after that. It is scaled to the container's height: a
    // container 300 high and a card 200 high give 1.5. Without a RectTransform or a card height
    // the scale stays 1, which also avoids dividing by zero.
    if (face != nullptr && !m_cardView) {
        CardGame::CardUI* view = CardGame::CardUI::Create(face->transform(), true);
        view->shadeUntouchable = false;
        auto* place = face->GetComponent<engine::RectTransform>();
        const engine::Vector2 card = view->cardSize();
        const float scale = place != nullptr && card.y > 0 ? place->rect().height / card.y : 1;
        view->transform()->SetLocalScale({scale, scale, 1});
        m_cardView = view;
    }
    if (CardGame::CardUI* view = m_cardView.get()) {
        // The view receives the card by address, so it is kept in a member and not in a local of
        // this routine.
        m_card = CardGame::Card(cardNo);
        m_card.faceUp = true;
        view->PresentSpecifiedThemeAndInfo(cardFaceTheme, &m_card);
    }
    if (engine::Image* preview = m_imagePreview.get()) {
        // The image is given only the raw pointer; the member holds on to the picture, as m_back
        // does for the card back.
        m_preview = cardFaceTheme != nullptr ? cardFaceTheme->cardFace.resource() : nullptr;
        preview->SetSprite(m_preview.get());
    }
}

void CardFaceAnimation::CancelSounds() {
    for (const int id : m_soundTimers) {
        Vorn::Timer::S()->Cancel(id);
    }
    m_soundTimers.clear();
}

void CardFaceAnimation::OnDestroy() {
    CancelSounds();
}

void CardFaceAnimation::OnCardAppear() {
    RunOnce(cardAppearCallBack);
}

// Shows the face without the clip. The pending sounds are dropped because they were timed for the
// animation that is being cut short.
void CardFaceAnimation::ForceSkip() {
    CancelSounds();
    if (engine::GameObject* face = m_cardFaceContainerObj.get()) {
        face->transform()->SetLocalScale(Vector3::one());
        face->SetActive(true);
    }
}

void CardFaceAnimation::Describe(engine::TypeBuilder& type) {
    type.Field("m_cardBackObj", &CardFaceAnimation::m_cardBackObj)
        .Field("m_cardFaceContainerObj", &CardFaceAnimation::m_cardFaceContainerObj)
        .Field("m_imagePreview", &CardFaceAnimation::m_imagePreview)
        .Method("OnCardAppear", &CardFaceAnimation::OnCardAppear);
}

// ---- the panel ----

void CardFaceNewCommingPanel::Show(CardGame::CardFaceTheme* cardFaceTheme, int cardNo, Vector3 pos,
                                   std::function<void()> callBack) {
    // The values are copied into the callback because the panel instance exists only once the
    // dialog opens. They must reach the panel before its Start, which begins the flight with them.
    // The theme is passed as a pointer and not copied.
    UIMgr::S().OpenUIDialog(
        UIDialogName::CardFaceNewCardCommingDialog, [=](engine::GameObject* instance) {
            if (auto* panel = instance->GetComponent<CardFaceNewCommingPanel>()) {
                panel->cardFaceTheme = cardFaceTheme;
                panel->animationStartPosition = pos;
                panel->cardNo = cardNo;
                panel->finishedCallback = callBack;
            }
        });
}

// A cubic Bezier curve: it starts at p[0], ends at p[3] and is only pulled towards the two points
// between. At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, which add up to 1.
Vector3 CardFaceNewCommingPanel::GetBezierPosition(float t, const Curve& p) {
    const float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) +
           p[3] * (t * t * t);
}

void CardFaceNewCommingPanel::Awake() {
    // A controller already set on the animator is kept; the one built in code only fills a gap.
    if (engine::Animator* animator = cardAnimator();
        animator != nullptr && animator->runtimeAnimatorController() == nullptr) {
        animator->SetRuntimeAnimatorController(FlipController());
    }
}

void CardFaceNewCommingPanel::Start() {
    // Made fully transparent first, so that the fade in DoAnimation starts from nothing.
    if (engine::Image* mask = m_maskImage.get()) {
        mask->SetColor({0, 0, 0, 0});
    }
    if (engine::Button* skip = m_buttonSkip.get()) {
        skip->onClick().AddListener(this, &CardFaceNewCommingPanel::OnClickButtonSkip);
    }
    DoAnimation(nullptr);
}

CardFaceAnimation* CardFaceNewCommingPanel::cardAnimation() const {
    engine::GameObject* card = m_animatedCardObj.get();
    return card != nullptr ? card->GetComponent<CardFaceAnimation>() : nullptr;
}

engine::Animator* CardFaceNewCommingPanel::cardAnimator() const {
    engine::GameObject* card = m_animatedCardObj.get();
    return card != nullptr ? card->GetComponent<engine::Animator>() : nullptr;
}

void CardFaceNewCommingPanel::FadeMask(float alpha, float duration, float delay) {
    if (engine::Image* mask = m_maskImage.get()) {
        engine::TweenFade(mask, alpha, duration).SetDelay(delay);
    }
}

engine::Tween CardFaceNewCommingPanel::Fly(const Curve& curve, float duration, engine::Ease ease,
                                           float scaleFrom, float scaleBy) {
    engine::GameObject* container = m_cardContainerObj.get();
    if (container == nullptr) {
        return {};
    }
    // The tween runs this number from 0 to 1, and position and scale are both derived from it, so
    // they stay in step. It is shared because the getter and the setter outlive this call. The
    // curve is captured by value, and the container through a Ref that is checked on each update.
    auto value = std::make_shared<float>(0);
    engine::Ref<engine::Transform> moved(container->transform());
    engine::Tween flight = engine::Tween::To([value] { return *value; },
                                             [value, moved, curve, scaleFrom, scaleBy](float v) {
                                                 *value = v;
                                                 if (engine::Transform* live = moved.get()) {
                                                     live->SetPosition(GetBezierPosition(v, curve));
                                                     const float scale = scaleFrom + scaleBy * v;
                                                     live->SetLocalScale({scale, scale, 1});
                                                 }
                                             },
                                             1.0f, duration)
                               .SetEase(ease)
                               .SetTarget(container->transform());
    // Its completion calls the panel: the flight dies with it.
    return flight.SetAliveCheck(
        [panel = engine::Ref<CardFaceNewCommingPanel>(this)] { return panel.get() != nullptr; });
}

void CardFaceNewCommingPanel::DoAnimation(std::function<void()> flipOverCallback) {
    m_nAnimationStatus = 0;
    m_callBackFilpOverScroll = std::move(flipOverCallback);
    FadeMask(kMaskAlpha, 0.5f, 0);
    engine::GameObject* container = m_cardContainerObj.get();
    if (container == nullptr) {
        return;
    }
    container->transform()->SetPosition(animationStartPosition);
    if (engine::Animator* animator = cardAnimator()) {
        // Off during the flight, or the turn-over would begin before the card has arrived;
        // OnCardDidAppear switches it on again.
        animator->SetEnabled(false);
    }
    if (CardFaceAnimation* card = cardAnimation()) {
        // Filled in before the card is activated, because its Present routine reads the number and
        // the theme.
        card->cardAppearCallBack = [this] { OnCardFlipDidFinished(); };
        card->cardNo = cardNo;
        card->cardFaceTheme = cardFaceTheme;
        card->gameObject()->SetActive(true);
    }
    // The middle of the screen, where the card turns over.
    const Vector3 middle = transform()->position();
    const auto* rect = GetComponent<engine::RectTransform>();
    const float unit = rect != nullptr ? rect->rect().height / 10 : 1;
    const Vector3 start = container->transform()->position();
    // With a panel 1920 high the unit is 192, so the inner points lie at (-96, 96) and (-192,
    // -192) from the start: the card swings aside before heading for the middle. The way back uses
    // the same offsets from the middle and ends where the first flight began.
    m_animatedCardObjAppearBezierControl = {start, start + kControl1 * unit,
                                            start + kControl2 * unit, middle};
    m_animatedCardObjDisappearBezierControl = {middle, middle + kControl1 * unit,
                                               middle + kControl2 * unit, animationStartPosition};
    m_tweenerAppear =
        Fly(m_animatedCardObjAppearBezierControl, kAppearSeconds, engine::Ease::InQuad, 1, 0.5f)
            .OnComplete([this] { OnCardDidAppear(); });
}

void CardFaceNewCommingPanel::OnCardDidAppear() {
    // Emptied so that a later skip sees no live flight and does not try to complete it again.
    m_tweenerAppear = {};
    if (engine::Animator* animator = cardAnimator()) {
        animator->SetEnabled(true);
        animator->Play(kFlipState);
    }
}

void CardFaceNewCommingPanel::OnCardFlipDidFinished() {
    m_nAnimationStatus = 2;
    RunOnce(m_callBackFilpOverScroll);
    // Scales from 1.5, where the first flight ended, down to 0.4. InBack first takes the value
    // slightly below 0, so the card swells before it shrinks: at -0.1 the scale is 1.61.
    m_tweenerDisappear = Fly(m_animatedCardObjDisappearBezierControl, kDisappearSeconds,
                             engine::Ease::InBack, 1.5f, -1.1f)
                             .OnComplete([this] { OnCardDidDisappear(); });
    // Starts 0.3 s into the flight back and ends at 0.8 s.
    FadeMask(0, 0.5f, 0.3f);
}

void CardFaceNewCommingPanel::OnCardDidDisappear() {
    m_tweenerDisappear = {};
    // The caller's callback runs while the panel still exists, and the dialog is closed after it.
    RunOnce(finishedCallback);
    UIMgr::S().CloseUIDialog(UIDialogName::CardFaceNewCardCommingDialog);
}

void CardFaceNewCommingPanel::OnClickButtonSkip() {
    // The stages are 0 for the flight in and the turn-over, 1 for the face shown by a skip, and 2
    // for the flight back. One tap in stage 0 leads to the face, and the next one ends the panel.
    switch (m_nAnimationStatus) {
        case 0: {
            // During the flight its completion calls OnCardDidAppear; once the card has arrived
            // the tween is empty and the method is called directly.
            if (m_tweenerAppear.IsAlive()) {
                m_tweenerAppear.Complete();
            } else {
                OnCardDidAppear();
            }
            engine::GameObject* card = m_animatedCardObj.get();
            if (card != nullptr) {
                // The clip may have been stopped while the card was narrow, so its scale is reset.
                // All children are hidden, and ForceSkip below then brings back the face alone.
                card->transform()->SetLocalScale(Vector3::one());
                for (int i = 0; i < card->transform()->childCount(); ++i) {
                    card->transform()->GetChild(i)->gameObject()->SetActive(false);
                }
            }
            // Has to follow the completion above, which enables the animator and starts the clip.
            // Left running, the clip would go on driving the width and the back, and its event
            // would start the flight back unasked.
            if (engine::Animator* animator = cardAnimator()) {
                animator->SetEnabled(false);
            }
            if (CardFaceAnimation* animation = cardAnimation()) {
                animation->ForceSkip();
            }
            m_nAnimationStatus = 1;
            break;
        }
        case 1:
            // The clip's event no longer comes once the animator is off, so its handler is called
            // by hand. It sets stage 2 and starts the flight back, which is then completed at
            // once.
            OnCardFlipDidFinished();
            m_tweenerDisappear.Complete();
            break;
        case 2:
            if (m_tweenerDisappear.IsAlive()) {
                m_tweenerDisappear.Complete();
            } else {
                OnCardDidDisappear();
            }
            break;
        default:
            break;
    }
}

void CardFaceNewCommingPanel::Describe(engine::TypeBuilder& type) {
    type.Field("m_cardContainerObj", &CardFaceNewCommingPanel::m_cardContainerObj)
        .Field("m_animatedCardObj", &CardFaceNewCommingPanel::m_animatedCardObj)
        .Field("m_maskImage", &CardFaceNewCommingPanel::m_maskImage)
        .Field("m_buttonSkip", &CardFaceNewCommingPanel::m_buttonSkip)
        .Method("OnClickButtonSkip", &CardFaceNewCommingPanel::OnClickButtonSkip);
}
