/*
 * Plays the gain of the last round on a progress bar. Prepare reads the unlocking tier, puts the
 * bar at its old value and keeps the target and tier index; Show then starts Animate, which fills
 * the bar from where it stands. At a target of 1 or more, Animate either runs Flip to change the
 * picture or shrinks the bar and pays coins. Prepare has to come before Show, as Animate works
 * from the kept values and does not look the tier up again.
 */
#include "progression/skill/brain_progress.h"

#include <algorithm>
#include <exception>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/difficulty.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/log.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Tier indexes below this flip to the next picture (0 to 1, 1 to 2); from this index on a full bar
// pays coins instead.
constexpr int kLastFlippingTier = 2;

// Linear scaling from the current scale, one step per frame. The factor is capped at 1, so a long
// last frame can't overshoot `to`.
engine::Routine ScaleTo(engine::Transform* transform, engine::Vector3 to, float seconds) {
    const engine::Vector3 from = transform->localScale();
    for (float t = 0; t < seconds;) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        const float k = std::min(1.0f, t / seconds);
        transform->SetLocalScale({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                                  from.z + (to.z - from.z) * k});
    }
}

}  // namespace

void BrainProgress::SetProgress(float value) {
    if (engine::Slider* slider = m_sliderBrainProgress.get()) {
        slider->SetValueWithoutNotify(value);
    }
    if (engine::Text* text = m_textBrainProgress.get()) {
        // The cast truncates: 0.456 shows as "45%", and 100% appears only once the value times 100
        // reaches 100.
        text->SetText(std::to_string(static_cast<int>(value * 100)) + "%");
    }
}

void BrainProgress::Prepare() {
    Difficulty::ExplicitDifficulty* tier =
        DataMgr::S().difficulty().GetUnlockingExplicitDifficulty();
    if (tier == nullptr || tier->increasedProgress == 0) {
        gameObject()->SetActive(false);
        return;
    }
    const float progress = tier->progress();
    // With progress 0.6 and a gain of 0.2 the bar starts at 0.4, and Animate later fills it to
    // 0.6.
    SetProgress(progress - tier->increasedProgress);
    const auto index = static_cast<std::size_t>(tier->index);
    if (engine::Image* picture = m_imageBrainLevel.get();
        picture != nullptr && index < m_spriteBrainLevel.size()) {
        picture->SetSprite(m_spriteBrainLevel[index].get());
    }
    // Clearing the gain makes the next Prepare hide the bar unless a new gain has been added. It
    // has to follow the subtraction above.
    tier->increasedProgress = 0;
    m_targetProgress = progress;
    m_headIndex = tier->index;
}

// The returned length leaves out `delay`. Without a full tier it is the 0.15 s wait plus the 0.5 s
// fill; a flip adds 0.7 s of steps, which the longer value covers.
float BrainProgress::Show(float delay) {
    const bool fills = m_targetProgress >= 1;
    try {
        StartCoroutine(Animate(delay));
    } catch (const std::exception& error) {
        // A failed start is logged and the length is still returned, so the caller can go on with
        // its own timing.
        Vorn::Log::e(error.what());
    }
    return fills ? 1.45f : 0.65f;
}

engine::Routine BrainProgress::Animate(float delay) {
    co_await engine::WaitForSeconds{delay + 0.15f};
    const float from = m_sliderBrainProgress.get() != nullptr ? m_sliderBrainProgress->value() : 0;
    constexpr float kSeconds = 0.5f;
    for (float t = 0; t < kSeconds;) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        SetProgress(from + (m_targetProgress - from) * std::min(1.0f, t / kSeconds));
    }
    if (m_targetProgress < 1) {
        // The interpolated sum can differ from the target by float rounding; this sets the exact
        // value.
        SetProgress(m_targetProgress);
        co_return;
    }
    // A filled bar is emptied first, so the next picture appears over a bar at 0%.
    SetProgress(0);
    if (m_headIndex < kLastFlippingTier) {
        co_await Flip();
        co_return;
    }
    co_await ScaleTo(transform(), {0, 0, 1}, 0.3f);
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + kFullTierCoins);
    UIMgr::S().AddCoins(kFullTierCoins, engine::Vector3{}, nullptr, true);
    // Last: hiding the bar ends this routine.
    gameObject()->SetActive(false);
}

// Grows the picture, narrows it to a width of 0.2, widens it again and returns to normal size,
// which looks like a card turning over.
engine::Routine BrainProgress::Flip() {
    engine::Image* picture = m_imageBrainLevel.get();
    if (picture == nullptr) {
        co_return;
    }
    engine::Transform* head = picture->transform();
    co_await engine::WaitForSeconds{0.1f};
    co_await ScaleTo(head, {1.8f, 1.8f, 1}, 0.1f);
    co_await ScaleTo(head, {0.2f, 1.8f, 1}, 0.2f);
    // The picture is swapped at its narrowest, where the change is least visible. Without a sprite
    // for the next tier the old one stays and the movement still finishes.
    const auto next = static_cast<std::size_t>(m_headIndex + 1);
    if (next < m_spriteBrainLevel.size()) {
        picture->SetSprite(m_spriteBrainLevel[next].get());
    }
    co_await ScaleTo(head, {1.8f, 1.8f, 1}, 0.2f);
    co_await ScaleTo(head, {1, 1, 1}, 0.1f);
}

void BrainProgress::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageBrainLevel", &BrainProgress::m_imageBrainLevel)
        .Field("m_spriteBrainLevel", &BrainProgress::m_spriteBrainLevel)
        .Field("m_sliderBrainProgress", &BrainProgress::m_sliderBrainProgress)
        .Field("m_textBrainProgress", &BrainProgress::m_textBrainProgress);
}
