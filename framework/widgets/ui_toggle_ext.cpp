/*
 * Keeps two optional objects in opposite states: a true value activates the checked content and
 * deactivates the unchecked one, false does the reverse, and a null reference is skipped.
 */
#include "framework/widgets/ui_toggle_ext.h"

void UIToggleExt::OnValueChanged(bool b) {
    if (engine::GameObject* checked = checkedContent.get()) {
        checked->SetActive(b);
    }
    if (engine::GameObject* unchecked = uncheckedContent.get()) {
        unchecked->SetActive(!b);
    }
}

void UIToggleExt::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("uncheckedContent", &UIToggleExt::uncheckedContent)
        .Field("checkedContent", &UIToggleExt::checkedContent)
        .Method("OnValueChanged", &UIToggleExt::OnValueChanged);
}
