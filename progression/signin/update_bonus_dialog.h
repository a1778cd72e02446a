#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The coins for updating the app. They are booked as the dialog starts; claiming flies them to
// the coin bar and closes. The back key does nothing: the bonus must be claimed.
class UpdateBonusDialog final : public BaseDialog {
public:
    int bonusNum = 0;
    std::function<void()> closeCallback;
    engine::Ref<engine::Text> m_rewardValueText;
    engine::Ref<engine::Button> m_claimButton;

    static UpdateBonusDialog* Show(int num, std::function<void()> closeCallback);

    void OnClaim();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
