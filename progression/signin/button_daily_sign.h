#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// The home screen's sign-in button: the days signed in the running cycle, a new tag while
// today's coins (or their video multiple) wait, and the sign-in dialog on a tap.
class ButtonDailySign final : public engine::Component {
public:
    engine::Ref<engine::Image> m_imageNewtag;
    engine::Ref<engine::Button> m_buttonSign;
    engine::Ref<engine::Text> m_textCout;
    engine::Ref<engine::GameObject> m_leftBonus;
    engine::Ref<engine::GameObject> m_progress;

    static ButtonDailySign* S() { return s_instance.get(); }

    void RefreshDailySignIcon();
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ButtonDailySign> s_instance;
};
