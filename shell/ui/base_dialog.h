#pragma once

#include <functional>

#include "engine/core/component.h"

// The base of every dialog that the back key can reach.
class BaseDialog : public engine::Component {
public:
    // What the back key does while this dialog is top-most; the base swallows the key.
    virtual void OnBackPressed() {}
    // Runs the callback at once when it is set.
    virtual void OnDialogClose(const std::function<void()>& dialogCloseCallBack);

    static void Describe(engine::TypeBuilder& type);
};

// The interface of a page kept on the UI manager's page stack.
class UIPage : public engine::Component {
public:
    virtual void PageWillAppearAnimated(std::function<void()> finishedCallback) = 0;
    virtual void PageDidAppear() = 0;
    virtual void PageWillDisappearAnimated(std::function<void()> finishedCallback) = 0;
    virtual void PageDidDisappear() = 0;

    static void Describe(engine::TypeBuilder& type);
};
