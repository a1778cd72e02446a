#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "shell/ui/base_dialog.h"

// How the star chest works, opened by the game page's mode button: its pictures pop in one
// after another; a tap anywhere closes it.
class StarChestDirectionDialog final : public BaseDialog {
public:
    engine::Ref<engine::Button> m_btnTap;
    std::vector<engine::Ref<engine::GameObject>> m_goAni;

    static StarChestDirectionDialog* Show();

    void OnTap();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
