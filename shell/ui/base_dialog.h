#pragma once

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

// The base of every dialog that the back key can reach.
class BaseDialog : public engine::Component {
public:
    // The dialog's animator, if it has one, and the state it plays when it closes with an
    // animation (the notifications do).
    engine::Ref<engine::Animator> m_dialogAni;
    std::string m_dialogDisappearAniKey = "Disappear";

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
