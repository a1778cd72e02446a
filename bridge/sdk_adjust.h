#pragma once

#include <optional>
#include <string>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// The attribution wrapper's attribution record and its message.
class SDKAdjust {
public:
    struct Attribution {
        engine::NativeText trackerToken = "";
        engine::NativeText trackerName = "";
        engine::NativeText network = "";
        engine::NativeText campaign = "";
        engine::NativeText adgroup = "";
        engine::NativeText creative = "";
        engine::NativeText clickLabel = "";
        engine::NativeText adid = "";

        // Replaces each field whose key the object holds: its text, or null for another type.
        void Parse(const JsonHelper::Json& data);
    };

    // The last attribution received; none until the first.
    static inline std::optional<Attribution> sAttr;
    static inline StaticEvent<const Attribution&> eventAttributionChanged;

    static void OnAttributionChanged(const std::string& key, const JsonHelper::Json& data);
};
