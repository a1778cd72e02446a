#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

// The more-games button: 20 coins on the first tap of a day, then the more-games screen. Hides
// itself: the more-games icon is never offered.
class ButtonMore final : public engine::Component {
public:
    static constexpr int kAddCoins = 20;
    static constexpr float kOpenDelay = 0.8f;

    engine::Ref<engine::GameObject> m_goMoreGameAddCoinHint;

    static ButtonMore* S() { return s_instance.get(); }
    static bool CanShowMoreGameIcon() { return false; }

    engine::Button* button() const { return m_button.get(); }
    // The hint shows while today's coins are still to take.
    void RefreshMoreGameHint();
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<ButtonMore> s_instance;
    engine::Ref<engine::Button> m_button;
};
