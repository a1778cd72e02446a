#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "shell/ui/base_dialog.h"

// The quit question that the back key opens when nothing else takes it. It pauses the round in
// play while it shows; cancel (or the back key) resumes it, exit quits the app.
class ExitAskDialog final : public BaseDialog {
public:
    engine::Ref<engine::Button> m_buttonExit;
    engine::Ref<engine::Button> m_buttonCancel;

    static ExitAskDialog* Show();

    void OnClickCancel();
    void OnClickExit();
    void OnBackPressed() override { OnClickCancel(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
