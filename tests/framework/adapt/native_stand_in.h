/*
 * Registers two native classes under fixed names for as long as the object lives, so code that
 * calls them gets answers from plain fields. The functions read those fields at the moment of the
 * call, so a test may change a value at any time.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/native/native_class.h"
#include "engine/native/native_registry.h"
#include "engine/native/native_value.h"

// The system-settings and core native classes, answering as the test sets them.
class NativeStandIn {
public:
    // The functions capture this object's address, so it has to stay where it was constructed.
    NativeStandIn() {
        auto system = std::make_shared<engine::NativeClass>("com.nexo.velmo.NexoSystem");
        system->Define("getOSSetting", [this](const engine::NativeText& key) -> std::int32_t {
            if (key == "accelerometer_rotation") {
                return autoRotate;
            }
            // A key other than the two known ones answers 0.
            return key == "user_rotation" ? userRotation : 0;
        });
        auto core = std::make_shared<engine::NativeClass>("com.pelago.velmo.template.TorJni");
        core->Define("getSafeAreaBottom", [this] { return std::int32_t{safeAreaBottom}; });
        core->Define("getAdHeight", [this] { return adHeight; });
        m_system = std::make_unique<engine::NativeClassRegistration>(system);
        m_core = std::make_unique<engine::NativeClassRegistration>(core);
    }

    int autoRotate = 1;
    int userRotation = 0;
    int safeAreaBottom = 0;
    float adHeight = 0;

private:
    std::unique_ptr<engine::NativeClassRegistration> m_system;
    std::unique_ptr<engine::NativeClassRegistration> m_core;
};
