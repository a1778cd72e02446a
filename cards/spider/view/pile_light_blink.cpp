/*
 * Blinks a light through one sequence of fades, which Play restarts from darkness and Stop cuts
 * short.
 */
#include "cards/spider/view/pile_light_blink.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/ui_tweens.h"

namespace CardGame {

void PileLightBlink::Play(float duration, ActionVoid<> finishedCallback) {
    Stop();
    engine::Image* image = light.get();
    if (image == nullptr) {
        return;
    }
    engine::Color color = image->color();
    color.a = 0;
    image->SetColor(color);
    image->gameObject()->SetActive(true);
    engine::Sequence sequence = engine::Sequence::Create();
    for (const float alpha : {1.0f, 0.3f, 1.0f, 0.3f, 1.0f, 0.0f}) {
        // A duration of 1.2 gives six fades of 0.2 each.
        sequence.Append(engine::TweenFade(image, alpha, duration / 6));
    }
    // The light dies with its pile, and the blink with it.
    sequence.SetAliveCheck([light = light] { return light != nullptr; });
    sequence.OnComplete([this, callback = std::move(finishedCallback)] {
        // The finished sequence is dropped first, so Stop hides the light without killing the
        // sequence that is just completing. The callback runs last, so a blink it starts is not
        // stopped here.
        m_animationSeq = engine::Sequence();
        Stop();
        callback();
    });
    m_animationSeq = sequence;
}

void PileLightBlink::Stop() {
    if (light != nullptr) {
        light->gameObject()->SetActive(false);
    }
    engine::Sequence running = m_animationSeq;
    m_animationSeq = engine::Sequence();
    running.Kill(false);
}

}  // namespace CardGame
