/*
 * Runs the settings dialog, its sliding in-game counterpart and the question that follows a change
 * of game mode. Both settings dialogs wire their own buttons and then call StartRows for the rows
 * they share. Changes made elsewhere reach the settings dialog as messages, registered in Start
 * and unregistered in OnDestroy. The mode question keeps a callback from its opener and answers it
 * with true or false before it closes, so the opener decides what is stored.
 */
#include "shell/home/setting_dialog.h"

#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "bridge/tor_jni.h"
#include "bridge/vel_facebook.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/messages.h"
#include "progression/bag/bag_dialog.h"
#include "services/account/change_name_dialog.h"
#include "services/analytics/ta_events.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Used for both directions of the in-game panel's slide, so opening and closing take equally long.
constexpr float kSlideSeconds = 0.25f;

}  // namespace

// ---- settings dialog ----

void SettingDialog::Show(SettingType type) {
    // GAME leads to the same dialog as InGameSettingDialog::Show, so the two entry points are
    // interchangeable for the in-game case.
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(type == SettingType::GAME ? UIDialogName::InGameSettingDialog
                                                      : UIDialogName::SettingDialog);
}

void SettingDialog::Start() {
    TAData::Event::Send(TAData::Event::function("settings", "in"));
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &SettingDialog::CloseDialog);
    }
    if (engine::Button* theme = m_buttonTheme.get()) {
        theme->onClick().AddListener(this, &SettingDialog::OnClickTheme);
    }
    // This dialog hides the migration row outright; the in-game panel decides by Facebook support
    // instead.
    if (engine::Button* migration = m_buttonDataMigration.get()) {
        migration->gameObject()->SetActive(false);
    }
    if (engine::Button* name = m_buttonName.get()) {
        name->onClick().AddListener(this, &SettingDialog::OnClickName);
    }
    // One handler serves both messages and tells them apart by key. Each registration here needs
    // its counterpart in OnDestroy, or messages would still be sent to a destroyed dialog.
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshSettings,
                                    Vorn::OnEvent(this, &SettingDialog::OnEvent));
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshName,
                                    Vorn::OnEvent(this, &SettingDialog::OnEvent));
    RefreshName();
    StartRows();
    // Has to follow StartRows, which ends by setting the height of the list's content; the scroll
    // position is a fraction of that height.
    RollListOnFirstOpening();
    RefreshTestLevel();
    if (engine::Text* version = m_abVersiontext.get()) {
        version->SetText(TorJni::GetAppVersion());
    }
}

void SettingDialog::OnDestroy() {
    // The roll starts after a delay, so the dialog can be closed while it is pending or running;
    // killing it keeps it from moving a list that is gone.
    m_roll.Kill();
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshSettings,
                                      Vorn::OnEvent(this, &SettingDialog::OnEvent));
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshName,
                                      Vorn::OnEvent(this, &SettingDialog::OnEvent));
}

void SettingDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(DatasChangedMessage::RefreshSettings)) {
        // Any settings message lands here, including those sent by the hand, hint, size and speed
        // rows. Only the sound switch is read again, since those rows handle their own display on
        // a click.
        RefreshSound();
    } else if (key == static_cast<int>(DatasChangedMessage::RefreshName)) {
        RefreshName();
    }
}

void SettingDialog::RefreshName() {
    if (engine::Text* name = m_textName.get()) {
        name->SetText(DataMgr::S().player().name());
    }
}

void SettingDialog::OnClickName() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    ChangeNameDialog::Show();
}

void SettingDialog::CloseDialog() {
    // Both analytics events go out before the closing begins; the "out" event pairs with the "in"
    // event sent by Start.
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::settings_close));
    TAData::Event::Send(TAData::Event::function("settings", "out"));
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    const UIDialogName name = m_settingType == SettingType::GAME ? UIDialogName::InGameSettingDialog
                                                                 : UIDialogName::SettingDialog;
    // The name is copied into the callback, so the callback does not depend on this dialog's
    // fields when it runs.
    OnDialogClose([name] { UIMgr::S().CloseUIDialog(name); });
}

// The first opening shows the list's end, then rolls it to the top: everything is in there.
void SettingDialog::RollListOnFirstOpening() {
    engine::ScrollRect* list = m_ScrollRect.get();
    if (list == nullptr) {
        return;
    }
    GameInfo& info = DataMgr::S().gameInfo();
    // Once the flag has been used up, the list simply starts at its top, which is position 1;
    // position 0 is the end.
    if (!info.bSettingRoll()) {
        list->SetVerticalNormalizedPosition(1);
        return;
    }
    // Cleared before the roll has run, so a player who closes the dialog halfway does not see it
    // again.
    info.bSettingRoll(false);
    list->SetVerticalNormalizedPosition(0);
    // Rests at the end for one second, then takes 0.6 seconds to reach the top.
    m_roll = engine::TweenVerticalNormalizedPos(list, 1, 0.6f).SetDelay(1);
}

void SettingDialog::OnClickTheme() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    BagDialog::Show(BagDialog::eBagType::HOME);
}

// The developer's control shows only with the native test switch "addWinCount".
void SettingDialog::RefreshTestLevel() {
    engine::Button* button = m_buttonTestLevel.get();
    if (button == nullptr) {
        return;
    }
    const bool shown = TorJni::IsTestOn("addWinCount");
    button->gameObject()->SetActive(shown);
    if (!shown) {
        return;
    }
    // Wired only when the control is shown; with the switch off the button is hidden and has no
    // handler from here.
    button->onClick().AddListener(this, &SettingDialog::OnClickTestLevel);
    if (engine::Text* text = m_textTestLevel.get()) {
        text->SetText(std::to_string(DataMgr::S().player().totalWinCount()));
    }
}

void SettingDialog::OnClickTestLevel() {
    const engine::InputField* input = m_inputTestLevel.get();
    if (input == nullptr) {
        return;
    }
    const std::string& typed = input->text();
    int added = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), added);
    // The whole text has to be one integer that fits an int. "12" adds 12 and "-3" takes 3 away,
    // while "12a", "+5", " 5", an empty field or a number too large leaves the count as it was.
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size()) {
        return;
    }
    Player& player = DataMgr::S().player();
    player.totalWinCount(player.totalWinCount() + added);
    if (engine::Text* text = m_textTestLevel.get()) {
        text->SetText(std::to_string(player.totalWinCount()));
    }
}

void SettingDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    // Registers the shared rows for this concrete class; the in-game panel does the same with its
    // own type.
    DescribeRows<SettingDialog>(type);
    type.Field("m_settingType", &SettingDialog::m_settingType)
        .Field("m_buttonTheme", &SettingDialog::m_buttonTheme)
        .Field("m_abVersiontext", &SettingDialog::m_abVersiontext)
        .Field("m_buttonTestLevel", &SettingDialog::m_buttonTestLevel)
        .Field("m_textTestLevel", &SettingDialog::m_textTestLevel)
        .Field("m_inputTestLevel", &SettingDialog::m_inputTestLevel)
        .Field("m_ScrollRect", &SettingDialog::m_ScrollRect)
        .Field("m_buttonName", &SettingDialog::m_buttonName)
        .Field("m_textName", &SettingDialog::m_textName)
        .Method("CloseDialog", &SettingDialog::CloseDialog);
}

// ---- in-game settings ----

void InGameSettingDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::InGameSettingDialog);
}

void InGameSettingDialog::Start() {
    if (engine::RectTransform* container = m_rtContainer.get()) {
        // Starts one and a half panel heights below the anchor, then slides up to y = 40. A panel
        // 800 high starts at -1200.
        container->SetAnchoredPosition({0, -1.5f * container->rect().height});
        m_slide = engine::TweenAnchorPos(container, {0, 40}, kSlideSeconds);
    }
    // The close button and the mask both close the panel; either may be absent.
    for (engine::Button* button : {m_buttonClose.get(), m_buttonCloseMask.get()}) {
        if (button != nullptr) {
            button->onClick().AddListener(this, &InGameSettingDialog::CloseDialog);
        }
    }
    if (engine::Button* migration = m_buttonDataMigration.get()) {
        migration->gameObject()->SetActive(VelFacebook::ISFacebookSupported());
        migration->onClick().AddListener([] {
            SFXMgr::S().Basic(BasicSound::OpenDialog);
            UIMgr::S().OpenUIDialog(UIDialogName::FBRecoverSelectDialog);
        });
    }
    StartRows();
}

void InGameSettingDialog::OnDestroy() {
    m_slide.Kill();
}

// Slides away first; the dialog counts as open until the slide ends.
void InGameSettingDialog::CloseDialog() {
    // The panel stays open for the 0.25 seconds of its slide, so a second tap can arrive
    // meanwhile. Without this check it would play the sound again and restart the slide.
    if (m_closing) {
        return;
    }
    m_closing = true;
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    engine::RectTransform* container = m_rtContainer.get();
    // With nothing to slide there is no end of a slide to wait for, so the dialog closes at once.
    if (container == nullptr) {
        UIMgr::S().CloseUIDialog(UIDialogName::InGameSettingDialog);
        return;
    }
    // The opening slide may still be running; left alive, it would pull the container up while the
    // new one pushes it down.
    m_slide.Kill();
    // Only y moves here. The dialog closes from the completion callback, so killing this slide
    // early would also drop the close.
    m_slide = engine::TweenAnchorPosY(container, -1.5f * container->rect().height, kSlideSeconds)
                  .OnComplete([] { UIMgr::S().CloseUIDialog(UIDialogName::InGameSettingDialog); });
}

void InGameSettingDialog::Describe(engine::TypeBuilder& type) {
    DescribeRows<InGameSettingDialog>(type);
    type.Method("CloseDialog", &InGameSettingDialog::CloseDialog);
}

// ---- the mode dialog ----

void InGameModeDialog::Show(Callback callBack) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // The callback travels inside the set-up function, which places it on the new dialog once its
    // instance exists.
    UIMgr::S().OpenUIDialog(UIDialogName::InGameModeDialog,
                            [callBack = std::move(callBack)](engine::GameObject* instance) {
                                if (auto* dialog = instance->GetComponent<InGameModeDialog>()) {
                                    dialog->m_callBack = callBack;
                                }
                            });
}

void InGameModeDialog::Start() {
    // Skips buttons that are not set, so a layout may leave one out.
    const auto bind = [this](engine::Button* button, void (InGameModeDialog::*handler)()) {
        if (button != nullptr) {
            button->onClick().AddListener(this, handler);
        }
    };
    bind(m_newDealButton.get(), &InGameModeDialog::OnClickNewDeal);
    bind(m_okButton.get(), &InGameModeDialog::OnClickOk);
    bind(m_cancelButton.get(), &InGameModeDialog::OnClickCancel);
}

void InGameModeDialog::Answer(bool apply) {
    // An empty callback is allowed; the buttons then only close the dialog.
    if (m_callBack) {
        m_callBack(apply);
    }
}

void InGameModeDialog::OnClickNewDeal() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // The order matters. Answering first lets the opener store the new mode before StartNewGame is
    // sent, so the new deal can already use it. Both guide flags are set before that message too.
    // The dialogs close last, because Answer needs this object to be alive.
    OnDialogClose([this] {
        Answer(true);
        GameMgr::FirstLevelGuidePassed(true);
        GameMgr::FirstStepGuidePassed(true);
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
        TAData::Event::Send(TAData::Event::game_progress_record(14));
        UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
        UIMgr::S().CloseUIDialog(UIDialogName::SettingDialog);
    });
}

void InGameModeDialog::OnClickOk() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Stores the mode through the callback but sends no StartNewGame, so the round in play is not
    // replaced.
    OnDialogClose([this] {
        Answer(true);
        UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
    });
}

void InGameModeDialog::OnClickCancel() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Answers false, on which the opener in the settings rows leaves the stored mode alone.
    OnDialogClose([this] {
        Answer(false);
        UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
    });
}

void InGameModeDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_newDealButton", &InGameModeDialog::m_newDealButton)
        .Field("m_okButton", &InGameModeDialog::m_okButton)
        .Field("m_cancelButton", &InGameModeDialog::m_cancelButton)
        .Method("OnClickNewDeal", &InGameModeDialog::OnClickNewDeal)
        .Method("OnClickOk", &InGameModeDialog::OnClickOk)
        .Method("OnClickCancel", &InGameModeDialog::OnClickCancel);
}
