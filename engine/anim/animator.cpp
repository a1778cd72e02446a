/*
 * Runs the state machines of a controller, one per layer, and drives clip playback from them. Bind
 * copies the controller's shape into layers_ and parameters_; the setters write parameters, and
 * each LateUpdate has Step advance every layer's playback and then let TakeTransition read the
 * parameters and switch states through Enter. Advancing can send events whose handlers play
 * states, swap the controller or destroy the animator, so the stepping code checks itself again
 * after each such call. Layer and state indices are valid only against bound_, so code that uses
 * them first binds or compares it with controller.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void Animator::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> installed) {
    // Read before the move below, which empties the pointer.
    controller = installed.get();
    owned_ = std::move(installed);
    Bind(false);
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* installed) {
    controller = installed;
    // If the caller passes the controller already owned here, dropping the ownership could destroy
    // the very object being installed.
    if (owned_.get() != installed) {
        owned_.reset();
    }
    Bind(false);
}

// Rebuilding drops all parameter values and restarts each layer, so it is skipped while the
// controller is the same, unless forced.
void Animator::Bind(bool force) {
    const RuntimeAnimatorController* current = controller.get();
    if (!force && current == bound_) {
        return;
    }
    bound_ = current;
    // Moving a vector keeps its elements at their addresses, so a playback that is still running
    // further up the call stack stays valid in retired_.
    if (stepping_) {
        // A clip of these layers may be sending events right now; keep them until the step ends.
        retired_.push_back(std::move(layers_));
    }
    layers_.clear();
    parameters_.clear();
    if (!current) {
        return;
    }
    for (const AnimatorParameter& parameter : current->parameters()) {
        parameters_[parameter.name] = {parameter.type, parameter.defaultValue};
    }
    // A layer without an entry state keeps state -1, and Step passes over it until something is
    // played on it.
    layers_.resize(current->layers().size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = current->layers()[i];
        if (const AnimatorState* entry = layer.entryState()) {
            // The state's index is its distance from the start of the array, so entryState must
            // return a pointer into that same array.
            Enter(i, static_cast<int>(entry - layer.states.data()), 0);
        }
    }
}

// Expects a bound controller and indices in range. Entering the state already current restarts it.
void Animator::Enter(size_t layer, int state, float normalizedTime) {
    const AnimatorState& entered = bound_->layers()[layer].states[static_cast<size_t>(state)];
    const AnimationClip* clip = entered.motion.empty() ? nullptr : bound_->ClipFor(entered.motion);
    layers_[layer].state = state;
    // A normalized time of 0.5 in a 2 s clip starts at 1 s. A state without a clip starts at 0,
    // having no length to scale by.
    layers_[layer].playback.Start(clip,
                                  clip ? static_cast<double>(normalizedTime) * clip->length() : 0);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // The controller field is public and may have been assigned directly, so the layers are
    // brought up to date before the index is checked.
    Bind(false);
    if (!bound_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        Log::Warning("Animator on '" + gameObject()->path() + "': no layer " +
                     std::to_string(layer) + " to play \"" + std::string(stateName) + "\"");
        return;
    }
    const AnimatorLayer& states = bound_->layers()[static_cast<size_t>(layer)];
    const AnimatorState* state = states.FindState(stateName);
    if (!state) {
        Log::Warning("Animator on '" + gameObject()->path() + "': no state \"" +
                     std::string(stateName) + "\"");
        return;
    }
    Enter(static_cast<size_t>(layer), static_cast<int>(state - states.states.data()),
          normalizedTime);
    // Lets a state played while disabled survive the next OnEnable, which then also leaves the
    // parameter values alone. A failed Play returns earlier and keeps the pending reset.
    resetOnEnable_ = false;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    // Asks the controller itself rather than bound_, so the answer is right even before the
    // controller has been taken up.
    const RuntimeAnimatorController* current = controller.get();
    if (!current || layer < 0 || static_cast<size_t>(layer) >= current->layers().size()) {
        return false;
    }
    return current->layers()[static_cast<size_t>(layer)].FindState(stateName) != nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // A const method cannot bind, so between a controller change and the next Bind this returns
    // the default info instead of using old indices on new layers.
    if (!bound_ || bound_ != controller.get() || layer < 0 ||
        static_cast<size_t>(layer) >= layers_.size() || layers_[layer].state < 0) {
        return info;
    }
    const Layer& current = layers_[static_cast<size_t>(layer)];
    const AnimatorState& state =
        bound_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(current.state)];
    info.name = state.name;
    // The state's own speed; the animator's speed is not included.
    info.speed = state.speed;
    info.normalizedTime = current.playback.normalizedTime();
    if (const AnimationClip* clip = current.playback.clip()) {
        info.length = clip->length();
        info.loop = clip->loop();
    }
    return info;
}

int Animator::layerCount() const {
    const RuntimeAnimatorController* current = controller.get();
    return current ? static_cast<int>(current->layers().size()) : 0;
}

Animator::ParameterValue* Animator::FindParameter(std::string_view name,
                                                  AnimatorParameterType type) {
    // Binding first puts the value into the new controller's parameters. Otherwise a value set
    // right after a swap would be wiped by the later Bind.
    Bind(false);
    auto found = parameters_.find(name);
    if (found == parameters_.end() || found->second.type != type) {
        Log::Warning("Animator on '" + gameObject()->path() + "': no " + TypeName(type) +
                     " parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    return &found->second;
}

// Neither binds nor logs, so the getters quietly return 0 or false for a wrong name or type.
const Animator::ParameterValue* Animator::FindParameter(std::string_view name,
                                                        AnimatorParameterType type) const {
    auto found = parameters_.find(name);
    if (found == parameters_.end() || found->second.type != type) {
        return nullptr;
    }
    return &found->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Float)) {
        parameter->value = value;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Int)) {
        // Every type is stored as a float, so integers are exact only up to 16777216 in size.
        parameter->value = static_cast<float>(value);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Bool)) {
        parameter->value = value ? 1.0f : 0.0f;
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Trigger)) {
        // Stays set until a transition that tests it is taken, or until ResetTrigger or a rebuild
        // clears it.
        parameter->value = 1;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Trigger)) {
        parameter->value = 0;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Float);
    return parameter ? parameter->value : 0;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Int);
    // Rounds to the nearest integer, so a default value of 2.6 reads as 3.
    return parameter ? static_cast<int>(std::lround(parameter->value)) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* parameter = FindParameter(name, AnimatorParameterType::Bool);
    return parameter && parameter->value != 0;
}

void Animator::OnEnable() {
    // On the first enable this binds only if the controller is not yet bound; after a disable it
    // forces a fresh start.
    Bind(resetOnEnable_);
}

void Animator::OnDisable() {
    resetOnEnable_ = true;
}

void Animator::LateUpdate() {
    Bind(false);
    if (!bound_) {
        return;
    }
    Ref<Animator> self(this);
    // An event may replace the owned controller while Step still holds references into it; this
    // copy keeps it alive until the step is over.
    std::shared_ptr<RuntimeAnimatorController> keepAlive = owned_;
    stepping_ = true;
    Step();
    // If an event destroyed the animator, its members must not be touched any more.
    if (self) {
        stepping_ = false;
        // No playback from the old layers is running now, so they can be freed.
        retired_.clear();
    }
}

void Animator::Step() {
    Ref<Animator> self(this);
    for (size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        if (layer.state < 0) {
            continue;
        }
        // Looked up for every layer on each step, as an earlier layer's events may have changed
        // this one's state.
        const AnimatorState& state = bound_->layers()[i].states[static_cast<size_t>(layer.state)];
        layer.playback.Advance(*gameObject(),
                               static_cast<double>(Time::deltaTime()) * speed * state.speed);
        // An event may have played another state, swapped the controller or disabled us.
        if (!self || !isActiveAndEnabled() || bound_ != controller.get() || i >= layers_.size()) {
            // The remaining layers are left for a later frame, since the indices and references
            // held here may no longer fit.
            return;
        }
        // Reads the layer's state again, so a state played by an event is the one whose
        // transitions are tried.
        TakeTransition(i);
        if (!self || bound_ != controller.get() || i >= layers_.size()) {
            return;
        }
    }
}

// Tries transitions in the controller's order and takes at most one per call, so earlier ones have
// priority.
void Animator::TakeTransition(size_t index) {
    Layer& layer = layers_[index];
    const AnimatorLayer& states = bound_->layers()[index];
    const std::string& current = states.states[static_cast<size_t>(layer.state)].name;
    for (const AnimatorTransition& transition : states.transitions) {
        bool fromAny = transition.from.empty();
        // An empty source means any state, except the target itself; without that exception the
        // state would keep restarting.
        if ((!fromAny && transition.from != current) || (fromAny && transition.to == current)) {
            continue;
        }
        double normalized = layer.playback.normalizedTime();
        // An exit time of 0.9 on a 2 s clip holds the transition back until 1.8 s.
        if (transition.exitTime >= 0 && normalized < transition.exitTime) {
            continue;
        }
        // With neither an exit time nor conditions, the transition waits for the clip to finish.
        if (transition.exitTime < 0 && transition.conditions.empty() &&
            !layer.playback.finished()) {
            continue;
        }
        bool holds = true;
        for (const AnimatorCondition& condition : transition.conditions) {
            holds = holds && ConditionHolds(condition);
        }
        if (!holds) {
            continue;
        }
        // Triggers are used up only once all conditions hold, so a failed attempt leaves them set.
        // Layers share the parameters, so a trigger taken by one layer is already cleared for the
        // layers after it.
        for (const AnimatorCondition& condition : transition.conditions) {
            auto parameter = parameters_.find(condition.parameter);
            if (parameter != parameters_.end() &&
                parameter->second.type == AnimatorParameterType::Trigger) {
                parameter->second.value = 0;
            }
        }
        const AnimatorState* target = states.FindState(transition.to);
        if (!target) {
            return;
        }
        Enter(index, static_cast<int>(target - states.states.data()), 0);
        // The new state shows its first frame (and its events at 0) in this frame.
        layers_[index].playback.Advance(*gameObject(), 0);
        // The Advance above may have run an event that destroyed this animator, so no member is
        // used after it; Step checks before going on.
        return;
    }
}

bool Animator::ConditionHolds(const AnimatorCondition& condition) const {
    auto found = parameters_.find(condition.parameter);
    if (found == parameters_.end()) {
        // An unknown parameter fails every mode, including IfNot and NotEqual.
        return false;
    }
    float value = found->second.value;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value != 0;
        case AnimatorConditionMode::IfNot:
            return value == 0;
        case AnimatorConditionMode::Greater:
            return value > condition.threshold;
        case AnimatorConditionMode::Less:
            return value < condition.threshold;
        case AnimatorConditionMode::Equals:
            // An exact comparison, which suits integers; a float parameter has to match the
            // threshold to the last bit.
            return value == condition.threshold;
        case AnimatorConditionMode::NotEqual:
            return value != condition.threshold;
    }
    return false;
}

}  // namespace engine
