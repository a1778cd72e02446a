#pragma once

#include <functional>
#include <string>

#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// The static calls on the native A/B class.
class VelABTest_Android {
public:
    static constexpr const char* kClassName = "com.nexo.velmo.ABTest";

    static engine::NativeText getGroup();
    static void ackGroup();
};

// The native A/B groups: the group assigned to this installation and its acknowledgement, and
// the group number of the data-change message.
class VelABTest {
public:
    using ABIsDefindCallback = std::function<void(int)>;

    // Called with the group number of an "ab_code" data change when set.
    static inline ABIsDefindCallback eventReady;

    // The assigned group; empty (also for the native null) while none is assigned.
    static std::string getGroup();
    static void ackGroup();

    static void OnABDataDidChange(const std::string& key, const JsonHelper::Json& data);
};
