/*
 * Opens a badge effect through UIMgr, fills it as a number or as a carried item, then runs a
 * one-shot flight on separately delayed tweens. Both setups store world-space end points and the
 * callback before calling Fly, which turns the points into local ones. The completion of the move
 * leads to OnArrived, which hands control back to the caller and destroys the effect. No sequence
 * ties the tweens together, so their delays and lengths have to be changed together.
 */
#include "shell/widgets/notification_bg_effect.h"

#include <utility>
#include <vector>

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/tween/object_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/utils.h"
#include "shell/ui/ui_mgr.h"

void NotificationBgEffect::Show(const std::string& str, engine::Sprite* sprite,
                                engine::Vector3 startPos, engine::Vector3 endPos, Callback callBack,
                                engine::Color color) {
    // The lambda borrows the arguments by reference and moves the callback out, so it relies on
    // being run before OpenEffect returns, and once at most.
    UIMgr::S().OpenEffect(UIEffectName::NotificationBgEffect, [&](engine::GameObject* effect) {
        if (auto* badge = effect->GetComponent<NotificationBgEffect>()) {
            badge->SetupNumber(str, sprite, startPos, endPos, std::move(callBack), color);
        }
    });
}

void NotificationBgEffect::Show(engine::Transform* tr, bool isShowBg, engine::Vector3 startPos,
                                engine::Vector3 endPos, Callback callBack) {
    static_cast<void>(isShowBg);
    UIMgr::S().OpenEffect(UIEffectName::NotificationBgEffect, [&](engine::GameObject* effect) {
        if (auto* badge = effect->GetComponent<NotificationBgEffect>()) {
            badge->SetupItem(tr, startPos, endPos, std::move(callBack));
        }
    });
}

void NotificationBgEffect::SetupNumber(const std::string& str, engine::Sprite* sprite,
                                       engine::Vector3 startPos, engine::Vector3 endPos,
                                       Callback callBack, engine::Color color) {
    m_num = str;
    m_sprite = sprite;
    m_color = color;
    m_startPos = startPos;
    m_endPos = endPos;
    m_callBack = std::move(callBack);
    if (engine::GameObject* background = m_goBgk.get()) {
        background->SetActive(true);
    }
    if (engine::Image* image = m_imageTarget.get()) {
        image->SetSprite(m_sprite.get());
        if (m_color != engine::Color{0, 0, 0, 0}) {
            image->SetColor(m_color);
        }
    }
    if (engine::Text* text = m_textNum.get()) {
        text->SetText(m_num);
        text->SetFontSize(kNumFontSize);
    }
    Fly();
}

void NotificationBgEffect::SetupItem(engine::Transform* tr, engine::Vector3 startPos,
                                     engine::Vector3 endPos, Callback callBack) {
    m_startPos = startPos;
    m_endPos = endPos;
    m_callBack = std::move(callBack);
    // Sent before the badge is checked, so listeners hear of the flight even when it ends at once
    // for want of a badge.
    Vorn::EventSystem::S().Send(UICommonMessage::StartFlyThemeItem);
    if (engine::GameObject* background = m_goBgk.get()) {
        background->SetActive(false);
    }
    engine::Transform* badge = m_trBgk.get();
    if (badge != nullptr) {
        // Replaces whatever group the template set with the one on the badge itself, so that the
        // fades in Fly also cover the item moved in below. A badge without a group flies without
        // fading.
        m_canvasGroup = badge->gameObject()->GetComponent<engine::CanvasGroup>();
    }
    if (tr != nullptr && badge != nullptr) {
        // The item drops its old place and size here. A caller that needs its world position as
        // the start has to read it before calling.
        tr->SetParent(badge, false);
        tr->SetLocalPosition({0, 0, 0});
        tr->SetLocalScale({1, 1, 1});
        tr->SetAsLastSibling();
    }
    Fly();
}

void NotificationBgEffect::Fly() {
    engine::Transform* badge = m_trBgk.get();
    // With nothing to fly, the callback still runs, inside the setup call itself, so a caller
    // waiting for the arrival is not left hanging.
    if (badge == nullptr) {
        OnArrived();
        return;
    }
    badge->SetLocalScale({0.45f, 0.45f, 1});
    const engine::Vector3 start = m_startPos == engine::Vector3{0, 0, 0}
                                      ? engine::Vector3{0, kOffsetY, 0}
                                      : transform()->InverseTransformPoint(m_startPos);
    badge->SetLocalPosition(start);
    // Overwrites the world-space target with its local form, so Fly must run once per setup; a
    // second run would convert a point that is already local.
    m_endPos = transform()->InverseTransformPoint(m_endPos);
    const float width = Utils::GetCanvasSize().x;
    for (int i = 1; i <= kPathPoints; ++i) {
        // The steps run from 0.1 to 1, leaving out the start because the badge already stands
        // there. On a canvas 1000 wide with the target at local height 400, the control points are
        // (-100, 120) and (-200, 320), which bend the path to the left.
        m_pathPos[static_cast<size_t>(i - 1)] = Utils::CalculateBezierPoint(
            static_cast<float>(i) / kPathPoints, start, {-0.1f * width, 0.3f * m_endPos.y, 0},
            {-0.2f * width, 0.8f * m_endPos.y, 0}, m_endPos);
    }
    // The pop takes 0.15 + 0.117 = 0.267 seconds. The fade-out ends at 0.75 and the shrink at
    // 0.833, just ahead of the arrival at 0.417 + 0.417 = 0.834, so a badge with a group is
    // invisible before it is destroyed.
    engine::TweenScale(badge, 1.03f, 0.15f);
    engine::TweenScale(badge, 1.f, 0.117f).SetDelay(0.15f);
    engine::TweenScale(badge, 0.3f, 0.1f).SetDelay(0.733f);
    if (engine::CanvasGroup* group = m_canvasGroup.get()) {
        engine::TweenFade(group, 1, 0.05f);
        engine::TweenFade(group, 0, 0.083f).SetDelay(0.667f);
    }
    engine::Tween move =
        engine::TweenLocalPath(
            badge, std::vector<engine::Vector3>(m_pathPos.begin(), m_pathPos.end()), 0.417f)
            .SetEase(engine::Ease::OutCirc)
            .SetDelay(0.417f)
            .OnComplete([this] { OnArrived(); });
    // The completion captures this component, so the move is linked to it and should not outlive
    // it.
    engine::LinkTween(move, this);
}

void NotificationBgEffect::OnArrived() {
    if (m_callBack) {
        // The callback is moved to a local first, so the member no longer holds it while it runs.
        // Destruction comes last because gameObject() is still needed after the call.
        Callback done = std::move(m_callBack);
        done();
    }
    engine::Object::Destroy(gameObject());
}

void NotificationBgEffect::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_textNum", &NotificationBgEffect::m_textNum)
        .Field("m_imageTarget", &NotificationBgEffect::m_imageTarget)
        .Field("m_trBgk", &NotificationBgEffect::m_trBgk)
        .Field("m_goBgk", &NotificationBgEffect::m_goBgk)
        .Field("m_canvasGroup", &NotificationBgEffect::m_canvasGroup);
}
