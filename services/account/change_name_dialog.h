#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/json/json.h"
#include "engine/native/native_value.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "shell/ui/base_dialog.h"

// Edits the player's nickname (dialog 10) in an input whose width limit the template sets; the
// name is stored locally. While open it also shows the verdict of the game server's name reply.
class ChangeNameDialog final : public BaseDialog {
public:
    engine::Ref<engine::InputField> m_inputFieldName;
    engine::Ref<engine::Button> m_buttonOK;
    engine::Ref<engine::Button> m_buttonClose;

    static void Show();

    // The longest start of `temp` within the input's width limit, in whole characters.
    std::string splitNameByUnicode(const std::string& temp) const;
    void OnSetNameCallback(const engine::Json* result, const engine::NativeText& error,
                           const engine::Json& postData);

    void OnClickOK();
    void OnClickClose();
    void OnBackPressed() override { OnClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnNameChanged(const std::string& text);
    void Close();

    std::string m_strName;
    // The input's limit, taken over from it so that its own cut never splits a character.
    int m_nameWidthLimit = 0;
};
