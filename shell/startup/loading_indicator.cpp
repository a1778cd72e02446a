/*
 * Puts up a busy dialog and keeps its suit icons turning until it is dismissed. Show opens the
 * dialog, records the component in a static reference and calls Reload, which sets the text and,
 * on a fresh component, starts Appear; the end of the text's fade then starts Loop. Dismiss finds
 * the component through that same reference, stops the tweens by their ids and closes the dialog.
 */
#include "shell/startup/loading_indicator.h"

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kMaskAlpha = 0.8f;
constexpr float kSuitStep = 0.3f;
constexpr float kSuitCycle = 2.0f;

}  // namespace

LoadingIndicator* LoadingIndicator::Show(const std::string& text) {
    engine::GameObject* instance = UIMgr::S().OpenUIDialog(UIDialogName::LoadingIndicator);
    LoadingIndicator* indicator =
        instance != nullptr ? instance->GetComponent<LoadingIndicator>() : nullptr;
    if (indicator == nullptr) {
        return nullptr;
    }
    s_openingIndicator = indicator;
    indicator->m_loadingText = text;
    indicator->Reload();
    return indicator;
}

void LoadingIndicator::Reload() {
    if (engine::Text* label = m_textLoading.get()) {
        label->SetText(m_loadingText);
    }
    // Once the status has left None the fade has been started, so showing an open indicator again
    // changes only its text. A second Appear would lead to a second set of endless sequences on
    // the same suits.
    if (m_status != Status::None) {
        return;
    }
    if (engine::Image* mask = m_maskImage.get()) {
        mask->SetColor({0, 0, 0, 0});
    }
    if (engine::Text* label = m_textLoading.get()) {
        label->SetColor({1, 1, 1, 0});
    }
    m_status = Status::Appearing;
    Appear();
}

void LoadingIndicator::Appear() {
    if (engine::Image* mask = m_maskImage.get()) {
        engine::TweenColor(mask, {0, 0, 0, kMaskAlpha}, 0.1f);
    }
    for (const auto& line : m_lines) {
        if (engine::Image* image = line.get()) {
            engine::TweenFillAmount(image, 1, 0.3f).SetDelay(0.3f);
        }
    }
    // The fade can finish after the component is gone, so the callback tests a Ref instead of
    // using a captured this.
    const engine::Ref<LoadingIndicator> self(this);
    auto shown = [self] {
        if (LoadingIndicator* indicator = self.get()) {
            indicator->m_status = Status::Showing;
            indicator->Loop();
        }
    };
    // The text's fade carries the step to Showing; with no text there is no tween to wait for, so
    // the suits start at once.
    if (engine::Text* label = m_textLoading.get()) {
        engine::TweenColor(label, {1, 1, 1, 1}, 0.1f).SetDelay(0.1f).OnComplete(shown);
    } else {
        shown();
    }
}

void LoadingIndicator::Loop() {
    for (std::size_t i = 0; i < m_goSuit.size(); ++i) {
        engine::RectTransform* suit = m_goSuit[i].get();
        if (suit == nullptr) {
            continue;
        }
        const float offset = static_cast<float>(i) * kSuitStep;
        // The start offset is taken off the hold again, so each round lasts 2.9 s for every suit
        // and the stagger stays the same from loop to loop. Suit 2 waits 0.6 s, opens in 0.3,
        // holds 1.4, closes in 0.3 and rests 0.3.
        engine::Sequence::Create()
            .AppendInterval(offset)
            .Append(engine::TweenScaleX(suit, 1, 0.3f).SetEase(engine::Ease::OutBack))
            .AppendInterval(kSuitCycle - offset)
            .Append(engine::TweenScaleX(suit, 0, 0.3f).SetEase(engine::Ease::InBack))
            .AppendInterval(kSuitStep)
            .SetLoops(-1)
            .SetId(kAnimationId + std::to_string(i));
    }
}

void LoadingIndicator::Dismiss() {
    LoadingIndicator* indicator = s_openingIndicator.get();
    if (indicator == nullptr) {
        return;
    }
    // The sequences loop without end and must be stopped by id, built here from the same prefix
    // and index as in Loop.
    for (std::size_t i = 0; i < indicator->m_goSuit.size(); ++i) {
        engine::TweenManager::Kill(kAnimationId + std::to_string(i), false);
    }
    s_openingIndicator = nullptr;
    UIMgr::S().CloseUIDialog(UIDialogName::LoadingIndicator);
}

void LoadingIndicator::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_maskImage", &LoadingIndicator::m_maskImage)
        .Field("m_goSuit", &LoadingIndicator::m_goSuit)
        .Field("m_lines", &LoadingIndicator::m_lines)
        .Field("m_textLoading", &LoadingIndicator::m_textLoading);
}
