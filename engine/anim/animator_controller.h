#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"
#include "engine/json/json.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The starting value (0 or 1 for bools and triggers).
    float defaultValue = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If and IfNot test a bool or trigger; the others compare a number with the threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

// An instant change of state when every condition holds (and, with an exit time, once the
// state's normalised time has reached it). A transition with neither waits for the state's end.
struct AnimatorTransition {
    // The state it leaves; empty for any state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // normalised; negative for none
};

struct AnimatorState {
    std::string name;
    // The clip slot it plays: the name of one of the controller's clips (which an override
    // controller may replace); empty for a state without motion.
    std::string motion;
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    // The state entered when the animator starts; the first state when empty.
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorState* entryState() const;
};

// What an animator plays: layers of states, parameters and the clips behind the states' slots.
class RuntimeAnimatorController : public Object {
public:
    virtual const std::vector<AnimatorLayer>& layers() const = 0;
    virtual const std::vector<AnimatorParameter>& parameters() const = 0;
    // The clip playing in the slot named `motion`; null when there is none.
    virtual const AnimationClip* ClipFor(std::string_view motion) const = 0;
    // The names of the clip slots, in order.
    virtual std::vector<std::string> clipSlots() const = 0;
    // The clip of every slot, in slot order (empty slots left out).
    std::vector<const AnimationClip*> animationClips() const;
};

// A controller as data: it owns its clips; each clip's name is its slot name.
class AnimatorController final : public RuntimeAnimatorController {
public:
    const std::vector<AnimatorLayer>& layers() const override { return layers_; }
    const std::vector<AnimatorParameter>& parameters() const override { return parameters_; }
    const AnimationClip* ClipFor(std::string_view motion) const override;
    std::vector<std::string> clipSlots() const override;

    void AddLayer(AnimatorLayer layer) { layers_.push_back(std::move(layer)); }
    void AddParameter(AnimatorParameter parameter) { parameters_.push_back(std::move(parameter)); }
    void AddClip(std::shared_ptr<AnimationClip> clip);

    // {"name": "Dialog",
    //  "parameters": [{"name": "Open", "type": "trigger" | "bool" | "int" | "float",
    //                  "default": 0}],
    //  "clips": [<clip>, ...],
    //  "layers": [{"name": "Base", "default": "Idle",
    //              "states": [{"name": "Idle", "motion": "IdleClip", "speed": 1}],
    //              "transitions": [{"from": "Idle", "to": "Disappear", "exitTime": 1,
    //                               "conditions": [{"parameter": "Open", "mode": "if" |
    //                                 "ifNot" | "greater" | "less" | "equals" | "notEqual",
    //                                 "threshold": 0}]}]}]}
    // A state's motion must name one of the clips, a transition's states and conditions
    // must exist. Null, with an error naming `fileName` logged, on a wrong form.
    static std::shared_ptr<AnimatorController> FromJson(const Json& node,
                                                        const std::string& fileName,
                                                        const AssetResolver* assets = nullptr);

private:
    std::vector<AnimatorLayer> layers_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
};

// Plays another controller's states with some of its clip slots given other clips.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    // The base is kept alive by the override.
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base);

    const std::vector<AnimatorLayer>& layers() const override { return base_->layers(); }
    const std::vector<AnimatorParameter>& parameters() const override {
        return base_->parameters();
    }
    const AnimationClip* ClipFor(std::string_view motion) const override;
    std::vector<std::string> clipSlots() const override { return base_->clipSlots(); }

    // Plays `clip` wherever the base plays the slot `originalName`; null restores the base's.
    // Answers false (and logs a warning) when the base has no such slot.
    bool Override(const std::string& originalName, std::shared_ptr<const AnimationClip> clip);
    const std::shared_ptr<const RuntimeAnimatorController>& base() const { return base_; }

private:
    std::shared_ptr<const RuntimeAnimatorController> base_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> overrides_;
};

}  // namespace engine
