/*
 * Decides at start whether the debug panel can be reached, then wires its buttons and fills its
 * labels from functions that other layers install in sources(). Start reads that shared record, so
 * the functions must be in place before it runs; the labels keep the text read then.
 */
#include "framework/debug/debug_mgr.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/native_queries.h"
#include "framework/widgets/ui_parts.h"

namespace {

using Vorn::SetShown;

// Leaves the label's text untouched when the label or its source is missing.
void SetText(engine::Text* text, const std::function<std::string()>& source) {
    if (text != nullptr && source) {
        text->SetText(source());
    }
}

}  // namespace

// Created on the first call and shared by the whole process; callers install functions through the
// returned reference.
DebugMgr::Sources& DebugMgr::sources() {
    static Sources installed;
    return installed;
}

// Hides the panel and its open button before asking the switch, so neither is left showing when it
// is off.
void DebugMgr::Start() {
    SetShown(rootObj.get(), false);
    SetShown(btnOpen ? btnOpen->gameObject() : nullptr, false);
    if (!Vorn::NativeQueries::IsTestOn("Debug")) {
        // Returns before any listener is added, so the buttons stay unwired for this instance.
        gameObject()->SetActive(false);
        return;
    }
    SetShown(btnOpen ? btnOpen->gameObject() : nullptr, true);

    // Skips a missing button or an empty function, so a partly filled scene or Sources still
    // starts.
    const auto bind = [](engine::Button* button, const std::function<void()>& action) {
        if (button != nullptr && action) {
            button->onClick().AddListener(action);
        }
    };
    if (engine::Button* open = btnOpen.get()) {
        open->onClick().AddListener(this, &DebugMgr::OnClickOpen);
    }
    if (engine::Button* close = btnClose.get()) {
        close->onClick().AddListener(this, &DebugMgr::OnClickClose);
    }
    const Sources& from = sources();
    bind(btnTestA.get(), from.testA);
    bind(btnTestB.get(), from.testB);
    bind(btnTestC.get(), from.testC);
    SetShown(debugUI.get(), false);

    SetText(txtABVersion.get(), from.abVersion);
    SetText(txtBuildVersion.get(), from.appVersion);
    if (engine::Text* code = txtBuildCode.get(); code != nullptr && from.appVersionCode) {
        code->SetText(std::to_string(from.appVersionCode()));
    }
}

// The panel and its open button take turns: OnClickClose reverses both steps.
void DebugMgr::OnClickOpen() {
    SetShown(rootObj.get(), true);
    SetShown(btnOpen ? btnOpen->gameObject() : nullptr, false);
}

void DebugMgr::OnClickClose() {
    SetShown(rootObj.get(), false);
    SetShown(btnOpen ? btnOpen->gameObject() : nullptr, true);
}

void DebugMgr::Describe(engine::TypeBuilder& type) {
    type.Field("rootObj", &DebugMgr::rootObj)
        .Field("btnOpen", &DebugMgr::btnOpen)
        .Field("btnClose", &DebugMgr::btnClose)
        .Field("btnTestA", &DebugMgr::btnTestA)
        .Field("btnTestB", &DebugMgr::btnTestB)
        .Field("btnTestC", &DebugMgr::btnTestC)
        .Field("btnTestD", &DebugMgr::btnTestD)
        .Field("txtABVersion", &DebugMgr::txtABVersion)
        .Field("txtBuildVersion", &DebugMgr::txtBuildVersion)
        .Field("txtBuildCode", &DebugMgr::txtBuildCode)
        .Field("debugUI", &DebugMgr::debugUI)
        .Method("OnClickOpen", &DebugMgr::OnClickOpen)
        .Method("OnClickClose", &DebugMgr::OnClickClose);
}
