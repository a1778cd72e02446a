/*
 * Opens, tracks and closes the game's dialogs, notifications, effects, global controls and pages,
 * each made from a template that the game defines name. Dialogs and notifications are kept by
 * name, one instance each, and those with a BaseDialog also enter openDON, the list the back key
 * searches. Global controls are reused and counted, and pages form a stack. The popup count sets
 * the drawing order of popups, so opening and closing must keep it in step. The slide-back flag
 * mirrors what was last passed to the native side.
 */
#include "shell/ui/ui_mgr.h"

#include <algorithm>
#include <exception>

#include "bridge/nexo_system.h"
#include "data/defines/game_defines.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/serialize/prefab.h"
#include "framework/adapt/orientation_listeners.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "shell/ui/ad_break.h"
#include "shell/ui/base_dialog.h"
#include "shell/ui/common_alert_dialog.h"
#include "shell/ui/control_block.h"

namespace {

template <class Record>
std::shared_ptr<const engine::Prefab> TemplateOf(const Record* record) {
    // A missing record and an empty prefab name both give null, so callers need only one check.
    if (record == nullptr || record->prefab.empty()) {
        return nullptr;
    }
    return PrefabLibrary::S().Get(record->prefab);
}

GameDefines* Defines() {
    GameDefines* defines = GameDefines::S();
    if (defines == nullptr) {
        engine::Log::Error("UIMgr: no game defines");
    }
    return defines;
}

}  // namespace

UIMgr::~UIMgr() {
    // Exists is asked first, and the delegate is cleared only while it is still this manager, so
    // another one's registration is left alone.
    if (CommonUIMgr::Exists() && CommonUIMgr::S().theDelegate == this) {
        CommonUIMgr::S().theDelegate = nullptr;
    }
}

void UIMgr::OnSingletonInit() {
    CommonUIMgr::S().theDelegate = this;
}

engine::Canvas* UIMgr::RootCanvasOf(const engine::GameObject* instance) {
    return instance == nullptr ? nullptr : instance->GetComponent<engine::Canvas>();
}

bool UIMgr::IsPopup(const engine::GameObject* instance) {
    const engine::Canvas* canvas = RootCanvasOf(instance);
    // A popup has a canvas of its own on its root object, with its own sorting, on the popup
    // layer. Other instances, and null, take no part in the popup ordering.
    return canvas != nullptr && canvas->overrideSorting() &&
           canvas->sortingLayerName() == kPopupLayer;
}

engine::Transform* UIMgr::UIParent() const {
    engine::Canvas* canvas = uiCanvas.get();
    return canvas == nullptr ? nullptr : canvas->gameObject()->transform();
}

engine::GameObject* UIMgr::OpenUIDialog(UIDialogName uiName, const OnOpen& onOpen) {
    // An open dialog is handed to onOpen again and returned, with no new count, registry entry or
    // show message. An entry whose object is gone falls through and is overwritten by a new
    // instance.
    if (auto open = m_dicOpendDialog.find(uiName);
        open != m_dicOpendDialog.end() && open->second.get() != nullptr) {
        if (onOpen) {
            onOpen(open->second.get());
        }
        return open->second.get();
    }
    GameDefines* defines = Defines();
    const auto prefab = defines ? TemplateOf(defines->GetUIDialog(uiName)) : nullptr;
    if (prefab == nullptr) {
        engine::Log::Error("UIMgr: no template for dialog " + UIDialogNameText(uiName));
        return nullptr;
    }
    if (UIParent() == nullptr) {
        return nullptr;
    }
    engine::GameObject* instance = prefab->Instantiate(UIParent());
    if (instance == nullptr) {
        return nullptr;
    }
    m_dicOpendDialog[uiName] = instance;
    if (IsPopup(instance)) {
        // The count is raised first, so the first popup gets order 1 and the second gets 2.
        ++m_popupCount;
        RootCanvasOf(instance)->SetSortingOrder(m_popupCount);
    }
    if (onOpen) {
        // Runs before the back-key entry and the show message, so listeners meet a dialog that is
        // already filled in.
        onOpen(instance);
    }
    EnterBackKeyRegistry(UIDialogNameText(uiName), instance);
    Vorn::EventSystem::S().Send(UIPageMessage::UIDialogDidShow, {uiName});
    return instance;
}

void UIMgr::CloseUIDialog(UIDialogName uiName) {
    auto open = m_dicOpendDialog.find(uiName);
    if (open == m_dicOpendDialog.end()) {
        return;
    }
    engine::GameObject* instance = open->second.get();
    const bool popup = IsPopup(instance);
    // Read while the instance is still there; the loop at the end needs it after the dialog has
    // been destroyed and its entry erased.
    const int closedOrder = popup ? RootCanvasOf(instance)->sortingOrder() : 0;
    LeaveBackKeyRegistry(UIDialogNameText(uiName), instance);
    engine::Object::Destroy(instance);
    // Erased before the message goes out, so a listener that looks the dialog up no longer finds
    // it.
    m_dicOpendDialog.erase(open);
    Vorn::EventSystem::S().Send(UIPageMessage::UIDialogDidHide, {uiName});
    if (!popup) {
        return;
    }
    // With popups at 1, 2 and 3, closing the one at 2 leaves the count at 2 and moves 3 down to 2,
    // so the next popup gets 3.
    --m_popupCount;
    // Popups above the closed one move down a step, so open popups keep distinct orders and the
    // back key always reaches the one drawn on top.
    for (auto& [name, other] : m_dicOpendDialog) {
        if (IsPopup(other.get())) {
            engine::Canvas* canvas = RootCanvasOf(other.get());
            if (canvas->sortingOrder() > closedOrder) {
                canvas->SetSortingOrder(canvas->sortingOrder() - 1);
            }
        }
    }
}

void UIMgr::EnterBackKeyRegistry(const std::string& nameText, engine::GameObject* instance) {
    const bool registered = std::any_of(openDON.begin(), openDON.end(),
                                        [&](const auto& entry) { return entry.first == nameText; });
    // Only objects with a BaseDialog can answer the back key, and a name is entered once.
    if (instance->GetComponent<BaseDialog>() == nullptr || registered) {
        return;
    }
    // The native call is made only when the flag changes, here with the first entry that finds
    // sliding back switched off.
    if (!enableSlideBack) {
        NexoSystem::SetEnableSlideBack(true);
        enableSlideBack = true;
    }
    openDON.emplace_back(nameText, instance);
}

void UIMgr::LeaveBackKeyRegistry(const std::string& nameText, const engine::GameObject* instance) {
    // A null instance can no longer be asked for its BaseDialog, so its name is removed anyway;
    // otherwise a dead entry would keep sliding back switched on.
    if (instance == nullptr || instance->GetComponent<BaseDialog>() != nullptr) {
        std::erase_if(openDON, [&](const auto& entry) { return entry.first == nameText; });
    }
    if (openDON.empty() && enableSlideBack) {
        NexoSystem::SetEnableSlideBack(false);
        enableSlideBack = false;
    }
}

engine::GameObject* UIMgr::GetOpenedUIDialogByName(UIDialogName uiName) const {
    auto open = m_dicOpendDialog.find(uiName);
    return open == m_dicOpendDialog.end() ? nullptr : open->second.get();
}

engine::GameObject* UIMgr::OpenUINotification(UINotificationName uiName, const OnOpen& onOpen) {
    if (auto open = m_dicOpendNotification.find(uiName);
        open != m_dicOpendNotification.end() && open->second.get() != nullptr) {
        if (onOpen) {
            onOpen(open->second.get());
        }
        return open->second.get();
    }
    GameDefines* defines = Defines();
    const auto prefab = defines ? TemplateOf(defines->GetUINotification(uiName)) : nullptr;
    if (prefab == nullptr) {
        engine::Log::Error("UIMgr: no template for notification " +
                           std::to_string(static_cast<int>(uiName)));
        return nullptr;
    }
    engine::GameObject* instance = prefab->Instantiate(UIParent());
    if (instance == nullptr) {
        return nullptr;
    }
    m_dicOpendNotification[uiName] = instance;
    if (IsPopup(instance)) {
        // Placed one above the counted dialog popups without being counted itself: with two of
        // them open it gets order 3.
        RootCanvasOf(instance)->SetSortingOrder(m_popupCount + 1);
    }
    if (onOpen) {
        onOpen(instance);
    }
    EnterBackKeyRegistry(UINotificationNameText(uiName), instance);
    return instance;
}

// Unlike a dialog's close, this sends no message and leaves the popup count alone, because opening
// a notification did not raise it.
void UIMgr::CloseUINotification(UINotificationName uiName) {
    auto open = m_dicOpendNotification.find(uiName);
    if (open == m_dicOpendNotification.end()) {
        return;
    }
    const bool popup = IsPopup(open->second.get());
    LeaveBackKeyRegistry(UINotificationNameText(uiName), open->second.get());
    engine::Object::Destroy(open->second.get());
    m_dicOpendNotification.erase(open);
    if (!popup) {
        return;
    }
    for (auto& [name, other] : m_dicOpendNotification) {
        if (IsPopup(other.get())) {
            engine::Canvas* canvas = RootCanvasOf(other.get());
            if (canvas->sortingOrder() > m_popupCount) {
                canvas->SetSortingOrder(canvas->sortingOrder() - 1);
            }
        }
    }
}

engine::GameObject* UIMgr::GetOpenedUINotificationByName(UINotificationName uiName) const {
    auto open = m_dicOpendNotification.find(uiName);
    return open == m_dicOpendNotification.end() ? nullptr : open->second.get();
}

// The manager keeps no record of an effect, so repeated calls make separate instances and neither
// Reset nor a close method here reaches them.
engine::GameObject* UIMgr::OpenEffect(UIEffectName uiName, const OnOpen& onOpen) {
    GameDefines* defines = Defines();
    const auto prefab = defines ? TemplateOf(defines->GetUIEffect(uiName)) : nullptr;
    if (prefab == nullptr || UIParent() == nullptr) {
        return nullptr;
    }
    engine::GameObject* instance = prefab->Instantiate(UIParent());
    if (instance != nullptr && onOpen) {
        onOpen(instance);
    }
    return instance;
}

engine::GameObject* UIMgr::OpenGlobalControl(UIGlobalControlName uiName) {
    // The container is made on first use and again if it has gone. It is kept across scene loads,
    // and with it the controls placed under it.
    if (m_globalControlsContainer.get() == nullptr) {
        engine::GameObject* container = engine::GameObject::Create(kGlobalContainerName);
        container->AddComponent<engine::RectTransform>();
        auto* canvas = container->AddComponent<engine::Canvas>();
        // An overlay on the top layer: above the scene canvas and every dialog on it.
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingLayerName("SystemLayer");
        auto* scaler = container->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        container->AddComponent<OrientatableCanvas>();
        engine::Object::DontDestroyOnLoad(container);
        m_globalControlsContainer = container;
    }
    // A control is created once; later openings find this entry and switch the same instance on
    // again.
    if (m_dicOpendGlobalControl.find(uiName) == m_dicOpendGlobalControl.end()) {
        GameDefines* defines = Defines();
        const auto prefab = defines ? TemplateOf(defines->GetUIGlobalControl(uiName)) : nullptr;
        engine::GameObject* instance =
            prefab ? prefab->Instantiate(m_globalControlsContainer->transform()) : nullptr;
        if (instance == nullptr) {
            engine::Log::Error("UIMgr: no template for global control " +
                               std::to_string(static_cast<int>(uiName)));
            return nullptr;
        }
        m_dicOpendGlobalControl[uiName] = instance;
        m_dicOpendGlobalControlCount[uiName] = 0;
    }
    // A new control starts at 0 just above, so its first opening makes the count 1.
    ++m_dicOpendGlobalControlCount[uiName];
    engine::GameObject* instance = m_dicOpendGlobalControl[uiName].get();
    if (instance != nullptr) {
        instance->SetActive(true);
    }
    return instance;
}

void UIMgr::CloseGlobalControl(UIGlobalControlName uiName, bool bForceRemove) {
    // The flag has no effect: a control is switched off, not removed, whatever the caller passes.
    static_cast<void>(bForceRemove);
    auto open = m_dicOpendGlobalControl.find(uiName);
    if (open == m_dicOpendGlobalControl.end()) {
        return;
    }
    int& count = m_dicOpendGlobalControlCount[uiName];
    // After two openings the first close leaves 1 and the control stays up; the second reaches 0
    // and switches it off. Further closes stay at 0, so they cannot use up a later opening.
    if (count > 0) {
        --count;
    }
    if (count == 0 && open->second.get() != nullptr) {
        open->second->SetActive(false);
    }
}

// Also returns a control that has been closed, since its entry stays; the opening count tells
// whether it is showing.
engine::GameObject* UIMgr::GetOpenedGlobalControl(UIGlobalControlName uiName) const {
    auto open = m_dicOpendGlobalControl.find(uiName);
    return open == m_dicOpendGlobalControl.end() ? nullptr : open->second.get();
}

int UIMgr::GetGlobalControlOpeningCount(UIGlobalControlName uiName) const {
    auto count = m_dicOpendGlobalControlCount.find(uiName);
    return count == m_dicOpendGlobalControlCount.end() ? 0 : count->second;
}

std::shared_ptr<const engine::Prefab> UIMgr::GetUIComponentPrefab(UIComponentName uiName) const {
    GameDefines* defines = Defines();
    return defines ? TemplateOf(defines->GetUIComponent(uiName)) : nullptr;
}

void UIMgr::PushUIPage(UIPageName uiName, bool animated, Callback finishedCallback) {
    GameDefines* defines = Defines();
    const auto prefab = defines ? TemplateOf(defines->GetUIPage(uiName)) : nullptr;
    if (prefab == nullptr || UIParent() == nullptr) {
        return;
    }
    engine::GameObject* instance = prefab->Instantiate(UIParent());
    UIPage* page = instance ? instance->GetComponent<UIPage>() : nullptr;
    // A template without a UIPage cannot take part in the page calls, so its instance is destroyed
    // and never reaches the stack.
    if (page == nullptr) {
        engine::Object::Destroy(instance);
        return;
    }
    // Put on the stack before the animation starts, so a pop during the animation finds this page.
    m_listOpendPage.emplace_back(instance);
    if (animated) {
        // The page may be gone when its animation ends. The reference then reads null and
        // PageDidAppear is skipped, but the finished callback still runs.
        engine::Ref<UIPage> pageRef(page);
        page->PageWillAppearAnimated([pageRef, finishedCallback] {
            if (UIPage* shown = pageRef.get()) {
                shown->PageDidAppear();
            }
            if (finishedCallback) {
                finishedCallback();
            }
        });
    } else {
        page->PageDidAppear();
        if (finishedCallback) {
            finishedCallback();
        }
    }
}

void UIMgr::PopUIPage(bool animated, Callback finishedCallback) {
    // Nothing to pop counts as finished at once, which lets ReplaceUIPage work on an empty stack.
    if (m_listOpendPage.empty()) {
        if (finishedCallback) {
            finishedCallback();
        }
        return;
    }
    engine::Ref<engine::GameObject> top = m_listOpendPage.back();
    // Removed before the animation runs, so another pop meanwhile takes the page below and not
    // this one again.
    m_listOpendPage.pop_back();
    UIPage* page = top.get() ? top->GetComponent<UIPage>() : nullptr;
    // Shared by both ways out: the page hears that it has disappeared, then its object is
    // destroyed, then the caller is told.
    auto finish = [top, finishedCallback] {
        if (engine::GameObject* object = top.get()) {
            if (UIPage* gone = object->GetComponent<UIPage>()) {
                gone->PageDidDisappear();
            }
            engine::Object::Destroy(object);
        }
        if (finishedCallback) {
            finishedCallback();
        }
    };
    if (animated && page != nullptr) {
        page->PageWillDisappearAnimated(finish);
    } else {
        finish();
    }
}

void UIMgr::ReplaceUIPage(UIPageName uiName, bool animated, Callback finishedCallback) {
    // The push waits in the pop's finished callback, so the new page is created only after the old
    // one has been taken down.
    PopUIPage(animated, [this, uiName, animated, finishedCallback] {
        PushUIPage(uiName, animated, finishedCallback);
    });
}

// True means that no dialog took the key and the caller may ask about quitting; false means that a
// dialog took it or that the exit path is switched off, as it is while the advert overlay shows.
bool UIMgr::CloseLastOpenDialog() {
    if (!enableExitBack) {
        return false;
    }
    if (openDON.empty()) {
        return true;
    }
    try {
        BaseDialog* chosen = nullptr;
        // Starting at -1 lets a canvas with order 0 win. The comparison is strict, so of two equal
        // orders the one registered first is chosen; with orders 1 and 3 the dialog at 3 gets the
        // key.
        int highest = -1;
        for (const auto& [name, instance] : openDON) {
            const engine::Canvas* canvas = RootCanvasOf(instance.get());
            if (canvas != nullptr && canvas->sortingOrder() > highest) {
                highest = canvas->sortingOrder();
                chosen = instance->GetComponent<BaseDialog>();
            }
        }
        if (chosen == nullptr) {
            return true;
        }
        // Called after the loop because the handler may close the dialog, which erases from
        // openDON and would break the iteration.
        chosen->OnBackPressed();
        return false;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("UIMgr: back key failed: ") + error.what());
        return true;
    }
}

// The order sets who gets the key: an open pause panel first, then a blocker or flying effect,
// which swallow it, then the top dialog, and last the quit question.
void UIMgr::OnBackKeyReleased() {
    if (GetGlobalControlOpeningCount(UIGlobalControlName::PausePanel) > 0) {
        if (onPausePanelBack) {
            onPausePanelBack();
        }
        return;
    }
    if (GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) > 0 || m_flyEffectDisplay) {
        return;
    }
    if (CloseLastOpenDialog() && onExitAsk) {
        onExitAsk();
    }
}

void UIMgr::Reset() {
    // Dialogs, notifications and pages are only forgotten: nothing is destroyed here and no hide
    // message is sent. Global controls keep their instances, switched off with a count of 0, ready
    // for the next opening.
    m_listOpendPage.clear();
    m_dicOpendDialog.clear();
    m_dicOpendNotification.clear();
    m_popupCount = 0;
    for (auto& [name, instance] : m_dicOpendGlobalControl) {
        if (instance.get() != nullptr) {
            instance->SetActive(false);
        }
        m_dicOpendGlobalControlCount[name] = 0;
    }
    // Sent whatever the flag says, so that the native side and the flag agree again after a reset.
    NexoSystem::SetEnableSlideBack(false);
    enableSlideBack = false;
    openDON.clear();
}

void UIMgr::SetSliderBackEnable(bool enable) {
    if (enable != enableSlideBack) {
        NexoSystem::SetEnableSlideBack(enable);
    }
    enableSlideBack = enable;
}

void UIMgr::SetSliderBackEnableFromPause() {
    // Leaves sliding back switched on while a dialog is still registered for the back key.
    if (openDON.empty() && enableSlideBack) {
        NexoSystem::SetEnableSlideBack(false);
        enableSlideBack = false;
    }
}

void UIMgr::AddCoins(int coins, engine::Vector3 start, Callback finishedCallback, bool bShowText) {
    // No balance changes here; the amount, start point, callback and text flag travel in the
    // message, and its listeners do the rest.
    Vorn::EventSystem::S().Send(UICommonMessage::RefreshCoins,
                                {coins, start, std::move(finishedCallback), bShowText});
}

void UIMgr::BlockControl(bool block) {
    // Blocking is counted, so a call with true needs its own call with false before touches pass
    // again.
    if (block) {
        ControlBlock::Show();
    } else {
        ControlBlock::Hide();
    }
}

void UIMgr::ShowAlert(const std::string& titleText, const std::string& contentText,
                      const std::string& doneButtonText, std::function<void()> doneCallback,
                      bool hideClose) {
    CommonAlertDialog::Show(titleText, contentText, doneButtonText, std::move(doneCallback),
                            hideClose);
}

void UIMgr::ShowADBreak(bool bShow, float lockDuration,
                        std::function<void()> manualCancelCallback) {
    // The lock time and the cancel action matter only when showing; hiding ignores both and gives
    // back one opening.
    if (bShow) {
        ADBreak::Show(lockDuration, std::move(manualCancelCallback));
    } else {
        ADBreak::Hide();
    }
}
