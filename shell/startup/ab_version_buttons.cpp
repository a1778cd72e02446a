/*
 * Builds a column of buttons from a list of version names and stores the name that gets picked.
 * Create passes a click's name to the caller's function and stores nothing itself; Choose does the
 * storing.
 */
#include "shell/startup/ab_version_buttons.h"

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/ab/ab_test_mgr.h"

void AbVersionButtons::Create(engine::Transform* parent,
                              const std::function<void(const std::string& name)>& clicked) {
    const std::vector<std::string> names = ABTestMgr::S().GetAllABVersion();
    float y = 0;
    for (const std::string& name : names) {
        engine::GameObject* button = engine::GameObject::Create(name, parent);
        auto* rect = button->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({300, 100});
        rect->SetAnchoredPosition({0, y});
        // Each button sits 110 below the last, its height of 100 plus a gap of 10, so the third is
        // at -220.
        y -= 110;
        button->AddComponent<engine::Image>();
        // The lambda holds copies, since the loop's name is gone by the time of a click.
        button->AddComponent<engine::Button>()->onClick().AddListener(
            [clicked, name] { clicked(name); });
        engine::GameObject* label = engine::GameObject::Create("Text", button->transform());
        auto* labelRect = label->AddComponent<engine::RectTransform>();
        // Anchors in opposite corners with a zero size delta stretch the label over the whole
        // button.
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<engine::Text>();
        text->SetFont("Arial");
        text->SetFontSize(30);
        text->SetColor(engine::Color{0, 0, 0, 1});
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetText(name);
    }
}

void AbVersionButtons::Choose(const std::string& name) {
    // A named version replaces a stored one, while a random pick leaves it alone.
    if (name != kRandom) {
        PlayerPrefsMgr::SetString(ABTestMgr::kStoredKey, name, true);
        PlayerPrefsMgr::Save(false);
    } else if (!PlayerPrefsMgr::HasKey(ABTestMgr::kStoredKey)) {
        ABTestMgr::S().GenerateABVersionByFirebase();
    }
}
