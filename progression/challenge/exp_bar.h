#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "progression/challenge/trophy_dialog.h"
#include "shell/bars/exp_bar_base.h"

class Player;

// The experience bar of a top bar: "Lv." and the level, the progress inside the level and the
// level badge that experience tokens fly to. What it shows is a cache of the stored total,
// renewed by ShowExp; a gain animates only the slider.
class ExpBar final : public ExpBarBase {
public:
    static constexpr const char* kGlowState = "ProgressBar";

    // The level, the points inside it and its progress (0..1) for a total.
    struct Progress {
        int level = 1;
        float progress = 0;
    };
    static Progress ProgressOf(const Player& player, int totalExp);

    engine::Ref<engine::Slider> m_sliderExp;
    engine::Ref<engine::Sprite> m_sprExp;
    // The level trophy icon: the tokens' target; a tap opens the level list.
    engine::Ref<ButtonTrophy> m_buttonTrophy;
    engine::Ref<engine::Text> m_textLevel;
    // The glow over the bar, shown while it fills; its animator, when it has one, plays
    // "ProgressBar".
    engine::Ref<engine::GameObject> m_lightMask;
    bool m_isFly = true;

    // Shows the stored total at once.
    void ShowExp() override;
    // Experience tokens fly from `startPosition` to the badge, then the bar fills; the callback
    // runs when the fill has ended (at once for no gain).
    void ExpTokensFly(int exp, engine::Vector3 startPosition, Action finishedCallback) override;
    // Fills the slider by `exp` over `duration`: within the level, or to full for one level up;
    // a jump of more levels sets the slider at once.
    void IncreaseExpAnimatedNew(int exp, float duration, Action finishedCallback);

    int displayedExp() const { return m_currentDisplayedExp; }
    int displayedLevel() const { return m_currentDisplayedLevel; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnEnable() override;

private:
    void SetGlow(bool on);

    int m_currentDisplayedExp = 0;
    int m_currentDisplayedLevel = 1;
    float m_currentExpProgress = 0;
};
