/*
 * Passes each query as one static call to a native class, the rotation settings through
 * kSystemClass and the inset and banner height through kCoreClass, and converts only the banner
 * height.
 */
#include "framework/adapt/adapt_native.h"

#include "engine/core/screen.h"
#include "engine/native/native_registry.h"
#include "engine/native/native_value.h"
#include "framework/utils.h"

namespace {

constexpr const char* kSystemClass = "com.nexo.velmo.NexoSystem";
constexpr const char* kCoreClass = "com.pelago.velmo.template.TorJni";

}  // namespace

int AdaptNative::GetOSSetting(const std::string& key) {
    return engine::NativeClassHandle(kSystemClass)
        .CallStatic<int>("getOSSetting", engine::NativeText(key));
}

int AdaptNative::GetSafeAreaBottom() {
    return engine::NativeClassHandle(kCoreClass).CallStatic<int>("getSafeAreaBottom");
}

float AdaptNative::GetAdHeight() {
    const float native = engine::NativeClassHandle(kCoreClass).CallStatic<float>("getAdHeight");
    // The native call has already run, so its failure surfaces even when 0 is returned here.
    if (Utils::GetCanvasSize().y == 0 || engine::Screen::height() == 0) {
        return 0;
    }
    return native / Utils::GetCanvasScaleY();
}
