#include "services/appservice/ry_init.h"

#include "bridge/platform.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_sta.h"
#include "engine/core/game_object.h"
#include "services/appservice/ry_game_config.h"
#include "services/appservice/ry_iserver.h"

void RyInit::Awake() {
    if (!Platform::isInited) {
        Platform::Init(kProductId);
        TorJni::CacheStartInterstitial();
        VelSta::Start(kStatisticsAppKey);
    }
    if (engine::GameObject::Find(kGlobalName) != nullptr) {
        return;
    }
    engine::GameObject* global = engine::GameObject::Create(kGlobalName);
    engine::Object::DontDestroyOnLoad(global);
    global->AddComponent<RyNetwork>();
    global->AddComponent<RyIServer>();
    global->AddComponent<RyGameConfig>();
}
