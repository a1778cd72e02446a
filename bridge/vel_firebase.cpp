#include "bridge/vel_firebase.h"

#include "engine/native/native_registry.h"

void VelFirebase_Android::AnalyticsLogEvent(const engine::NativeText& eventId,
                                            const engine::NativeText& paramsJson) {
    engine::NativeClassHandle(kClassName).CallStatic("analyticsLogEvent", eventId, paramsJson);
}

void VelFirebase::AnalyticsLogEvent(const engine::NativeText& eventId,
                                    const engine::NativeText& paramsJson) {
    VelFirebase_Android::AnalyticsLogEvent(eventId, paramsJson);
}
