/*
 * Lets the player edit the nickname, cutting the text by width on each change, and writes the
 * trimmed result to the local player data on OK. Start takes the width limit out of the input
 * field before the first cut; from then on OnNameChanged keeps the text and the OK button in step.
 * Besides that, the dialog listens to the server's set-name event while it is enabled and turns a
 * reply into a stored name or a warning.
 */
#include "services/account/change_name_dialog.h"

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/text/unicode_text.h"
#include "engine/ui/graphic.h"
#include "framework/json_helper.h"
#include "framework/log.h"
#include "services/account/name_cut.h"
#include "services/appservice/ry_iserver.h"
#include "shell/ui/common_alert_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace {

// 200 / 255 is about 0.78 for each colour channel, a light grey at full opacity.
constexpr engine::Color kDisabledTint{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

}  // namespace

void ChangeNameDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::NameDialog);
}

void ChangeNameDialog::OnEnable() {
    if (RyIServer* server = RyIServer::Current()) {
        server->eventSetName.Add(this, &ChangeNameDialog::OnSetNameCallback);
    }
}

void ChangeNameDialog::OnDisable() {
    if (RyIServer* server = RyIServer::Current()) {
        server->eventSetName.Remove(this, &ChangeNameDialog::OnSetNameCallback);
    }
}

void ChangeNameDialog::Start() {
    if (engine::Button* ok = m_buttonOK.get()) {
        ok->onClick().AddListener(this, &ChangeNameDialog::OnClickOK);
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &ChangeNameDialog::OnClickClose);
    }
    if (engine::InputField* input = m_inputFieldName.get()) {
        // The limit must be read before it is set to 0 on the next line, since the field is its
        // only source; all cuts use this copy.
        m_nameWidthLimit = input->characterLimit();
        input->SetCharacterLimit(0);
        input->onValueChanged().AddListener(this, &ChangeNameDialog::OnNameChanged);
    }
    // Runs the handler once by hand, now that the limit is known: it puts the stored name into the
    // field and gives the OK button its first state.
    OnNameChanged(DataMgr::S().player().name());
}

std::string ChangeNameDialog::splitNameByUnicode(const std::string& temp) const {
    return CutNameByWidth(temp, m_nameWidthLimit);
}

void ChangeNameDialog::OnNameChanged(const std::string& text) {
    const std::string cut = splitNameByUnicode(text);
    engine::InputField* input = m_inputFieldName.get();
    // Writes back only a text that differs, and without notifying, so that the correction doesn't
    // call this handler again.
    if (input != nullptr && cut != input->text()) {
        input->SetTextWithoutNotify(cut);
    }
    // A name of white space alone switches OK off, because the trim in OnClickOK would leave
    // nothing of it.
    const bool usable = !engine::text::TrimWhiteSpace(cut).empty();
    if (engine::Button* ok = m_buttonOK.get()) {
        ok->SetInteractable(usable);
        if (engine::Graphic* image = ok->targetGraphic()) {
            image->SetColor(usable ? engine::Color::white() : kDisabledTint);
        }
    }
}

void ChangeNameDialog::OnClickOK() {
    const engine::InputField* input = m_inputFieldName.get();
    const std::string typed = input != nullptr ? input->text() : std::string();
    m_strName = engine::text::TrimWhiteSpace(typed);
    if (!m_strName.empty()) {
        DataMgr::S().player().name(m_strName);
    }
    Close();
}

void ChangeNameDialog::OnSetNameCallback(const engine::Json* result,
                                         const engine::NativeText& error,
                                         const engine::Json& /*postData*/) {
    if (result != nullptr) {
        // A reply without a status reads as 0 and so counts as a refusal. Status 1 stores
        // m_strName, the text last taken over by OnClickOK.
        if (JsonHelper::GetInt(*result, "status", 0) == 1) {
            DataMgr::S().player().name(m_strName);
            Close();
        } else {
            CommonAlertDialog::ShowWarning(Loc::Get("Nickname is occupied"), nullptr);
        }
        return;
    }
    if (error.has_value()) {
        Vorn::Log::i("error: {0}", *error);
    }
    CommonAlertDialog::ShowWarning(Loc::Get("System busy"), nullptr);
}

void ChangeNameDialog::OnClickClose() {
    Close();
}

void ChangeNameDialog::Close() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::NameDialog); });
}

void ChangeNameDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_inputFieldName", &ChangeNameDialog::m_inputFieldName)
        .Field("m_buttonOK", &ChangeNameDialog::m_buttonOK)
        .Field("m_buttonClose", &ChangeNameDialog::m_buttonClose);
}
