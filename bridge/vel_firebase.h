#pragma once

#include "engine/native/native_value.h"

// One static call on the native Firebase analytics class per operation.
class VelFirebase_Android {
public:
    static constexpr const char* kClassName = "com.pelago.velmo.template.NexoFirebase";

    static void AnalyticsLogEvent(const engine::NativeText& eventId,
                                  const engine::NativeText& paramsJson);
};

// The Firebase wrapper: analytics events, and what it calls the match of a dynamic link.
class VelFirebase {
public:
    enum class MatchType { None = 0, Weak = 1, Default = 2, Unique = 3 };

    static void AnalyticsLogEvent(const engine::NativeText& eventId,
                                  const engine::NativeText& paramsJson);
};
