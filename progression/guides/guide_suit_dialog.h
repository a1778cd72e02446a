#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The suit guide's three pages: challenge yourself (Not now / Try now), continue or not
// (No / Yes) and change any time (OK). A page change closes this dialog and opens a new one.
class GuideSuitDialog final : public BaseDialog {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textContent;
    engine::Ref<engine::Button> m_buttonNotNow;
    engine::Ref<engine::Button> m_buttonTryNow;
    engine::Ref<engine::Button> m_buttonNo;
    engine::Ref<engine::Button> m_buttonYes;
    engine::Ref<engine::Button> m_buttonOk;
    engine::Ref<engine::Image> m_imageContent;
    // One picture a page.
    std::vector<engine::Ref<engine::Sprite>> m_sprites;

    static constexpr std::array<const char*, 3> m_titleKey{"Challenge Yourself", "ContinueOrNot",
                                                           "Change any time"};
    static constexpr std::array<const char*, 3> m_contentKey{"Change yourself detail", "continue1",
                                                             "Change any time detail"};

    // Shows the page of the stored step on this opened dialog; closes it at once when the
    // guide is over. `callBack` runs once when the dialog's guide ends.
    void Show(Callback callBack);
    // Opens the dialog and shows its page; null when it cannot open (the callback then runs).
    static GuideSuitDialog* Open(Callback callBack);

    void OnClose();
    void OnBackPressed() override;

    static void Describe(engine::TypeBuilder& type);

private:
    void WireButtons();
    void OnClickNotNow();
    void OnClickTryNow();
    void OnClickNo();
    void OnClickYes();
    void OnClickOk();
    // Closes this page and opens the last one, whose OK runs `onOk`.
    void ToLastPage(Callback onOk);
    // False once the page has been answered: one answer a page.
    bool Answer();

    Callback closeCallback;
    int m_page = 0;
    bool m_wired = false;
    bool m_answered = false;
};
