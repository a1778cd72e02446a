#include "shell/ui/base_dialog.h"

void BaseDialog::OnDialogClose(const std::function<void()>& dialogCloseCallBack) {
    if (dialogCloseCallBack) {
        dialogCloseCallBack();
    }
}

void BaseDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}

void UIPage::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
