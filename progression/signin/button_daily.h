#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "framework/event_system.h"

// The game screen's daily-goals button: its ring fills with the goals finished and claimed
// today; a tap opens the goals; the goal toast flies to its check mark, which pulses.
class ButtonDaily final : public engine::Component {
public:
    engine::Ref<engine::Image> m_imageProgressBar;
    engine::Ref<engine::Button> m_button;
    // Optional; without it Animation never calls back.
    engine::Ref<engine::Transform> m_trCheck;
    // Set by the game page while the round auto-completes.
    bool bDisable = false;

    static ButtonDaily* S() { return m_instance.get(); }

    engine::Transform* targetTrans();
    void UpdateUI();
    void OnClick();
    void Animation(float endScale, std::function<void()> callBack);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);

    static inline engine::Ref<ButtonDaily> m_instance;
};
