/*
 * Starts the platform services, unless Platform::isInited is already set, and builds one named
 * global object that survives scene loads and carries the network, server and config components.
 */
#include "services/appservice/ry_init.h"

#include "bridge/platform.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_sta.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/serialize/prefab.h"
#include "services/appservice/ry_game_config.h"
#include "services/appservice/ry_iserver.h"
#include "spider_app_key.h"

const char* RyInit::StatisticsAppKey() {
    return kBuildStatisticsAppKey;
}

void RyInit::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("globalTemplate", &RyInit::globalTemplate);
}

void RyInit::Awake() {
    if (!Platform::isInited) {
        Platform::Init(kProductId);
        TorJni::CacheStartInterstitial();
        engine::Screen::SetNeverSleep(true);
        VelSta::Start(StatisticsAppKey());
    }
    // A second RyInit stops here, so the components are not added twice.
    if (engine::GameObject::Find(kGlobalName) != nullptr) {
        return;
    }
    const auto prefab = PrefabLibrary::S().Get(globalTemplate);
    engine::GameObject* global = prefab != nullptr ? prefab->Instantiate() : nullptr;
    // Without a usable template a bare object takes its place.
    if (global == nullptr) {
        global = engine::GameObject::Create(kGlobalName);
    }
    // The name is what the Find above looks for; an instance may come with another.
    global->SetName(kGlobalName);
    engine::Object::DontDestroyOnLoad(global);
    global->AddComponent<RyNetwork>();
    global->AddComponent<RyIServer>();
    global->AddComponent<RyGameConfig>();
}
