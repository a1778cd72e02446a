#pragma once

#include <vector>

#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a click flips it; its graphic (the check mark) shows while it is on. In a
// group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Sets the value and calls the listeners when it changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& event) override;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    UiEvent<bool> onValueChanged_;
};

// Keeps at most one of its toggles on, and (unless allowSwitchOff) exactly one once any is.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    static void Describe(TypeBuilder& type);

protected:
    void Start() override;

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
