#pragma once

#include <functional>
#include <string>

#include "framework/json_helper.h"

// The A/B-test wrapper's data-change message.
class VelABTest {
public:
    using ABIsDefindCallback = std::function<void(int)>;

    // Called with the group number of an "ab_code" data change when set.
    static inline ABIsDefindCallback eventReady;

    static void OnABDataDidChange(const std::string& key, const JsonHelper::Json& data);
};
