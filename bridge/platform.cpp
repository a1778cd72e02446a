/*
 * Starts the bridge once and hands out the message receiver, which is made on demand and
 * remembered in a static reference. Init installs the native answers first, then brings up the
 * receiver, then billing.
 */
#include "bridge/platform.h"

#include "bridge/tor_jni.h"
#include "bridge/vel_iap.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/native_queries.h"

void Platform::InstallNativeQueries() {
    Vorn::NativeQueries::S().Install({
        .isTestOn = [](std::string_view key) { return TorJni::IsTestOn(std::string(key)); },
        .deviceId = [] { return TorJni::GetDeviceId(); },
    });
}

void Platform::Init(const std::string& /*packageName*/) {
    if (isInited) {
        return;
    }
    // Set before the work below, so a nested or later call returns at once, even if a step fails.
    isInited = true;
    InstallNativeQueries();
    if (NexoMessenger() == nullptr) {
        engine::Log::Error("NexoMessenger Init Failed!");
    }
    VelIAP::Instance().Init();
}

ZoNexoMessenger* Platform::NexoMessenger() {
    if (nexoMessenger == nullptr && !ZoNexoMessenger::applicationIsQuitting) {
        // An object already in the scene gains the component but is not marked here to outlive
        // scene loads.
        if (engine::GameObject* found = engine::GameObject::Find("NexoMessenger")) {
            nexoMessenger = found->AddComponent<ZoNexoMessenger>();
        } else {
            engine::GameObject* created = engine::GameObject::Create("NexoMessenger");
            nexoMessenger = created->AddComponent<ZoNexoMessenger>();
            engine::Object::DontDestroyOnLoad(created);
        }
    }
    return nexoMessenger.get();
}

bool Platform::IsNoADs() {
    return TorJni::IsIAPNoAD();
}
