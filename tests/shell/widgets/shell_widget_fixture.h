/*
 * Provides the shared set-up for shell widget tests: it registers the UI types, points UIMgr at
 * the test canvas, and lets a test publish a prefab under a UI name through a record and
 * PrefabLibrary.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/i18n/localize.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/ui_types.h"
#include "shell/ui/ui_mgr.h"
#include "tests/framework/widgets/widget_fixture.h"

// A screen with the game defines and the UI manager's canvas, to which tests add templates.
class ShellWidgetTest : public WidgetTest {
protected:
    void SetUp() override {
        // Must run first, since it makes the canvas handed to UIMgr below.
        WidgetTest::SetUp();
        engine::RegisterUiTypes();
        engine::RegisterType<engine::Localize>();
        engine::GameObject* defines = engine::GameObject::Create("GameDefines");
        defines->AddComponent<GameDefines>();
        records = engine::GameObject::Create("Records", defines->transform());
        UIMgr::S().uiCanvas = canvas->gameObject()->GetComponent<engine::Canvas>();
    }

    template <class Record, class Name>
    void AddTemplate(Name name, std::shared_ptr<const engine::Prefab> prefab) {
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_NE(prefab, nullptr);
        auto* record = records->AddComponent<Record>();
        record->name = name;
        // The library is a singleton, so the static counter gives each template a name not used by
        // earlier tests.
        record->prefab = "Template" + std::to_string(counter++);
        PrefabLibrary::S().Add(record->prefab, std::move(prefab));
    }

    engine::GameObject* records = nullptr;
    static inline int counter = 0;
};
