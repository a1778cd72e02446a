/*
 * Builds an animator controller from JSON and answers lookups of its states and clips. FromJson
 * reads parameters first, then clips, then layers, because LayerFromJson checks motions and
 * conditions against the controller filled so far. The checks throw DataError; FromJson catches
 * it, logs the message and returns null, so callers do not get a half-built controller. An
 * override controller keeps a base controller and forwards to it, putting its own clips in front
 * of the base's when a slot is looked up. Since animationClips works through the virtual clipSlots
 * and ClipFor, it gives the replaced clips for an override controller too.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/anim/data_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using anim_data::DataError;

AnimatorParameterType ParameterTypeOf(const std::string& name, const std::string& where) {
    if (name == "float") {
        return AnimatorParameterType::Float;
    }
    if (name == "int") {
        return AnimatorParameterType::Int;
    }
    if (name == "bool") {
        return AnimatorParameterType::Bool;
    }
    if (name == "trigger") {
        return AnimatorParameterType::Trigger;
    }
    throw DataError(where + ": unknown parameter type \"" + name + "\"");
}

AnimatorConditionMode ConditionModeOf(const std::string& name, const std::string& where) {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [modeName, mode] : kModes) {
        if (name == modeName) {
            return mode;
        }
    }
    throw DataError(where + ": unknown condition mode \"" + name + "\"");
}

// Reads one layer and throws DataError at the first thing that is wrong. The controller must
// already hold its parameters and clips, since the names used here are looked up in it.
AnimatorLayer LayerFromJson(const Json& node, const AnimatorController& controller,
                            const std::string& where) {
    using namespace anim_data;
    RequireObject(node, {"name", "default", "states", "transitions"}, where);
    AnimatorLayer layer;
    layer.name = OptionalString(node, "name", "", where);
    layer.defaultState = OptionalString(node, "default", "", where);
    const Json& states = RequireArray(node, "states", where);
    for (size_t i = 0; i < states.size(); ++i) {
        // The path grows with each level so that an error names the exact element, for example
        // "hero.json.layers[0].states[2]" for the third state of the first layer.
        std::string at = where + ".states[" + std::to_string(i) + "]";
        RequireObject(states[i], {"name", "motion", "speed"}, at);
        AnimatorState state;
        state.name = RequireString(states[i], "name", at);
        state.motion = OptionalString(states[i], "motion", "", at);
        state.speed = OptionalFloat(states[i], "speed", 1, at);
        // An empty motion skips the lookup, as a state may play nothing. Any other motion must
        // name a clip already added to the controller.
        if (!state.motion.empty() && !controller.ClipFor(state.motion)) {
            throw DataError(at + ": no clip \"" + state.motion + "\"");
        }
        // Checked before the push, so a state is compared only with earlier ones. FindState
        // answers with the first match, so a second state of the same name could not be reached by
        // name.
        if (layer.FindState(state.name)) {
            throw DataError(at + ": state \"" + state.name + "\" given twice");
        }
        layer.states.push_back(std::move(state));
    }
    // Checked only after all states are read, so the default may name a state from any place in
    // the list. An empty default is left empty and entryState then picks the first state.
    if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState)) {
        throw DataError(where + ".default: no state \"" + layer.defaultState + "\"");
    }
    // Transitions come after the states for the same reason: both ends are looked up in the
    // finished list, whatever the order of the members in the JSON.
    const Json& transitions = OptionalArray(node, "transitions", where);
    for (size_t i = 0; i < transitions.size(); ++i) {
        std::string at = where + ".transitions[" + std::to_string(i) + "]";
        RequireObject(transitions[i], {"from", "to", "exitTime", "conditions"}, at);
        AnimatorTransition transition;
        transition.from = OptionalString(transitions[i], "from", "", at);
        transition.to = RequireString(transitions[i], "to", at);
        // The fallback of -1 is negative and so stands for no exit time, whereas an exitTime of 0
        // in the data is a real exit time.
        transition.exitTime = OptionalFloat(transitions[i], "exitTime", -1, at);
        for (const std::string* state : {&transition.from, &transition.to}) {
            if (!state->empty() && !layer.FindState(*state)) {
                throw DataError(at + ": no state \"" + *state + "\"");
            }
        }
        const Json& conditions = OptionalArray(transitions[i], "conditions", at);
        for (size_t c = 0; c < conditions.size(); ++c) {
            std::string conditionAt = at + ".conditions[" + std::to_string(c) + "]";
            RequireObject(conditions[c], {"parameter", "mode", "threshold"}, conditionAt);
            AnimatorCondition condition;
            condition.parameter = RequireString(conditions[c], "parameter", conditionAt);
            // A condition without a mode counts as "if", so {"parameter": "Open"} alone tests that
            // parameter.
            condition.mode = ConditionModeOf(
                OptionalString(conditions[c], "mode", "if", conditionAt), conditionAt);
            condition.threshold = OptionalFloat(conditions[c], "threshold", 0, conditionAt);
            const auto& parameters = controller.parameters();
            // The parameter is matched by its exact name. The lambda reads the condition by
            // reference, so the condition may be moved into the transition only after this search.
            if (std::none_of(parameters.begin(), parameters.end(), [&](const auto& parameter) {
                    return parameter.name == condition.parameter;
                })) {
                throw DataError(conditionAt + ": no parameter \"" + condition.parameter + "\"");
            }
            transition.conditions.push_back(std::move(condition));
        }
        layer.transitions.push_back(std::move(transition));
    }
    return layer;
}

}  // namespace

// Returns a pointer into the states vector, or null when no name matches. Adding or removing
// states can invalidate the pointer.
const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const {
    for (const AnimatorState& state : states) {
        if (state.name == stateName) {
            return &state;
        }
    }
    return nullptr;
}

// Falls back to the first state only when defaultState is empty. A defaultState that names no
// state gives null, which FromJson rules out but a layer filled in by hand can cause. A layer
// without states and without a default gives null too.
const AnimatorState* AnimatorLayer::entryState() const {
    if (!defaultState.empty()) {
        return FindState(defaultState);
    }
    return states.empty() ? nullptr : &states.front();
}

std::vector<const AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<const AnimationClip*> clips;
    for (const std::string& slot : clipSlots()) {
        if (const AnimationClip* clip = ClipFor(slot)) {
            clips.push_back(clip);
        }
    }
    return clips;
}

// Matches by exact name, and the first clip added wins if two share a name. The pointer is
// borrowed: the controller keeps its share of the clip, so do not hold the pointer beyond the
// controller's life.
const AnimationClip* AnimatorController::ClipFor(std::string_view motion) const {
    for (const auto& clip : clips_) {
        if (clip->name() == motion) {
            return clip.get();
        }
    }
    return nullptr;
}

std::vector<std::string> AnimatorController::clipSlots() const {
    std::vector<std::string> slots;
    for (const auto& clip : clips_) {
        slots.push_back(clip->name());
    }
    return slots;
}

void AnimatorController::AddClip(std::shared_ptr<AnimationClip> clip) {
    // A null clip is dropped here, which keeps clips_ free of nulls. ClipFor and clipSlots rely on
    // that, as they use each entry without a check.
    if (clip) {
        clips_.push_back(std::move(clip));
    }
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& node,
                                                                 const std::string& fileName,
                                                                 const AssetResolver* assets) {
    using namespace anim_data;
    // Only DataError is turned into a logged message and null; other exceptions pass through to
    // the caller. The controller under construction is released when the scope is left.
    try {
        RequireObject(node, {"name", "parameters", "clips", "layers"}, fileName);
        auto controller = std::make_shared<AnimatorController>();
        controller->SetName(OptionalString(node, "name", "", fileName));
        const Json& parameters = OptionalArray(node, "parameters", fileName);
        for (size_t i = 0; i < parameters.size(); ++i) {
            std::string at = fileName + ".parameters[" + std::to_string(i) + "]";
            RequireObject(parameters[i], {"name", "type", "default"}, at);
            AnimatorParameter parameter;
            parameter.name = RequireString(parameters[i], "name", at);
            parameter.type = ParameterTypeOf(RequireString(parameters[i], "type", at), at);
            // A default may be a boolean or a number. Booleans are handled here because
            // OptionalFloat throws on anything but a number: true is stored as 1 and false as 0,
            // whatever the parameter's type, and a missing default becomes 0.
            const Json* fallback = json::Member(parameters[i], "default");
            if (fallback && fallback->is_boolean()) {
                parameter.defaultValue = fallback->get<bool>() ? 1.0f : 0.0f;
            } else {
                parameter.defaultValue = OptionalFloat(parameters[i], "default", 0, at);
            }
            controller->AddParameter(std::move(parameter));
        }
        const Json& clips = OptionalArray(node, "clips", fileName);
        for (size_t i = 0; i < clips.size(); ++i) {
            std::string at = fileName + ".clips[" + std::to_string(i) + "]";
            auto clip = AnimationClip::FromJson(clips[i], at, assets);
            // AddClip would silently skip a null clip, so it is turned into an error here and the
            // whole controller is refused.
            if (!clip) {
                throw DataError(at + ": not a clip");
            }
            controller->AddClip(std::move(clip));
        }
        // The "layers" member must be present, unlike parameters and clips, but it may be an empty
        // array.
        const Json& layers = RequireArray(node, "layers", fileName);
        for (size_t i = 0; i < layers.size(); ++i) {
            // The half-filled controller is passed in for the name checks, and the layer is added
            // only once it has passed them all.
            controller->AddLayer(LayerFromJson(layers[i], *controller,
                                               fileName + ".layers[" + std::to_string(i) + "]"));
        }
        return controller;
    } catch (const DataError& error) {
        Log::Error(std::string("Animator controller: ") + error.what());
        return nullptr;
    }
}

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const RuntimeAnimatorController> base)
    : base_(std::move(base)) {
    // The forwarding methods use base_ without a check, so a null base is replaced by an empty
    // controller. That one has no layers, parameters or slots, so each call to Override on it
    // answers false.
    if (!base_) {
        Log::Error("Animator override: no base controller");
        base_ = std::make_shared<AnimatorController>();
    }
}

const AnimationClip* AnimatorOverrideController::ClipFor(std::string_view motion) const {
    // The map's std::less<> lets it be searched with a string_view without building a string. An
    // entry found here is not null, because Override erases instead of storing null.
    auto found = overrides_.find(motion);
    if (found != overrides_.end()) {
        return found->second.get();
    }
    return base_->ClipFor(motion);
}

bool AnimatorOverrideController::Override(const std::string& originalName,
                                          std::shared_ptr<const AnimationClip> clip) {
    // The slots are asked of the base, not of the overrides, so a slot already replaced can be
    // replaced again. The base may itself be an override controller, in which case its own
    // clipSlots forwards further down.
    std::vector<std::string> slots = base_->clipSlots();
    if (std::find(slots.begin(), slots.end(), originalName) == slots.end()) {
        Log::Warning("Animator override: no clip slot \"" + originalName + "\"");
        return false;
    }
    if (clip) {
        overrides_[originalName] = std::move(clip);
    } else {
        // Erasing lets ClipFor fall through to the base again, while a stored null would hide the
        // base's clip. Erasing a slot that was not overridden changes nothing and still answers
        // true.
        overrides_.erase(originalName);
    }
    return true;
}

}  // namespace engine
