/*
 * Turns an experience total into a level and a slider position, and animates gains on that slider.
 * ShowExp reads the player's stored total and refreshes the cached values, from which later gains
 * are measured. A gain passes from ExpTokensFly, through the token effect's callback, into
 * IncreaseExpAnimatedNew, which leaves the cache and the level text alone until ShowExp is called
 * again.
 */
#include "progression/challenge/exp_bar.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sounds.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "shell/bars/tokens_fly_effect.h"

// Progress stays at its default of 0 when no points are needed for a next level, which also avoids
// a division by zero. With 30 points inside a level that needs 120, the casts to float give 0.25,
// where integer division would give 0.
ExpBar::Progress ExpBar::ProgressOf(const Player& player, int totalExp) {
    Progress result;
    result.level = player.GetLevelOfExp(totalExp);
    const int needed = player.GetNextLevelNeededExp(totalExp);
    if (needed > 0) {
        result.progress =
            static_cast<float>(player.GetCurrentLevelExp(totalExp)) / static_cast<float>(needed);
    }
    return result;
}

void ExpBar::OnEnable() {
    ShowExp();
}

void ExpBar::ShowExp() {
    const Player& player = DataMgr::S().player();
    const int total = player.totalExp();
    const Progress shown = ProgressOf(player, total);
    m_currentDisplayedExp = total;
    m_currentDisplayedLevel = shown.level;
    m_currentExpProgress = shown.progress;
    if (engine::Slider* slider = m_sliderExp.get()) {
        // A fill still running would overwrite the value set below, so it is stopped first. Its
        // OnKill handler then turns the glow off and runs the callback of that gain.
        engine::TweenManager::KillTarget(slider);
        slider->SetValueWithoutNotify(shown.progress);
    }
    if (ButtonTrophy* trophy = m_buttonTrophy.get()) {
        trophy->SetData(shown.level);
    }
    if (engine::Text* text = m_textLevel.get()) {
        text->SetText("Lv." + std::to_string(shown.level));
    }
}

void ExpBar::ExpTokensFly(int exp, engine::Vector3 startPosition, Action finishedCallback) {
    if (exp <= 0) {
        if (finishedCallback) {
            finishedCallback();
        }
        return;
    }
    // The flight may outlast the bar. The reference is checked when the tokens arrive, and if the
    // bar is gone the callback still runs, so the caller is not left waiting.
    const engine::Ref<ExpBar> self(this);
    engine::Vector2 size;
    if (const engine::Sprite* sprite = m_sprExp.get()) {
        size = {sprite->rect().width, sprite->rect().height};
    }
    TokensFlyEffect::Show(
        TokensFlyEffect::TextType::EXP, exp, m_sprExp.get(), startPosition,
        (m_buttonTrophy.get() ? m_buttonTrophy->transform() : nullptr), size, nullptr,
        [self, exp, finishedCallback = std::move(finishedCallback)](float remainDuration) {
            if (ExpBar* bar = self.get()) {
                bar->IncreaseExpAnimatedNew(exp, remainDuration, finishedCallback);
            } else if (finishedCallback) {
                finishedCallback();
            }
        },
        {}, EffectSound::AddExp, false);
}

void ExpBar::IncreaseExpAnimatedNew(int exp, float duration, Action finishedCallback) {
    const Player& player = DataMgr::S().player();
    const Progress target = ProgressOf(player, m_currentDisplayedExp + exp);
    engine::Slider* slider = m_sliderExp.get();
    const bool sameLevel = target.level == m_currentDisplayedLevel;
    // With level 4 displayed, a target in level 4 fills to its own progress and one in level 5
    // fills to 1.0. A target in level 6, or a missing slider, skips the tween and runs the
    // callback at once.
    if (slider == nullptr || !(sameLevel || target.level == m_currentDisplayedLevel + 1)) {
        if (slider != nullptr) {
            slider->SetValueWithoutNotify(target.progress);
        }
        if (finishedCallback) {
            finishedCallback();
        }
        return;
    }
    SetGlow(true);
    const engine::Ref<ExpBar> self(this);
    engine::TweenValue(slider, sameLevel ? target.progress : 1.0f, duration)
        .OnKill([self, finishedCallback = std::move(finishedCallback)] {
            if (ExpBar* bar = self.get()) {
                bar->SetGlow(false);
            }
            if (finishedCallback) {
                finishedCallback();
            }
        });
}

void ExpBar::SetGlow(bool on) {
    engine::GameObject* glow = m_lightMask.get();
    if (glow == nullptr) {
        return;
    }
    glow->SetActive(on);
    auto* animator = glow->GetComponent<engine::Animator>();
    if (on && animator != nullptr && animator->HasState(0, kGlowState)) {
        animator->Play(kGlowState);
    }
}

void ExpBar::Describe(engine::TypeBuilder& type) {
    type.Field("m_sliderExp", &ExpBar::m_sliderExp)
        .Field("m_sprExp", &ExpBar::m_sprExp)
        .Field("m_buttonTrophy", &ExpBar::m_buttonTrophy)
        .Field("m_textLevel", &ExpBar::m_textLevel)
        .Field("m_lightMask", &ExpBar::m_lightMask)
        .Field("m_isFly", &ExpBar::m_isFly);
}
