/*
 * Hands the shop's dialogs, the bundle banner and the shop buttons to the engine's type registry;
 * a new shop component that templates are to use needs its own line in this list.
 */
#include "services/shop/shop_types.h"

#include "engine/core/type_info.h"
#include "services/shop/bundle_offers.h"
#include "services/shop/button_watch_video.h"
#include "services/shop/coin_shop_dialog.h"
#include "services/shop/coin_shop_no_iap_dialog.h"

void RegisterShopTypes() {
    engine::RegisterType<CoinShopDialog>();
    engine::RegisterType<CoinShopNoIAPDialog>();
    engine::RegisterType<IAPBundleDialog>();
    engine::RegisterType<IAPBundleBBanner>();
    engine::RegisterType<ButtonOnSale>();
    engine::RegisterType<ButtonRemoveAds>();
    engine::RegisterType<ButtonWatchVideo>();
}
