#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/defines/ui_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "framework/common_ui_mgr.h"
#include "framework/singleton.h"

namespace engine {
class Prefab;
}

// Opens and closes every dialog, notification, effect, page and global control by name, from
// the templates the game defines name. Keeps popup sorting orders, the registry the back key
// walks, the native back-swipe switch, and announces dialogs shown and hidden on the event bus.
// Framework code reaches its alert and advert-break overlay through CommonUIMgr.
class UIMgr : public Vorn::TSingleton<UIMgr>, public CommonUIMgrDelegate {
public:
    using OnOpen = std::function<void(engine::GameObject*)>;
    using Callback = std::function<void()>;

    static constexpr const char* kPopupLayer = "PopupLayer";
    static constexpr const char* kGlobalContainerName = "UIGlobal";

    ~UIMgr() override;
    // Answers CommonUIMgr from now on.
    void OnSingletonInit() override;

    // Parent of dialogs, notifications, effects and pages; set by the game scene.
    engine::Ref<engine::Canvas> uiCanvas;
    // While false the back key does nothing.
    bool enableExitBack = true;
    // The last state sent to the native back-swipe switch.
    bool enableSlideBack = false;

    // What the back key does when the pause panel is open, and when nothing else takes it
    // (the quit question); set by the screens that own those.
    Callback onPausePanelBack;
    Callback onExitAsk;

    engine::GameObject* OpenUIDialog(UIDialogName uiName, const OnOpen& onOpen = {});
    void CloseUIDialog(UIDialogName uiName);
    engine::GameObject* GetOpenedUIDialogByName(UIDialogName uiName) const;
    int GetOpenedUIDialogCount() const { return static_cast<int>(m_dicOpendDialog.size()); }

    engine::GameObject* OpenUINotification(UINotificationName uiName, const OnOpen& onOpen = {});
    void CloseUINotification(UINotificationName uiName);
    engine::GameObject* GetOpenedUINotificationByName(UINotificationName uiName) const;

    // A new instance on every call; effects close themselves.
    engine::GameObject* OpenEffect(UIEffectName uiName, const OnOpen& onOpen = {});

    engine::GameObject* OpenGlobalControl(UIGlobalControlName uiName);
    void CloseGlobalControl(UIGlobalControlName uiName, bool bForceRemove = false);
    engine::GameObject* GetOpenedGlobalControl(UIGlobalControlName uiName) const;
    int GetGlobalControlOpeningCount(UIGlobalControlName uiName) const;

    std::shared_ptr<const engine::Prefab> GetUIComponentPrefab(UIComponentName uiName) const;

    void PushUIPage(UIPageName uiName, bool animated, Callback finishedCallback);
    void PopUIPage(bool animated, Callback finishedCallback);
    void ReplaceUIPage(UIPageName uiName, bool animated, Callback finishedCallback);

    // The back-key step over the open dialogs; true means nothing took the key.
    bool CloseLastOpenDialog();
    // The whole back-key chain, run when the back key is released.
    void OnBackKeyReleased();

    // Forgets the open instances (without destroying them), hides every global control.
    void Reset();

    void SetSliderBackEnable(bool enable);
    void SetSliderBackEnableFromPause();

    // Asks the coin bar to animate a change: [coins, start, finishedCallback, bShowText].
    void AddCoins(int coins, engine::Vector3 start, Callback finishedCallback, bool bShowText);

    bool isflyEffectDisplay() const { return m_flyEffectDisplay; }
    void DisplayEffect(bool display) { m_flyEffectDisplay = display; }

    // Shows (true) or hides the full-screen input blocker.
    void BlockControl(bool block);

    // The alert dialog (CommonAlertDialog::Show) with these arguments.
    void ShowAlert(const std::string& titleText, const std::string& contentText,
                   const std::string& doneButtonText, std::function<void()> doneCallback,
                   bool hideClose) override;
    // Opens (counted) or closes the advert-break overlay; the back key does nothing while it
    // shows.
    void ShowADBreak(bool bShow, float lockDuration,
                     std::function<void()> manualCancelCallback) override;

private:
    engine::Transform* UIParent() const;
    static bool IsPopup(const engine::GameObject* instance);
    static engine::Canvas* RootCanvasOf(const engine::GameObject* instance);
    // Enters an instance carrying a BaseDialog under its name text, once per text; the native
    // back swipe goes on with the first entry and off with the last.
    void EnterBackKeyRegistry(const std::string& nameText, engine::GameObject* instance);
    void LeaveBackKeyRegistry(const std::string& nameText, const engine::GameObject* instance);

    // The back-key registry, in the order dialogs entered it: name text -> instance.
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> openDON;
    bool m_flyEffectDisplay = false;
    std::map<UIDialogName, engine::Ref<engine::GameObject>> m_dicOpendDialog;
    std::map<UINotificationName, engine::Ref<engine::GameObject>> m_dicOpendNotification;
    int m_popupCount = 0;
    std::vector<engine::Ref<engine::GameObject>> m_listOpendPage;
    std::map<UIGlobalControlName, engine::Ref<engine::GameObject>> m_dicOpendGlobalControl;
    std::map<UIGlobalControlName, int> m_dicOpendGlobalControlCount;
    engine::Ref<engine::GameObject> m_globalControlsContainer;
};
