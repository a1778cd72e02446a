/*
 * Flips on/off switches and keeps the switches of a group exclusive. A click or a setter goes
 * through Toggle::Set, which applies the group's rule, updates the graphic and then calls the
 * listeners; the group turns the others off in NotifyToggleOn. A group knows just the toggles
 * registered with it, from OnEnable or SetGroup until OnDisable, so a disabled toggle takes no
 * part in the rule.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void Toggle::Describe(TypeBuilder& type) {
    Selectable::Describe(type);
    type.Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_)
        .Field("graphic", &Toggle::graphic_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->UnregisterToggle(*this);
    }
    group_ = group;
    if (group != nullptr && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.get()) {
        group->RegisterToggle(*this);
        if (isOn_ && group->isActiveAndEnabled()) {
            group->NotifyToggleOn(*this, false);
        }
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // group_ itself stays set, so that OnEnable can register the toggle again.
    if (ToggleGroup* group = group_.get()) {
        group->UnregisterToggle(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) {
        return;
    }
    isOn_ = value;
    ToggleGroup* group = group_.get();
    if (group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ already holds the new value, so AnyTogglesOn does not count a toggle being
        // switched off. Clicking the one toggle that is on, with allowSwitchOff false: isOn_
        // becomes false, no other is on, isOn_ goes back to true, and since it differs from value
        // no listener is called.
        if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff())) {
            isOn_ = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn_ == value) {
        onValueChanged_.Invoke(isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = graphic_.get()) {
        graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
    }
}

void ToggleGroup::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

void ToggleGroup::Start() {
    // More than one on from the start: the first stays on.
    const auto on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(*on.front(), false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* toggle = ref.get(); toggle != nullptr && toggle->isOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff_;
    // Without this, Set would turn the last toggle straight back on.
    allowSwitchOff_ = true;
    for (Toggle* toggle : ActiveToggles()) {
        toggle->Set(false, sendCallback);
    }
    allowSwitchOff_ = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // A copy, because listeners called below may register or unregister toggles and change
    // toggles_.
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& ref : toggles) {
        Toggle* other = ref.get();
        if (other == nullptr || other == &toggle || !other->isOn()) {
            continue;
        }
        // Written directly, not through Set, so the group rule does not run again for each toggle
        // turned off.
        other->isOn_ = false;
        other->ShowGraphic();
        if (sendCallback) {
            other->onValueChanged_.Invoke(false);
        }
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const bool known = std::any_of(toggles_.begin(), toggles_.end(),
                                   [&](const Ref<Toggle>& ref) { return ref.get() == &toggle; });
    if (!known) {
        toggles_.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // References to destroyed toggles are dropped on the same pass.
    std::erase_if(toggles_, [&](const Ref<Toggle>& ref) {
        return ref.get() == nullptr || ref.get() == &toggle;
    });
}

}  // namespace engine
