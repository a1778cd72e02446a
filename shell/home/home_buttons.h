#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "framework/event_system.h"
#include "shell/game/skipped_steps.h"

namespace engine {
class Transform;
}

// The game page's mode button: the deal's kind (a normal deal, another day's or today's
// challenge) and its collection progress. Opens the calendar in a challenge, else the star
// chest's explanation.
class ButtonMode final : public engine::Component {
public:
    enum State { Normal = 0, OtherDayChallenge = 1, TodayChallenge = 2 };

    engine::Ref<engine::Image> m_imageIcon;
    engine::Ref<engine::Image> m_imageProgressBar;
    std::vector<engine::Ref<engine::Sprite>> m_sprIcon;
    std::vector<engine::Ref<engine::Sprite>> m_sprBar;
    engine::Ref<engine::Button> m_button;
    // Clicks are ignored while set (an auto-completing deal).
    bool bDisable = false;

    static ButtonMode* S() { return s_instance.get(); }

    // Animates the bar's fill to `fill` in 0.2 s, unless it shows that already.
    void UpdateProgress(float fill);
    // Empties the bar in 0.45 s and answers its transform; null without a bar.
    engine::Transform* FinishAnimation();
    // Completes and ends the bar's animations.
    static void ForceKillAnimation();
    void OnClick();
    State state() const { return m_state; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<ButtonMode> s_instance;
    State m_state = Normal;
    SkippedSteps m_skipped{"ButtonMode"};
};

// The themes button: opens the bag, with a "new" tag while the bag holds an unseen item.
class ButtonTheme final : public engine::Component {
public:
    // The bag opened: 0 the home bag, 1 the in-game bag.
    int m_bagType = 0;

    static ButtonTheme* S() { return s_instance.get(); }
    engine::Vector3 worldPos() const;
    void OnClick();
    void RefreshTag();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void Listen(bool on);

    static engine::Ref<ButtonTheme> s_instance;
    engine::Ref<engine::GameObject> m_imageNewtag;
    engine::Ref<engine::Button> m_buttonTheme;
    bool m_listening = false;
};
