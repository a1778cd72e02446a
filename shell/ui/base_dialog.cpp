/*
 * Supplies the close step that dialogs share, which runs its callback before it returns, and
 * registers the animator and closing state name for dialogs.
 */
#include "shell/ui/base_dialog.h"

void BaseDialog::OnDialogClose(const std::function<void()>& dialogCloseCallBack) {
    if (dialogCloseCallBack) {
        dialogCloseCallBack();
    }
}

void BaseDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_dialogAni", &BaseDialog::m_dialogAni)
        .Field("m_dialogDisappearAniKey", &BaseDialog::m_dialogDisappearAniKey);
}

void UIPage::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
