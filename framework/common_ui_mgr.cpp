/*
 * Passes alert and advert-break requests on to the delegate, handing over the caller's callback
 * with them.
 */
#include "framework/common_ui_mgr.h"

#include <utility>

#include "engine/core/log.h"

void CommonUIMgr::ShowAlert(const std::string& titleText, const std::string& contentText,
                            const std::string& doneButtonText, std::function<void()> doneCallback,
                            bool hideClose) {
    // Without a delegate doneCallback is dropped uncalled, so the caller gets no answer.
    if (theDelegate == nullptr) {
        engine::Log::Error("CommonUIMgr: no UI for the alert " + titleText);
        return;
    }
    theDelegate->ShowAlert(titleText, contentText, doneButtonText, std::move(doneCallback),
                           hideClose);
}

void CommonUIMgr::ShowADBreak(bool bShow, float lockDuration,
                              std::function<void()> manualCancelCallback) {
    // A request to hide (bShow false) is dropped here too, and manualCancelCallback is not called.
    if (theDelegate == nullptr) {
        engine::Log::Error("CommonUIMgr: no UI for the advert break");
        return;
    }
    theDelegate->ShowADBreak(bShow, lockDuration, std::move(manualCancelCallback));
}
