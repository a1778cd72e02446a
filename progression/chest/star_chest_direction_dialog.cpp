/*
 * Opens a dialog whose pictures grow into view in turn and closes it on a tap. Show returns the
 * component found on the opened instance, Start wires the tap button and sets up the staggered
 * tweens, and OnTap closes the dialog by its name.
 */
#include "progression/chest/star_chest_direction_dialog.h"

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "shell/ui/ui_mgr.h"

StarChestDirectionDialog* StarChestDirectionDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    StarChestDirectionDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::StarChestDirectionDialog,
                            [&](engine::GameObject* instance) {
                                opened = instance->GetComponent<StarChestDirectionDialog>();
                            });
    return opened;
}

void StarChestDirectionDialog::Start() {
    if (engine::Button* tap = m_btnTap.get()) {
        tap->onClick().AddListener(this, &StarChestDirectionDialog::OnTap);
    }
    float delay = 0;
    // Each picture starts 0.1 s after the one before and grows for 0.2 s, so neighbours overlap:
    // the third runs from 0.2 s to 0.4 s. An empty entry still uses up its slot.
    for (const auto& picture : m_goAni) {
        if (engine::GameObject* shown = picture.get()) {
            shown->transform()->SetLocalScale({0, 0, 1});
            engine::TweenScale(shown->transform(), 1.F, 0.2F).SetDelay(delay);
        }
        delay += 0.1F;
    }
}

void StarChestDirectionDialog::OnTap() {
    UIMgr::S().CloseUIDialog(UIDialogName::StarChestDirectionDialog);
    SFXMgr::S().Basic(BasicSound::CloseDialog);
}

void StarChestDirectionDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_btnTap", &StarChestDirectionDialog::m_btnTap)
        .Field("m_goAni", &StarChestDirectionDialog::m_goAni);
}
