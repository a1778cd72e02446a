#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// Tells how many stars the chest still misses; Play closes the home dialog and deals.
class StarChestWarningDialog final : public BaseDialog {
public:
    engine::Ref<engine::Text> m_textHint;
    engine::Ref<engine::Button> m_buttonPlay;
    engine::Ref<engine::Button> m_buttonClose;

    static StarChestWarningDialog* Show();

    void OnClickPlay();
    void OnClickClose();
    void OnBackPressed() override { OnClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
