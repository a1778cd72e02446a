/*
 * Runs the suit guide's question pages, with the stored step of TaskGuideSuit choosing the page.
 * Open creates the dialog, Show fills in the page and wires the buttons, and the first answer
 * writes settings or the step before the dialog closes. Not now, No and Yes go through ToLastPage,
 * which hands the waiting callback to a fresh dialog; Try now and OK end the guide directly. The
 * callback is moved along rather than copied, so one owner at a time can run it.
 */
#include "progression/guides/guide_suit_dialog.h"

#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/settings.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/event_system.h"
#include "framework/log.h"
#include "framework/widgets/ui_parts.h"
#include "progression/guides/task_guide_suit.h"
#include "services/analytics/ta_events.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr int kNewModeProgress = 14;

using Vorn::SetShown;

void SetText(engine::Text* text, const char* key) {
    if (text != nullptr) {
        text->SetText(Loc::Get(key));
    }
}

// The button's label in the current language.
void SetLabel(engine::Button* button, const char* key) {
    if (button == nullptr) {
        return;
    }
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(Loc::Get(key));
    }
}

void SendButton(TAData::Event::button::type id) {
    TAData::Event::Send(TAData::Event::button(id));
}

// Both callers write the suit setting first and close the dialog before this runs, so the new deal
// starts with the chosen suit already stored.
void StartNewDeal() {
    Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
    TAData::Event::Send(TAData::Event::game_progress_record(kNewModeProgress));
}

}  // namespace

GuideSuitDialog* GuideSuitDialog::Open(Callback callBack) {
    GuideSuitDialog* dialog = nullptr;
    // The lambda writes the local by reference, so it has to run before OpenUIDialog returns; a
    // later call would come too late for the null check below.
    UIMgr::S().OpenUIDialog(UIDialogName::GuideSuitDialog, [&](engine::GameObject* instance) {
        dialog = instance->GetComponent<GuideSuitDialog>();
    });
    if (dialog == nullptr) {
        Vorn::Log::e("GuideSuitDialog: the dialog cannot open; the suit guide goes on without it");
        // Reached also when an instance did open but carries no GuideSuitDialog component, so the
        // name is closed before the callback lets the caller go on.
        UIMgr::S().CloseUIDialog(UIDialogName::GuideSuitDialog);
        if (callBack) {
            callBack();
        }
        return nullptr;
    }
    dialog->Show(std::move(callBack));
    return dialog;
}

// Turns the stored step into a page. A first showing finds -2, stores 0 and shows page 0; a stored
// 1 shows No and Yes; 3 (trying) or -1 (over) falls outside 0 to 2 and closes at once, which still
// runs the callback. The callback is stored before the step is checked because OnClose takes it
// from the field.
void GuideSuitDialog::Show(Callback callBack) {
    closeCallback = std::move(callBack);
    int step = TaskGuideSuit::step();
    if (step == TaskGuideSuit::kNeverShown) {
        step = 0;
        TaskGuideSuit::step(step);
    }
    if (step < 0 || step > 2) {
        // Over, or trying two suits already: nothing to ask.
        OnClose();
        return;
    }
    // Kept apart from the stored step, which ToLastPage moves to 2 while this dialog still shows
    // its old page.
    m_page = step;
    SetShown(m_buttonNotNow.get(), step == 0);
    SetShown(m_buttonTryNow.get(), step == 0);
    SetShown(m_buttonNo.get(), step == 1);
    SetShown(m_buttonYes.get(), step == 1);
    SetShown(m_buttonOk.get(), step == 2);
    const auto page = static_cast<std::size_t>(step);
    SetLabel(m_buttonNotNow.get(), "Not now");
    SetLabel(m_buttonTryNow.get(), "Try now");
    SetLabel(m_buttonNo.get(), "No");
    SetLabel(m_buttonYes.get(), "Yes");
    SetLabel(m_buttonOk.get(), "OK");
    SetText(m_textTitle.get(), m_titleKey[page]);
    SetText(m_textContent.get(), m_contentKey[page]);
    // With fewer sprites than pages, the picture already on the image stays; the text is set
    // either way.
    if (engine::Image* picture = m_imageContent.get();
        picture != nullptr && page < m_sprites.size()) {
        picture->SetSprite(m_sprites[page].get());
        picture->SetNativeSize();
    }
    // Calling Show again on the same dialog refreshes the page but neither repeats the panel event
    // nor wires the buttons again. The last page sends no panel event.
    if (!m_wired) {
        m_wired = true;
        if (step == 0) {
            TAData::Event::Send(
                TAData::Event::panel(TAData::Event::panel::type::challenge_yourself));
        } else if (step == 1) {
            TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::continue_or_not));
        }
        WireButtons();
    }
}

void GuideSuitDialog::WireButtons() {
    Vorn::SetOnlyClick(m_buttonNotNow.get(), this, &GuideSuitDialog::OnClickNotNow);
    Vorn::SetOnlyClick(m_buttonTryNow.get(), this, &GuideSuitDialog::OnClickTryNow);
    Vorn::SetOnlyClick(m_buttonNo.get(), this, &GuideSuitDialog::OnClickNo);
    Vorn::SetOnlyClick(m_buttonYes.get(), this, &GuideSuitDialog::OnClickYes);
    Vorn::SetOnlyClick(m_buttonOk.get(), this, &GuideSuitDialog::OnClickOk);
}

// Each click handler calls this before doing anything else. The flag is never reset, so a second
// tap, or a tap on the other button while the dialog is closing, cannot send a second event or
// start a second deal; the next page gets a new dialog with its own flag.
bool GuideSuitDialog::Answer() {
    if (m_answered) {
        return false;
    }
    m_answered = true;
    return true;
}

void GuideSuitDialog::OnClose() {
    // Taking the callback out of the field leaves it null, so a second OnClose closes without
    // running it again. The lambda owns the callback and does not need this object once the dialog
    // is closed.
    Callback callback = std::exchange(closeCallback, nullptr);
    OnDialogClose([callback = std::move(callback)] {
        UIMgr::S().CloseUIDialog(UIDialogName::GuideSuitDialog);
        if (callback) {
            callback();
        }
    });
}

// Chains two dialogs. After OK on the new page the order is: step set to -1, then `onOk`, then the
// callback of the first dialog, so whoever waits on the guide sees it finished and its effects
// applied. If the new dialog cannot open, Open runs the same chain at once and the guide still
// ends.
void GuideSuitDialog::ToLastPage(Callback onOk) {
    // Stored before the new dialog opens, because its Show picks the page from the stored step.
    TaskGuideSuit::step(2);
    Callback first = std::exchange(closeCallback, nullptr);
    // Mutable because both callbacks are moved on into the next lambda; without it the captures
    // would be const and the moves would turn into copies.
    OnDialogClose([onOk = std::move(onOk), first = std::move(first)]() mutable {
        UIMgr::S().CloseUIDialog(UIDialogName::GuideSuitDialog);
        Open([onOk = std::move(onOk), first = std::move(first)] {
            TaskGuideSuit::step(TaskGuideSuit::kOver);
            if (onOk) {
                onOk();
            }
            if (first) {
                first();
            }
        });
    });
}

// Leaves the suit setting alone. The new tag is set and announced only after OK on the last page,
// not at this tap.
void GuideSuitDialog::OnClickNotNow() {
    if (!Answer()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    SendButton(TAData::Event::button::type::suits_2_not_now);
    ToLastPage([] {
        DataMgr::S().settings().settingNewTag(true);
        Vorn::EventSystem::S().Send(UICommonMessage::RefreshSettingNewTag);
    });
}

// The one answer that skips the last page. Step 3 and the suit are stored before the dialog
// closes; the tag refresh and the new deal wait until it has closed, and the guide's callback
// comes last.
void GuideSuitDialog::OnClickTryNow() {
    if (!Answer()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    GameMgr::FirstLevelGuidePassed(true);
    GameMgr::FirstStepGuidePassed(true);
    SendButton(TAData::Event::button::type::suits_2_try_now);
    TaskGuideSuit::step(TaskGuideSuit::kTrying);
    Settings& settings = DataMgr::S().settings();
    settings.suit(1);
    settings.settingNewTag(true);
    Callback callback = std::exchange(closeCallback, nullptr);
    OnDialogClose([callback = std::move(callback)] {
        UIMgr::S().CloseUIDialog(UIDialogName::GuideSuitDialog);
        Vorn::EventSystem::S().Send(UICommonMessage::RefreshSettingNewTag);
        StartNewDeal();
        // The guide ends here too: whoever waits on it goes on.
        if (callback) {
            callback();
        }
    });
}

// The suit goes back to 0 and a new deal starts only when the last page is confirmed; until then
// the value 1 written by Try now stays in the settings.
void GuideSuitDialog::OnClickNo() {
    if (!Answer()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    SendButton(TAData::Event::button::type::continue_or_not_no);
    ToLastPage([] {
        DataMgr::S().settings().suit(0);
        StartNewDeal();
    });
}

// Keeps the suit and the current deal: with no `onOk`, the last page just marks the guide over and
// runs the waiting callback.
void GuideSuitDialog::OnClickYes() {
    if (!Answer()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    SendButton(TAData::Event::button::type::continue_or_not_ok);
    ToLastPage(nullptr);
}

// Does no work of its own: on a page opened by ToLastPage, the step change and the chosen effects
// sit in closeCallback, which OnClose runs.
void GuideSuitDialog::OnClickOk() {
    if (!Answer()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnClose();
}

// Goes through the click handlers, so it plays the same sound, sends the same event and obeys the
// same one-answer rule as a tap.
void GuideSuitDialog::OnBackPressed() {
    // The answer that changes nothing on each page.
    switch (m_page) {
        case 0:
            OnClickNotNow();
            break;
        case 1:
            OnClickYes();
            break;
        default:
            OnClickOk();
            break;
    }
}

void GuideSuitDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_textTitle", &GuideSuitDialog::m_textTitle)
        .Field("m_textContent", &GuideSuitDialog::m_textContent)
        .Field("m_buttonNotNow", &GuideSuitDialog::m_buttonNotNow)
        .Field("m_buttonTryNow", &GuideSuitDialog::m_buttonTryNow)
        .Field("m_buttonNo", &GuideSuitDialog::m_buttonNo)
        .Field("m_buttonYes", &GuideSuitDialog::m_buttonYes)
        .Field("m_buttonOk", &GuideSuitDialog::m_buttonOk)
        .Field("m_imageContent", &GuideSuitDialog::m_imageContent)
        .Field("m_sprites", &GuideSuitDialog::m_sprites);
}
