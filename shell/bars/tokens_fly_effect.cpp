/*
 * Opens a token flight, plays its sound and passes the token's arrival and end on to the caller.
 * Show fills the fields of a newly opened effect, and Start then reads them to pick the token, so
 * they must be set before Start runs. Fly gives the token two callbacks, one for the arrival and
 * one for the end, and the latter closes the effect. The end of a flight, a close message and a
 * missing token all go through ForceClose.
 */
#include "shell/bars/tokens_fly_effect.h"

#include <utility>

#include "data/defines/ui_names.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "shell/ui/ui_mgr.h"

TokensFlyEffect* TokensFlyEffect::Show(
    TextType textType, int tokensNum, engine::Sprite* tokenSprite, engine::Vector3 startPt,
    engine::Transform* targetTrans, engine::Vector2 targetSizeOfRectTransform,
    FinishedCallback finishedCallback, TokenArrivedCallback tokenArrivedCallback,
    engine::Vector2 originalSizeOfRectTransform, EffectSound effectSound, bool bShowText) {
    engine::GameObject* opened = UIMgr::S().OpenEffect(UIEffectName::TokensFlyEffect);
    TokensFlyEffect* effect = opened ? opened->GetComponent<TokensFlyEffect>() : nullptr;
    if (effect == nullptr) {
        engine::Log::Error("TokensFlyEffect: the effect could not open");
        engine::Object::Destroy(opened);
        return nullptr;
    }
    effect->textType = textType;
    effect->tokensNum = tokensNum;
    effect->tokenSprite = tokenSprite;
    effect->startPosition = startPt;
    effect->targetTransform = targetTrans;
    if (targetTrans != nullptr) {
        // A snapshot of where the target is now; Fly hands the token the transform itself instead.
        effect->endPosition = targetTrans->position();
    }
    effect->endRectTransformSize = targetSizeOfRectTransform;
    effect->startRectTransformSize = originalSizeOfRectTransform;
    effect->finishedCallback = std::move(finishedCallback);
    effect->tokenArrivedCallback = std::move(tokenArrivedCallback);
    effect->effectSound = effectSound;
    effect->bShowText = bShowText;
    UIMgr::S().DisplayEffect(true);
    return effect;
}

void TokensFlyEffect::Start() {
    Vorn::EventSystem::S().Register(UICommonMessage::CloseTokensFlyEffect,
                                    Vorn::OnEvent(this, &TokensFlyEffect::OnEvent));
    m_listening = true;
    if (SFXMgr::Exists()) {
        SFXMgr::S().Effect(effectSound);
    }
    switch (textType) {
        case TextType::COIN:
            Fly(m_contentCoinObj.get(), tokensNum);
            return;
        case TextType::TASK:
            Fly(m_contentTaskObj.get(), 0);
            return;
        case TextType::EXP:
            Fly(m_contentExpObj.get(), 0);
            return;
    }
    // The three known kinds have returned above, so only a value outside the enum gets here.
    if (Vorn::Timer* timer = Vorn::Timer::S()) {
        m_closeTimer = timer->Post2Scale(
            [this](int) {
                // Cleared first, as 0 means no timer is pending and OnDestroy then has nothing to
                // cancel.
                m_closeTimer = 0;
                ForceClose();
            },
            kUnknownCloseDelay);
    } else {
        ForceClose();
    }
}

void TokensFlyEffect::Fly(FlyToken* token, int num) {
    if (token == nullptr) {
        engine::Log::Error("TokensFlyEffect: the template lacks this token");
        ForceClose();
        return;
    }
    token->gameObject()->SetActive(true);
    // Both callbacks may outlive the effect, so they hold a Ref and check it instead of keeping a
    // bare this.
    engine::Ref<TokensFlyEffect> self(this);
    token->ShowFlyAnimation(
        startPosition, targetTransform.get(),
        [self] {
            if (TokensFlyEffect* effect = self.get(); effect && effect->tokenArrivedCallback) {
                effect->tokenArrivedCallback(kRemainDuration);
            }
        },
        [self] {
            TokensFlyEffect* effect = self.get();
            if (effect == nullptr) {
                return;
            }
            // Taken out before the close, so it can still run once the effect is going away. It
            // runs last because ForceClose turns the fly-effect flag off: a callback that opens
            // the next flight turns it on again, and the reverse order would clear the flag of
            // that new flight.
            FinishedCallback finished = std::move(effect->finishedCallback);
            effect->ForceClose();
            if (finished) {
                finished();
            }
        },
        num);
}

// Runs neither callback; reporting the end is left to the callback made in Fly.
void TokensFlyEffect::ForceClose() {
    if (UIMgr::Exists()) {
        UIMgr::S().DisplayEffect(false);
    }
    engine::Object::Destroy(gameObject());
}

void TokensFlyEffect::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::CloseTokensFlyEffect)) {
        // Both are emptied before closing, so a flight stopped by the message reports nothing,
        // even if the token's own callbacks still fire.
        finishedCallback = nullptr;
        tokenArrivedCallback = nullptr;
        ForceClose();
    }
}

void TokensFlyEffect::OnDestroy() {
    if (m_listening && Vorn::EventSystem::Exists()) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::CloseTokensFlyEffect,
                                          Vorn::OnEvent(this, &TokensFlyEffect::OnEvent));
    }
    m_listening = false;
    // The timer's callback holds a bare this, so a pending one must not outlast the effect.
    if (m_closeTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_closeTimer);
    }
    m_closeTimer = 0;
}

void TokensFlyEffect::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_contentExpObj", &TokensFlyEffect::m_contentExpObj)
        .Field("m_contentCoinObj", &TokensFlyEffect::m_contentCoinObj)
        .Field("m_contentTaskObj", &TokensFlyEffect::m_contentTaskObj);
}
