#pragma once

#include <vector>

#include <functional>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "shell/home/setting_rows.h"
#include "shell/ui/base_dialog.h"

// The one place where the player changes the game's settings: the shared rows, the bag entry,
// the version and, with the developer switch, a win-count control.
class SettingDialog final : public SettingRows<BaseDialog> {
public:
    enum class SettingType { HOME = 0, GAME = 1 };

    SettingType m_settingType = SettingType::HOME;
    engine::Ref<engine::Button> m_buttonTheme;
    engine::Ref<engine::Text> m_abVersiontext;
    engine::Ref<engine::Button> m_buttonTestLevel;
    engine::Ref<engine::Text> m_textTestLevel;
    engine::Ref<engine::InputField> m_inputTestLevel;
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    engine::Ref<engine::Button> m_buttonName;
    engine::Ref<engine::Text> m_textName;

    // Opens dialog 46 for HOME; the GAME type opens the in-game settings (dialog 61).
    static void Show(SettingType type);

    void OnBackPressed() override { CloseDialog(); }
    void CloseDialog();
    void OnClickTheme();
    void OnClickName();
    // Adds the typed number to the player's wins; text that is no integer changes nothing.
    void OnClickTestLevel();

    static void Describe(engine::TypeBuilder& type);

protected:
    bool inGame() const override { return false; }
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void RefreshTestLevel();
    void RefreshName();
    void RollListOnFirstOpening();

    engine::Tween m_roll;
};

// The settings as a panel sliding up over the table; a plain component outside the back-key
// registry. Its close slides it away before it closes.
class InGameSettingDialog final : public SettingRows<engine::Component> {
public:
    static void Show();
    void CloseDialog();

    static void Describe(engine::TypeBuilder& type);

protected:
    bool inGame() const override { return true; }
    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween m_slide;
    bool m_closing = false;
};

// Asks how a newly chosen game mode applies: a new deal in it now, from the next deal, or not.
class InGameModeDialog final : public BaseDialog {
public:
    using Callback = std::function<void(bool)>;

    engine::Ref<engine::Button> m_newDealButton;
    engine::Ref<engine::Button> m_okButton;
    engine::Ref<engine::Button> m_cancelButton;
    Callback m_callBack;

    static void Show(Callback callBack);

    void OnClickNewDeal();
    void OnClickOk();
    void OnClickCancel();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    void Answer(bool apply);
};
