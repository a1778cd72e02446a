#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The generic message box: a title (a localisation key), a text, a done button and a close
// button. The close button and the back key close it without the done action.
class CommonAlertDialog final : public BaseDialog {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textContent;
    engine::Ref<engine::Button> m_buttonDone;
    engine::Ref<engine::Text> m_textButtonTitle;
    engine::Ref<engine::Button> m_buttonClose;

    // Opens the alert, or refills the open one. An empty button text keeps the template's label.
    static CommonAlertDialog* Show(const std::string& titleText, const std::string& contentText,
                                   const std::string& doneButtonText, Action doneCallBack,
                                   bool hideClose);
    // The "Notice_noad" title and the template's label.
    static CommonAlertDialog* ShowWarning(const std::string& contentText, Action doneCallBack);
    static CommonAlertDialog* ShowCoinsReward(int coins, Action doneCallBack);

    void OnClickClose();
    void OnClickDone();
    void OnBackPressed() override { OnClickClose(); }

    bool hideBbanner() const { return m_bHideBbanner; }
    bool hideCloseButton() const { return m_bHideCloseButton; }

    static void Describe(engine::TypeBuilder& type);

private:
    void Fill(const std::string& titleText, const std::string& contentText,
              const std::string& doneButtonText, Action doneCallBack, bool hideClose);

    Action m_clickDoneCallBack;
    // Kept, but the close button always shows.
    bool m_bHideBbanner = false;
    bool m_bHideCloseButton = false;
};
