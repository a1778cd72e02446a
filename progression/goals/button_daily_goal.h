#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// The home screen's daily goals button: how many goals are done today, a check mark per done
// goal and a "new" tag while some are left; opens the goal dialog.
class ButtonDailyGoal final : public engine::Component {
public:
    engine::Ref<engine::Button> m_buttonGoal;
    engine::Ref<engine::Image> m_imageIcon;
    engine::Ref<engine::GameObject> m_imageNewtag;
    std::vector<engine::Ref<engine::GameObject>> m_goChecklist;
    engine::Ref<engine::Text> m_textCout;

    static ButtonDailyGoal* S() { return s_instance.get(); }

    void RefreshDailyIcon();
    void OnClick();
    // Wiggles the icon behind the input blocker, then calls back.
    void PlayAnimation(std::function<void()> callback);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<ButtonDailyGoal> s_instance;
};
