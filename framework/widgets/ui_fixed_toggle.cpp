/*
 * Keeps one process-wide list of started toggles. Start adds a toggle; OnDisable clears the
 * listeners of the listed toggles in the same group and takes them all off, so the first one
 * disabled does the work for the whole group.
 */
#include "framework/widgets/ui_fixed_toggle.h"

std::unique_ptr<std::vector<engine::Ref<UIFixedToggle>>>& UIFixedToggle::s_currentToggles() {
    // Holds null until AddToggle creates the vector, so readers must check it first.
    static std::unique_ptr<std::vector<engine::Ref<UIFixedToggle>>> list;
    return list;
}

void UIFixedToggle::Start() {
    engine::Toggle::Start();
    AddToggle(this);
}

void UIFixedToggle::OnDisable() {
    RemoveToggle(this);
    engine::Toggle::OnDisable();
}

void UIFixedToggle::AddToggle(UIFixedToggle* toggle) {
    auto& list = s_currentToggles();
    if (list == nullptr) {
        list = std::make_unique<std::vector<engine::Ref<UIFixedToggle>>>();
    }
    list->push_back(toggle);
}

void UIFixedToggle::RemoveToggle(UIFixedToggle* toggle) {
    auto& list = s_currentToggles();
    if (list == nullptr || toggle == nullptr) {
        return;
    }
    engine::ToggleGroup* group = toggle->group();
    std::erase_if(*list, [group](const engine::Ref<UIFixedToggle>& listed) {
        UIFixedToggle* live = listed.get();
        // Entries whose toggle no longer exists are swept out here, whatever group is being
        // removed.
        if (live == nullptr) {
            return true;
        }
        if (live->group() != group) {
            return false;
        }
        live->onValueChanged().RemoveAllListeners();
        return true;
    });
}

std::vector<UIFixedToggle*> UIFixedToggle::currentToggles() {
    std::vector<UIFixedToggle*> live;
    if (const auto& list = s_currentToggles()) {
        for (const auto& toggle : *list) {
            // Dead entries are skipped but stay listed until the next removal.
            if (toggle.get() != nullptr) {
                live.push_back(toggle.get());
            }
        }
    }
    return live;
}
