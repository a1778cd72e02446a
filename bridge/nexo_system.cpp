/*
 * Passes each request from the public class to the Android one, which builds a handle from the
 * native class name for every call and keeps no state between calls.
 */
#include "bridge/nexo_system.h"

#include "engine/native/native_registry.h"

int NexoSystem_Android::GetOSSetting(const engine::NativeText& key) {
    return engine::NativeClassHandle(kClassName).CallStatic<int>("getOSSetting", key);
}

void NexoSystem_Android::SetEnableSlideBack(bool isEnable) {
    engine::NativeClassHandle(kClassName).CallStatic("setEnableSlideBack", isEnable);
}

int NexoSystem::GetOSSetting(const engine::NativeText& key) {
    return NexoSystem_Android::GetOSSetting(key);
}

void NexoSystem::SetEnableSlideBack(bool isEnable) {
    NexoSystem_Android::SetEnableSlideBack(isEnable);
}
