/*
 * Registers tween cores with TweenManager, draws the random offsets of a shake and edits
 * sequences. The sequence calls look up the live core, place a tween, pause or callback in it and
 * return the handle for chaining; on a dead handle they change nothing. Append and Join take their
 * time from the core as it stands at the call, so the order of calls shapes the sequence.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Tween Tween::Make(std::shared_ptr<tween_detail::TweenCore> core) {
    return Tween(TweenManager::Add(std::move(core)));
}

std::vector<TweenComponents> Tween::ShakeOffsets(int size, const TweenComponents& strength,
                                                 int vibrato, float randomness, bool fadeOut) {
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    auto& random = TweenManager::Random();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // One more segment than offsets: a vibrato of 10 gives 11 segments and 10 offsets, and with
    // fadeOut the fade falls from 10/11 to 1/11. A vibrato of 0 or less counts as 1.
    const int segments = std::max(vibrato, 1) + 1;
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<TweenComponents> offsets;
    float angle = unit(random) * 360.0f;
    float sign = unit(random) < 0.5f ? -1.0f : 1.0f;
    for (int i = 1; i < segments; ++i) {
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / segments : 1.0f;
        TweenComponents offset{};
        if (size == 1) {
            // At a randomness of 90 the spread lies between 0.5 and 1; the sign flips each time,
            // so a single value swings from side to side.
            const float spread = 1.0f - unit(random) * randomness / 180.0f;
            offset[0] = strength[0] * fade * sign * spread;
            sign = -sign;
        } else {
            offset[0] = strength[0] * fade * std::cos(angle * kDegrees);
            offset[1] = strength[1] * fade * std::sin(angle * kDegrees);
            for (int c = 2; c < size; ++c) {
                offset[c] = strength[c] * fade * (unit(random) * 2.0f - 1.0f);
            }
            // Half a turn plus or minus up to randomness degrees, so at 0 the shake runs back and
            // forth along one line.
            angle += 180.0f + (unit(random) * 2.0f - 1.0f) * randomness;
        }
        offsets.push_back(offset);
    }
    return offsets;
}

Sequence Sequence::Create() {
    return Sequence(TweenManager::Add(std::make_shared<tween_detail::SequenceCore>()));
}

std::shared_ptr<tween_detail::SequenceCore> Sequence::Core() const {
    // The cast is unchecked and relies on Create having registered a SequenceCore; a null from
    // Live stays null.
    return std::static_pointer_cast<tween_detail::SequenceCore>(Live());
}

Sequence& Sequence::AddAt(double at, const std::shared_ptr<tween_detail::TweenCore>& child) {
    if (const auto core = Core()) {
        core->AddTween(at, child);
    }
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    const auto core = Core();
    // Without a core the 0.0 is just a filler, as AddAt then adds nothing.
    return AddAt(core ? core->LoopDuration() : 0.0, tween.Live());
}

Sequence& Sequence::Join(const Tween& tween) {
    const auto core = Core();
    return AddAt(core ? core->lastStart() : 0.0, tween.Live());
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    return AddAt(at, tween.Live());
}

Sequence& Sequence::Append(const Sequence& sequence) {
    return Append(sequence.AsTween());
}

Sequence& Sequence::Join(const Sequence& sequence) {
    return Join(sequence.AsTween());
}

Sequence& Sequence::Insert(float at, const Sequence& sequence) {
    return Insert(at, sequence.AsTween());
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (const auto core = Core()) {
        core->AddInterval(core->LoopDuration(), seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (const auto core = Core()) {
        core->Prepend(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (const auto core = Core()) {
        core->AddCallback(core->LoopDuration(), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (const auto core = Core()) {
        core->AddCallback(at, std::move(callback));
    }
    return *this;
}

}  // namespace engine
