#pragma once

#include <functional>
#include <string>

#include "framework/singleton.h"

// What framework code (adverts, purchases) may ask of the UI without knowing the shell: an alert
// and the advert-break overlay. The UI manager answers.
class CommonUIMgrDelegate {
public:
    virtual ~CommonUIMgrDelegate() = default;
    virtual void ShowAlert(const std::string& titleText, const std::string& contentText,
                           const std::string& doneButtonText, std::function<void()> doneCallback,
                           bool hideClose) = 0;
    virtual void ShowADBreak(bool bShow, float lockDuration,
                             std::function<void()> manualCancelCallback) = 0;
};

// Holds the delegate, which the UI manager sets when it is created; until then a request is
// logged and dropped.
class CommonUIMgr : public Vorn::TSingleton<CommonUIMgr> {
public:
    CommonUIMgrDelegate* theDelegate = nullptr;

    void ShowAlert(const std::string& titleText, const std::string& contentText,
                   const std::string& doneButtonText, std::function<void()> doneCallback,
                   bool hideClose);
    void ShowADBreak(bool bShow, float lockDuration, std::function<void()> manualCancelCallback);
};
