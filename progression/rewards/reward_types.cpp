/*
 * Gathers the engine registration of six component types in one function, among them
 * UIAdRewardCard, which lives in another folder but fills the flip-card dialog. A further
 * component of these dialogs belongs in this list.
 */
#include "progression/rewards/reward_types.h"

#include "engine/core/type_info.h"
#include "progression/rewards/button_flip_card.h"
#include "progression/rewards/button_spin.h"
#include "progression/rewards/lucky_spin_dialog.h"
#include "progression/rewards/spin_component.h"
#include "progression/rewards/ui_flip_card_dialog.h"
#include "services/rewards/ui_ad_reward_card.h"

void RegisterRewardTypes() {
    engine::RegisterType<UIAdRewardCard>();
    engine::RegisterType<SpinComponent>();
    engine::RegisterType<LuckySpinDialog>();
    engine::RegisterType<UIFlipCardDialog>();
    engine::RegisterType<ButtonSpin>();
    engine::RegisterType<ButtonFlipCard>();
}
