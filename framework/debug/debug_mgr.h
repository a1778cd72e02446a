#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// The developer's debug panel: build information and test buttons. Shows only while the native
// test switch "Debug" is on, and decides that once, when it starts.
class DebugMgr final : public engine::Component {
public:
    // What the panel shows and runs, from layers above this one; installed at start-up.
    struct Sources {
        std::function<std::string()> abVersion;
        std::function<std::string()> appVersion;
        std::function<int()> appVersionCode;
        std::function<void()> testA;
        std::function<void()> testB;
        std::function<void()> testC;
    };
    static Sources& sources();

    engine::Ref<engine::GameObject> rootObj;
    engine::Ref<engine::Button> btnOpen;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnTestA;
    engine::Ref<engine::Button> btnTestB;
    engine::Ref<engine::Button> btnTestC;
    engine::Ref<engine::Button> btnTestD;
    engine::Ref<engine::Text> txtABVersion;
    engine::Ref<engine::Text> txtBuildVersion;
    engine::Ref<engine::Text> txtBuildCode;
    engine::Ref<engine::GameObject> debugUI;

    void OnClickOpen();
    void OnClickClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
