#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The five-star rate prompt. Five stars hand the player to the in-app review (the store page
// when the review does not show); fewer thank the player and offer the feedback mail. While the
// review or the mail has the screen the close button stays disabled for 2 s.
class RateDialog final : public BaseDialog {
public:
    using CloseCallback = std::function<void()>;

    // Seconds the close button stays disabled.
    static constexpr float kCloseButtonDelay = 2;

    CloseCallback m_closeCallback;
    engine::Ref<engine::Button> m_buttonDone;
    engine::Ref<engine::Button> m_buttonContactUs;
    // In order; each has a child "Image", the filled star.
    std::vector<engine::Ref<engine::Button>> m_buttonStars;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Text> m_textHint;
    bool m_bShowGotoApp = false;
    bool m_closeButtonClickable = true;
    float m_timeCounter = 0;

    // Opens the dialog; the callback (may be empty) runs once when it has closed.
    static RateDialog* Show(CloseCallback closeCallback);
    // The win flow may show it: never shown on this install and allowed by the remote settings.
    static bool HasAutoShow();

    void OnClickStar(int rating);
    void OnClickDone();
    void OnClickContact();
    void OnClickClose();
    void OnReviewResult(bool shown);
    void OnBackPressed() override { OnClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RequestReview();
    void DisableCloseButton();
    void Close();
};
