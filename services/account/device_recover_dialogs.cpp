/*
 * Runs the two-step choice between the cloud save and the local save. The select dialog shows
 * both, and a tap on either side opens the confirm dialog with that save and a callback. Only a
 * confirmation closes the select dialog, restarts game time and reports the choice to the opener;
 * closing the confirm dialog leaves the select dialog as it was, with time still stopped. Both
 * Show functions fill the instance with its data before ShowInner draws it.
 */
#include "services/account/device_recover_dialogs.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr engine::Color kHighlight = engine::Color::FromBytes(255, 186, 39, 255);

void SetNumber(const engine::Ref<engine::Text>& text, const char* marker, int value) {
    if (engine::Text* t = text.get()) {
        t->SetText(std::string(marker) + std::to_string(value));
    }
}

void SetTint(const engine::Ref<engine::Button>& button, engine::Color color) {
    if (engine::Button* b = button.get(); b != nullptr && b->targetGraphic() != nullptr) {
        b->targetGraphic()->SetColor(color);
    }
}

// Null covers both a control that didn't open and one that lacks the component. The Show functions
// then return, and the opener's callback isn't called.
template <class T>
T* OpenControl(UIGlobalControlName name) {
    engine::GameObject* instance = UIMgr::S().OpenGlobalControl(name);
    return instance != nullptr ? instance->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- select ----

void DeviceRecoverSelectDialog::Show(TaskBackup::DataSummary cloudData,
                                     TaskBackup::DataSummary localData,
                                     CloseCallback closeCallback) {
    auto* dialog =
        OpenControl<DeviceRecoverSelectDialog>(UIGlobalControlName::DeviceRecoverSelectDialog);
    if (dialog == nullptr) {
        return;
    }
    dialog->m_cloudData = cloudData;
    dialog->m_localData = localData;
    dialog->m_closeCallback = std::move(closeCallback);
    dialog->ShowInner();
}

bool DeviceRecoverSelectDialog::LocalIsBetter(const TaskBackup::DataSummary& cloud,
                                              const TaskBackup::DataSummary& local) {
    // Rank decides first: local rank 12 with 0 coins beats cloud rank 11 with 900. At equal rank
    // the coins decide, and a full tie goes to the local save because of the >=.
    return local.rank > cloud.rank || (local.rank == cloud.rank && local.coins >= cloud.coins);
}

void DeviceRecoverSelectDialog::Start() {
    if (engine::Button* cloud = m_buttonCloudUse.get()) {
        cloud->onClick().AddListener([this] { Use(true); });
    }
    if (engine::Button* local = m_buttonLocalUse.get()) {
        local->onClick().AddListener([this] { Use(false); });
    }
}

void DeviceRecoverSelectDialog::ShowInner() {
    SetNumber(m_textCloudCoins, "#coin# ", m_cloudData.coins);
    SetNumber(m_textCloudRank, "#level# ", m_cloudData.rank);
    SetNumber(m_textLocalCoins, "#coin# ", m_localData.coins);
    SetNumber(m_textLocalRank, "#level# ", m_localData.rank);
    const bool local = LocalIsBetter(m_cloudData, m_localData);
    // Both buttons are tinted at each showing, so a highlight from an earlier one can't remain on
    // the wrong side.
    SetTint(m_buttonLocalUse, local ? kHighlight : engine::Color::white());
    SetTint(m_buttonCloudUse, local ? engine::Color::white() : kHighlight);
    engine::Time::SetTimeScale(0);
}

void DeviceRecoverSelectDialog::Use(bool cloud) {
    // The confirmation comes later, when this dialog may be gone, so the callback holds a Ref and
    // checks it instead of using `this`.
    engine::Ref<DeviceRecoverSelectDialog> self(this);
    DeviceRecoverConfirmDialog::Show(cloud ? m_cloudData : m_localData, [self, cloud] {
        // Time restarts and the control closes before the null check, so the game doesn't stay
        // frozen if the dialog no longer exists.
        engine::Time::SetTimeScale(1);
        UIMgr::S().CloseGlobalControl(UIGlobalControlName::DeviceRecoverSelectDialog);
        DeviceRecoverSelectDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        // Taking the callback out of the member first makes it run at most once per showing and
        // leaves the member free if the callback opens the dialog again.
        if (CloseCallback callback = std::exchange(dialog->m_closeCallback, nullptr)) {
            callback(cloud);
        }
    });
}

void DeviceRecoverSelectDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_textCloudCoins", &DeviceRecoverSelectDialog::m_textCloudCoins)
        .Field("m_textCloudRank", &DeviceRecoverSelectDialog::m_textCloudRank)
        .Field("m_buttonCloudUse", &DeviceRecoverSelectDialog::m_buttonCloudUse)
        .Field("m_textLocalCoins", &DeviceRecoverSelectDialog::m_textLocalCoins)
        .Field("m_textLocalRank", &DeviceRecoverSelectDialog::m_textLocalRank)
        .Field("m_buttonLocalUse", &DeviceRecoverSelectDialog::m_buttonLocalUse);
}

// ---- confirm ----

void DeviceRecoverConfirmDialog::Show(TaskBackup::DataSummary data, CloseCallback closeCallback) {
    auto* dialog =
        OpenControl<DeviceRecoverConfirmDialog>(UIGlobalControlName::DeviceRecoverConfirmDialog);
    if (dialog == nullptr) {
        return;
    }
    dialog->m_data = data;
    // Replaces a callback left over from a showing that was closed without confirming, so that the
    // save reported is the one now on display.
    dialog->m_closeCallback = std::move(closeCallback);
    dialog->ShowInner();
}

void DeviceRecoverConfirmDialog::Start() {
    if (engine::Button* confirm = m_buttonConfirm.get()) {
        confirm->onClick().AddListener(this, &DeviceRecoverConfirmDialog::OnClickConfirm);
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &DeviceRecoverConfirmDialog::OnClickClose);
    }
}

void DeviceRecoverConfirmDialog::ShowInner() {
    SetNumber(m_textCoins, "#coin# ", m_data.coins);
    SetNumber(m_textRank, "#level# ", m_data.rank);
}

void DeviceRecoverConfirmDialog::OnClickConfirm() {
    UIMgr::S().CloseGlobalControl(UIGlobalControlName::DeviceRecoverConfirmDialog);
    // The member is emptied before the call, so a second tap on confirm finds nothing to run.
    if (CloseCallback callback = std::exchange(m_closeCallback, nullptr)) {
        callback();
    }
}

void DeviceRecoverConfirmDialog::OnClickClose() {
    UIMgr::S().CloseGlobalControl(UIGlobalControlName::DeviceRecoverConfirmDialog);
}

void DeviceRecoverConfirmDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_textCoins", &DeviceRecoverConfirmDialog::m_textCoins)
        .Field("m_textRank", &DeviceRecoverConfirmDialog::m_textRank)
        .Field("m_buttonConfirm", &DeviceRecoverConfirmDialog::m_buttonConfirm)
        .Field("m_buttonClose", &DeviceRecoverConfirmDialog::m_buttonClose);
}
