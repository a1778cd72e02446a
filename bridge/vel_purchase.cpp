#include "bridge/vel_purchase.h"

#include "bridge/json_text.h"

VelPurchase VelPurchase::Parse(const std::string& json) {
    VelPurchase purchase;
    purchase.ParseAndroid(ParsePayload(json));
    return purchase;
}

void VelPurchase::ParseJson(const JsonHelper::Json& data) {
    ParseAndroid(data);
}

void VelPurchase::ParseAndroid(const JsonHelper::Json& data) {
    productId = JsonHelper::GetString(data, "productId", "");
    purchaseTimeMs = JsonHelper::GetLong(data, "purchaseTime", 0);
    quantity = JsonHelper::GetInt(data, "quantity", 1);
    isSubscription = JsonHelper::ContainsKey(data, "autoRenewing");
    const JsonHelper::Json* autoRenewing = JsonHelper::GetJsonData(data, "autoRenewing");
    isAutoRenewing =
        autoRenewing != nullptr && autoRenewing->is_boolean() && autoRenewing->get<bool>();
}
