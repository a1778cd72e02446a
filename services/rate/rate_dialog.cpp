/*
 * Drives the rating dialog from star tap to store review or feedback mail. Five stars request the
 * in-app review, whose result arrives through the static VelGoogleReview event and closes the
 * dialog; fewer stars offer the contact button instead. Update holds back the close button for a
 * delay that starts again whenever the dialog hands over to the review or the mail. Every way out
 * goes through Close, which calls the opener's callback last.
 */
#include "services/rate/rate_dialog.h"

#include <string>
#include <utility>

#include "bridge/tor_jni.h"
#include "bridge/vel_review_share.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/s3_config.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/log.h"
#include "framework/widgets/ui_parts.h"
#include "services/share/ry_share.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Vorn::SetShown;

void SetClickable(const engine::Ref<engine::Button>& button, bool clickable) {
    if (engine::Button* found = button.get()) {
        found->SetInteractable(clickable);
    }
}

}  // namespace

RateDialog* RateDialog::Show(CloseCallback closeCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    RateDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::RateDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<RateDialog>();
        if (opened != nullptr) {
            // Stored only when the component was found; otherwise the callback is never called and
            // Show returns null.
            opened->m_closeCallback = std::move(closeCallback);
        }
    });
    return opened;
}

bool RateDialog::HasAutoShow() {
    const int count = DataMgr::S().gameInfo().showRatePanelCount();
    const bool allowed = DataMgr::S().s3Config().GetAutoShowRate();
    DebugUtil::Warning("===== HasAutoShow ===== showRatePanelCount = " + std::to_string(count));
    DebugUtil::Warning(std::string("===== HasAutoShow ===== GetAutoShowRate = ") +
                       (allowed ? "True" : "False"));
    // Start raises the count on each opening, so one showing, however it was opened, ends the
    // automatic ones.
    return count == 0 && allowed;
}

void RateDialog::Start() {
    GameInfo& info = DataMgr::S().gameInfo();
    // Counted on opening, not on rating, so a dialog closed without a tap counts as well.
    info.showRatePanelCount(info.showRatePanelCount() + 1);
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &RateDialog::OnClickClose);
    }
    if (engine::Button* done = m_buttonDone.get()) {
        done->onClick().AddListener(this, &RateDialog::OnClickDone);
    }
    if (engine::Button* contact = m_buttonContactUs.get()) {
        contact->onClick().AddListener(this, &RateDialog::OnClickContact);
    }
    for (std::size_t i = 0; i < m_buttonStars.size(); ++i) {
        if (engine::Button* star = m_buttonStars[i].get()) {
            // The rating is one above the index, so the first star gives 1. The lambda copies it,
            // as the loop variable is gone by the time of the tap.
            const int rating = static_cast<int>(i) + 1;
            star->onClick().AddListener([this, rating] { OnClickStar(rating); });
        }
    }
    SetShown(m_buttonDone, false);
    SetShown(m_buttonContactUs, false);
}

void RateDialog::Update() {
    // Once the button is clickable the timer rests until DisableCloseButton clears the flag.
    if (m_closeButtonClickable) {
        return;
    }
    m_timeCounter += engine::Time::deltaTime();
    if (m_timeCounter >= kCloseButtonDelay) {
        SetClickable(m_buttonClose, true);
        m_closeButtonClickable = true;
    }
}

void RateDialog::OnDestroy() {
    // The event is static and outlives the dialog, so a late review result would otherwise reach a
    // destroyed object.
    VelGoogleReview::eventResult.Remove(this, &RateDialog::OnReviewResult);
}

void RateDialog::OnClickStar(int rating) {
    SFXMgr::S().Basic(BasicSound::Tap);
    for (std::size_t i = 0; i < m_buttonStars.size(); ++i) {
        engine::Button* star = m_buttonStars[i].get();
        engine::Transform* filled = star != nullptr ? star->transform()->Find("Image") : nullptr;
        if (filled != nullptr) {
            // Fills the stars below the rating and clears the rest: a rating of 3 shows indexes 0
            // to 2. A lower second tap therefore takes stars back.
            filled->gameObject()->SetActive(static_cast<int>(i) < rating);
        }
    }
    if (rating < 5) {
        if (engine::Text* hint = m_textHint.get()) {
            hint->SetText(Loc::Get("thankyoufeedback"));
        }
        SetShown(m_buttonContactUs, true);
    } else if (!m_bShowGotoApp) {
        // Set before the request, so further taps on the fifth star do not ask again.
        m_bShowGotoApp = true;
        RequestReview();
    }
}

void RateDialog::OnClickDone() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // After a five-star tap this button repeats the review request; before one it only closes the
    // dialog.
    if (m_bShowGotoApp) {
        RequestReview();
    } else {
        Close();
    }
}

void RateDialog::OnClickContact() {
    SFXMgr::S().Basic(BasicSound::Tap);
    DisableCloseButton();
    SetClickable(m_buttonContactUs, false);
    // Raised before the mail is opened, so the flag already stands if that pauses the app.
    TorJni::sIsPausedByApp = true;
    RyShare::Feedback2Mail();
    Close();
}

void RateDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    Close();
}

void RateDialog::OnReviewResult(bool shown) {
    // One result is enough for a request; the handler is dropped before Close.
    VelGoogleReview::eventResult.Remove(this, &RateDialog::OnReviewResult);
    // When the review was not shown, the player is sent to the app's rating page instead.
    if (!shown) {
        TorJni::GotoRateApp();
    }
    Close();
}

void RateDialog::RequestReview() {
    // If no result ever arrives, Update enables the close button again after the delay, so the
    // player can still leave.
    DisableCloseButton();
    SetClickable(m_buttonDone, false);
    TorJni::sIsPausedByApp = true;
    // Removing first keeps a single subscription when a second request comes before the first
    // result, so one result does not close the dialog twice.
    VelGoogleReview::eventResult.Remove(this, &RateDialog::OnReviewResult);
    VelGoogleReview::eventResult.Add(this, &RateDialog::OnReviewResult);
    VelGoogleReview::OpenGoogleReview();
}

// Every disabling starts the 2 s anew.
void RateDialog::DisableCloseButton() {
    SetClickable(m_buttonClose, false);
    m_closeButtonClickable = false;
    m_timeCounter = 0;
}

void RateDialog::Close() {
    OnDialogClose([this] {
        // The callback moves into a local because closing may destroy this dialog and its members.
        // The member is then cleared, as a moved-from function has no defined content, so a second
        // Close cannot call it again.
        CloseCallback callback = std::move(m_closeCallback);
        m_closeCallback = nullptr;
        UIMgr::S().CloseUIDialog(UIDialogName::RateDialog);
        if (callback) {
            // Called after the dialog is closed, so the callback can open another one.
            callback();
        }
    });
}

void RateDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    // Star taps are not registered by name here; Start connects them in code because each needs
    // its own rating.
    type.Field("m_buttonDone", &RateDialog::m_buttonDone)
        .Field("m_buttonContactUs", &RateDialog::m_buttonContactUs)
        .Field("m_buttonStars", &RateDialog::m_buttonStars)
        .Field("m_buttonClose", &RateDialog::m_buttonClose)
        .Field("m_textHint", &RateDialog::m_textHint)
        .Method("OnClickDone", &RateDialog::OnClickDone)
        .Method("OnClickContact", &RateDialog::OnClickContact)
        .Method("OnClickClose", &RateDialog::OnClickClose);
}
