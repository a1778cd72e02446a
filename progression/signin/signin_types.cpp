/*
 * Passes nine component classes, dialogs as well as the parts and buttons they work with, to the
 * engine's type registry in one call.
 */
#include "progression/signin/signin_types.h"

#include "engine/core/type_info.h"
#include "progression/signin/button_daily.h"
#include "progression/signin/button_daily_sign.h"
#include "progression/signin/daily_sign_animations.h"
#include "progression/signin/daily_sign_dialog.h"
#include "progression/signin/retain_bonus_chest_dialog.h"
#include "progression/signin/update_bonus_dialog.h"

void RegisterSignInScreens() {
    engine::RegisterType<DailySignDialog>();
    engine::RegisterType<CardComponent>();
    engine::RegisterType<DailySignCheckerCtrl>();
    engine::RegisterType<DailySignPaperAnimation>();
    engine::RegisterType<ButtonDailySign>();
    engine::RegisterType<ButtonDaily>();
    engine::RegisterType<UpdateBonusDialog>();
    engine::RegisterType<RetainBonusChestDialog>();
    // RetainBonusChestDialog looks this class up with GetComponent on every chest it instantiates.
    engine::RegisterType<RetainBonusChestBehaviour>();
}
