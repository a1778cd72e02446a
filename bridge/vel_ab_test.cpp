/*
 * Passes the A/B group calls to the native class and forwards the number in a data-change message
 * to the eventReady callback.
 */
#include "bridge/vel_ab_test.h"

#include "engine/native/native_registry.h"

engine::NativeText VelABTest_Android::getGroup() {
    return engine::NativeClassHandle(kClassName).CallStatic<engine::NativeText>("getGroup");
}

void VelABTest_Android::ackGroup() {
    engine::NativeClassHandle(kClassName).CallStatic("ackGroup");
}

std::string VelABTest::getGroup() {
    // A native null becomes an empty string here.
    return VelABTest_Android::getGroup().value_or("");
}

void VelABTest::ackGroup() {
    VelABTest_Android::ackGroup();
}

void VelABTest::OnABDataDidChange(const std::string& /*key*/, const JsonHelper::Json& data) {
    if (eventReady) {
        eventReady(JsonHelper::GetInt(data, "data", 0));
    }
}
