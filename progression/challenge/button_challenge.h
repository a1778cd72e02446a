#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

// The home screen's daily-challenge button: opens the calendar; a new tag while a day dated
// today waits to be won.
class ButtonChallenge final : public engine::Component {
public:
    engine::Ref<engine::Image> m_imageNewtag;
    engine::Ref<engine::Button> m_button;

    static ButtonChallenge* S() { return s_instance.get(); }

    void RefreshNewTag();
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ButtonChallenge> s_instance;
};
