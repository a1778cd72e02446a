#pragma once

#include <cstdint>
#include <string>

#include "framework/json_helper.h"

// One store purchase or subscription as the native billing side reports it.
class VelPurchase {
public:
    std::string productId;
    std::int32_t quantity = 1;
    std::int64_t purchaseTimeMs = 0;
    bool isSubscription = false;
    bool isAutoRenewing = false;

    // A record read from the JSON text; a text that is not JSON throws from the JSON reader.
    static VelPurchase Parse(const std::string& json);
    void ParseJson(const JsonHelper::Json& data);
    void ParseAndroid(const JsonHelper::Json& data);
};
