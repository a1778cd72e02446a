/*
 * Shows the update bonus and books it. Show hands the amount and the callback to the new dialog,
 * Start adds the coins to the balance, and OnClaim plays the coin effect, reports the earning and
 * closes.
 */
#include "progression/signin/update_bonus_dialog.h"

#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

UpdateBonusDialog* UpdateBonusDialog::Show(int num, std::function<void()> closeCallback) {
    UpdateBonusDialog* opened = nullptr;
    // The lambda captures locals by reference, so it has to run before OpenUIDialog returns. If it
    // finds no such component, the result stays null and the caller must continue its own flow.
    UIMgr::S().OpenUIDialog(UIDialogName::UpdateBonusDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<UpdateBonusDialog>();
        if (opened != nullptr) {
            opened->bonusNum = num;
            opened->closeCallback = std::move(closeCallback);
        }
    });
    return opened;
}

void UpdateBonusDialog::Start() {
    if (engine::Button* claim = m_claimButton.get()) {
        claim->onClick().AddListener(this, &UpdateBonusDialog::OnClaim);
    }
    if (engine::Text* value = m_rewardValueText.get()) {
        value->SetText("+" + std::to_string(bonusNum));
    }
    // The balance grows as the dialog starts, not on the claim.
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + bonusNum);
}

void UpdateBonusDialog::OnClaim() {
    if (engine::Button* claim = m_claimButton.get()) {
        // A second tap would repeat the coin effect and the analytics event.
        claim->onClick().RemoveAllListeners();
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    UIMgr::S().AddCoins(bonusNum, engine::Vector3{}, nullptr, true);
    TAData::Event::coin_earn earned;
    earned.earn = bonusNum;
    earned.gain_type = "update";
    TAData::Event::Send(earned);
    // The closure owns the callback and does not use the dialog object, and it closes the dialog
    // before the launch flow continues.
    OnDialogClose([callback = std::move(closeCallback)] {
        UIMgr::S().CloseUIDialog(UIDialogName::UpdateBonusDialog);
        if (callback) {
            callback();
        }
    });
    closeCallback = nullptr;
}

void UpdateBonusDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_rewardValueText", &UpdateBonusDialog::m_rewardValueText)
        .Field("m_claimButton", &UpdateBonusDialog::m_claimButton)
        .Method("OnClaim", &UpdateBonusDialog::OnClaim);
}
