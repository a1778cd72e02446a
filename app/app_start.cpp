#include "app/app_start.h"

#include "bridge/att.h"
#include "bridge/crash_reporter.h"
#include "engine/core/game_object.h"
#include "services/appservice/ry_init.h"

namespace spider_app {
namespace {

constexpr const char* kAppObject = "App";

}  // namespace

engine::GameObject* StartApp() {
    if (engine::GameObject* running = engine::GameObject::Find(kAppObject)) {
        return running;
    }
    engine::GameObject* app = engine::GameObject::Create(kAppObject);
    engine::Object::DontDestroyOnLoad(app);
    app->AddComponent<CrashReporter>();
    app->AddComponent<RyInit>();
    app->AddComponent<ATT>();
    return app;
}

}  // namespace spider_app
