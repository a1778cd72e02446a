#pragma once

#include <memory>
#include <vector>

#include "engine/ui/toggle.h"

// A toggle that, when disabled, drops the code-registered listeners of every started toggle of
// its group (itself included) and takes them off the started list.
class UIFixedToggle : public engine::Toggle {
public:
    static void AddToggle(UIFixedToggle* toggle);
    static void RemoveToggle(UIFixedToggle* toggle);
    // The started toggles still listed; empty when the list was never created.
    static std::vector<UIFixedToggle*> currentToggles();

    static void Describe(engine::TypeBuilder& type) { engine::Toggle::Describe(type); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    static std::unique_ptr<std::vector<engine::Ref<UIFixedToggle>>>& s_currentToggles();
};
