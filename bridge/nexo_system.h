#pragma once

#include <string>

#include "engine/native/native_value.h"

// One static call on the native system-settings class per operation.
class NexoSystem_Android {
public:
    static constexpr const char* kClassName = "com.nexo.velmo.NexoSystem";

    static int GetOSSetting(const engine::NativeText& key);
    static void SetEnableSlideBack(bool isEnable);
};

// The system settings: the integer value of a named setting ("accelerometer_rotation" 1 when
// the device rotates by itself, "user_rotation" 0 for portrait) and the system back gesture.
class NexoSystem {
public:
    static int GetOSSetting(const engine::NativeText& key);
    static void SetEnableSlideBack(bool isEnable);
};
