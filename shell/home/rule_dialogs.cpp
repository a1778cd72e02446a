/*
 * Two text dialogs that differ only in the name they close under; each wires its close button at
 * start, and the back key runs the same handler.
 */
#include "shell/home/rule_dialogs.h"

#include "data/sound/sfx_mgr.h"
#include "engine/core/type_info.h"
#include "shell/ui/ui_mgr.h"

void GameRuleDialog::Start() {
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &GameRuleDialog::onClickClose);
    }
}

void GameRuleDialog::onClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    // The real closing is handed to OnDialogClose as a callback instead of being called here. The
    // name must match the dialog's own class, as the UI manager closes by name.
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::GameRuleDialog); });
}

void GameRuleDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &GameRuleDialog::m_buttonClose)
        .Method("onClickClose", &GameRuleDialog::onClickClose);
}

void ScoreRuleDialog::Start() {
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &ScoreRuleDialog::onClickClose);
    }
}

void ScoreRuleDialog::onClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::ScoreRuleDialog); });
}

void ScoreRuleDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &ScoreRuleDialog::m_buttonClose)
        .Method("onClickClose", &ScoreRuleDialog::onClickClose);
}
