#include "shell/widgets/notification_effect.h"

#include <cmath>

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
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
    m_callBack = std::move(callBack);
    if (engine::Text* text = m_text.get()) {
        text->SetText(num);
    }
    if (targetImage != nullptr) {
        transform()->SetPosition(targetImage->transform()->position());
    }
    engine::Image* copy = m_image.get();
    if (copy != nullptr && targetImage != nullptr) {
        copy->SetSprite(targetImage->sprite());
        copy->SetColor(targetImage->color());
        copy->SetNativeSize();
        if (engine::RectTransform* rect = copy->rectTransform(); rect && rect->rect().width > 0) {
            const float scale = std::floor(scaleW / rect->rect().width);
            rect->SetLocalScale({scale, scale, 1});
        }
    }
    if (engine::Animator* animator = m_animator.get()) {
        const char* state = isIn ? kInState : kOutState;
        if (animator->HasState(0, state)) {
            animator->Play(state);
        }
    }
}

void NotificationEffect::OnAnimationFinished() {
    if (m_callBack) {
        m_callBack();
    }
    engine::Object::Destroy(gameObject());
}

void NotificationEffect::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_image", &NotificationEffect::m_image)
        .Field("m_text", &NotificationEffect::m_text)
        .Field("m_animator", &NotificationEffect::m_animator)
        .Method("OnAnimationFinished", &NotificationEffect::OnAnimationFinished);
}
