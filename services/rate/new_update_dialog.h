#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// The new-version prompt with its coin bonus. Update calls back and stays open; close (hidden
// when the update is forced) calls back and closes. No flow opens it yet.
class NewUpdateDialog final : public engine::Component {
public:
    bool m_forceUpdate = false;
    int m_bonusNum = 0;
    std::function<void()> m_closeCallback;
    std::function<void()> m_updateCallback;
    engine::Ref<engine::Image> m_bonusPreviewImage;
    engine::Ref<engine::Text> m_rewardValueText;
    engine::Ref<engine::Text> m_rewardDescriptionText;
    engine::Ref<engine::Button> m_updateButton;
    engine::Ref<engine::Button> m_closeButton;

    static NewUpdateDialog* Show(int bonusNum, bool forceUpdate,
                                 std::function<void()> updateCallback,
                                 std::function<void()> closeCallback);

    void OnUpdate();
    void OnClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
