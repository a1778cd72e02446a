/*
 * Copies the look of a target image onto a badge and plays it with a number as one sequence,
 * either from the target or into it. Show opens the effect and passes everything to Setup, which
 * works out the scale and picks PlayIn or PlayOut. Both build a curved path in the badge's local
 * space and end in Finish, which calls back. Setup has to come first, since the play methods use
 * the badge, text and target without checking them again.
 */
#include "shell/widgets/notification_effect.h"

#include <cmath>
#include <utility>

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/object_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/utils.h"
#include "shell/ui/ui_mgr.h"

void NotificationEffect::Show(bool isIn, const std::string& num, const engine::Image* targetImage,
                              float scaleW, Callback callBack) {
    UIMgr::S().OpenEffect(UIEffectName::NotificationEffect, [&](engine::GameObject* effect) {
        if (auto* notification = effect->GetComponent<NotificationEffect>()) {
            notification->Setup(isIn, num, targetImage, scaleW, std::move(callBack));
        }
    });
}

void NotificationEffect::Setup(bool isIn, const std::string& num, const engine::Image* targetImage,
                               float scaleW, Callback callBack) {
    // A running sequence is stopped before its target and callback are replaced, so it cannot
    // finish with the new callback.
    m_seq.Kill();
    m_isIn = isIn;
    m_Num = num;
    m_target = targetImage;
    m_scaleW = scaleW;
    m_callBack = std::move(callBack);
    engine::Image* badge = m_imageTarget.get();
    engine::Text* text = m_textNum.get();
    // With a part missing nothing plays and the callback is stored but not called. LifeBar can
    // pass a null image this way.
    if (badge == nullptr || text == nullptr || targetImage == nullptr) {
        return;
    }
    badge->SetSprite(targetImage->sprite());
    badge->SetColor(targetImage->color());
    // The native size depends on the sprite, so the sprite is set before it and the width is read
    // after it. A badge 50 wide asked to fill 160 gets floor(3.2) = 3; a width of zero falls back
    // to a scale of 1.
    badge->SetNativeSize();
    const float width = badge->rectTransform() ? badge->rectTransform()->rect().width : 0;
    m_scale = width > 0 ? std::floor(m_scaleW / width) : 1;
    text->SetText(m_Num);
    if (m_isIn) {
        PlayIn();
    } else {
        PlayOut();
    }
}

void NotificationEffect::PlayIn() {
    engine::Transform* badge = m_imageTarget->transform();
    engine::Text* text = m_textNum.get();
    // The badge is put on the target in world space first, because the path below starts from the
    // local position this gives.
    badge->SetPosition(m_target->transform()->position());
    text->transform()->Translate({0, kOffsetY, 0});
    const engine::Vector3 p = badge->localPosition();
    for (int i = 1; i <= kPathPoints; ++i) {
        // From a local start of (200, 500) the control points are (-20, 500) and (-40, 400), and
        // the path ends at (0, 120). The copy thus crosses the middle line before settling above
        // the centre.
        m_pathPos[static_cast<size_t>(i - 1)] = Utils::CalculateBezierPoint(
            static_cast<float>(i) / kPathPoints, p, {-0.1f * p.x, p.y, 0},
            {-0.2f * p.x, 0.8f * p.y, 0}, {0, kOffsetY, 0});
    }
    const std::vector<engine::Vector3> path(m_pathPos.begin(), m_pathPos.end());
    m_seq = engine::Sequence::Create();
    // Flight and growth share the first 0.4 seconds, the hold ends at 0.7, the number is in at
    // 1.0, and badge and number are both gone at 1.3.
    m_seq.Append(engine::TweenLocalPath(badge, path, 0.4f).SetEase(engine::Ease::Linear))
        .Join(engine::TweenScale(badge, m_scale, 0.4f).SetEase(engine::Ease::Linear))
        .AppendInterval(0.3f)
        .Append(engine::TweenFade(text, 1, 0.3f))
        .Append(engine::TweenFade(m_imageTarget.get(), 0, 0.3f))
        .Join(engine::TweenFade(text, 0, 0.3f))
        .AppendCallback([this] { Finish(); });
    engine::LinkTween(m_seq, this);
}

void NotificationEffect::PlayOut() {
    engine::Image* image = m_imageTarget.get();
    engine::Transform* badge = image->transform();
    engine::Text* text = m_textNum.get();
    // White with zero alpha replaces the tint Setup copied, so the picture fades in with the
    // sprite's own colours.
    image->SetColor({1, 1, 1, 0});
    badge->Translate({0, kOffsetY, 0});
    text->transform()->Translate({0, kOffsetY, 0});
    // The target is converted to this component's local space, because the path tween moves the
    // badge by local position.
    const engine::Vector3 end =
        transform()->InverseTransformPoint(m_target->transform()->position());
    const float width = Utils::GetCanvasSize().x;
    const engine::Vector3 p = badge->localPosition();
    for (int i = 1; i <= kPathPoints; ++i) {
        m_pathPos[static_cast<size_t>(i - 1)] = Utils::CalculateBezierPoint(
            static_cast<float>(i) / kPathPoints, p, {-0.1f * width, 0.3f * end.y, 0},
            {-0.2f * width, 0.8f * end.y, 0}, end);
    }
    const std::vector<engine::Vector3> path(m_pathPos.begin(), m_pathPos.end());
    // Grow and show, hold, the number in and out, then the flight into the target.
    constexpr float kFlightAt = 0.3f + 0.3f + 0.3f + 0.3f;
    m_seq = engine::Sequence::Create();
    // The appended steps fill the first 1.2 seconds, which is what kFlightAt adds up to; changing
    // one of them means changing that sum. The flight runs from 1.2 to 1.7 and the shrink from 1.5
    // to 2.0, so the badge is still shrinking on the target after it lands.
    m_seq.Append(engine::TweenScale(badge, m_scale, 0.3f))
        .Join(engine::TweenFade(image, 1, 0.3f))
        .AppendInterval(0.3f)
        .Append(engine::TweenFade(text, 1, 0.3f))
        .Append(engine::TweenFade(text, 0, 0.3f))
        .Insert(kFlightAt, engine::TweenLocalPath(badge, path, 0.5f).SetEase(engine::Ease::OutCirc))
        .Insert(kFlightAt + 0.3f, engine::TweenScale(badge, 0.f, 0.5f))
        .AppendCallback([this] { Finish(); });
    engine::LinkTween(m_seq, this);
}

void NotificationEffect::Finish() {
    // Only the sequence is stopped here. The game object stays, so an owner that wants it gone has
    // to remove it.
    m_seq.Kill();
    if (m_callBack) {
        m_callBack();
    }
}

void NotificationEffect::OnDestroy() {
    // The sequence's last step captures this component, so it is stopped before the component
    // goes.
    m_seq.Kill();
}

void NotificationEffect::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_textNum", &NotificationEffect::m_textNum)
        .Field("m_imageTarget", &NotificationEffect::m_imageTarget);
}
