#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    // Seconds in the state / the clip's length; past 1 it goes on counting.
    double normalizedTime = 0;
    // The length of the clip the state plays (0 without one).
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays a controller's states on its object: each layer is in one state, whose clip runs on
// game time (times the animator's and the state's speed), is sampled every frame and sends its
// events by name to the object's components. Transitions on the parameters switch states at
// once. The animator works in LateUpdate, so a Play during the frame's Update, delayed calls
// or routines is shown that same frame.
//
// Disabling the animator stops it; enabling it again starts from the entry states with the
// default parameter values, unless a state was played while it was disabled.
class Animator final : public Component {
public:
    // Serialised: the controller asset and the playback speed.
    Ref<RuntimeAnimatorController> controller;
    float speed = 1;

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller.get(); }
    // The installed controller when the animator keeps it alive itself; null for an asset.
    const std::shared_ptr<RuntimeAnimatorController>& ownedController() const { return owned_; }
    // Installs a controller and keeps it alive (an override made in code).
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> installed);
    // Installs a controller owned elsewhere (an asset).
    void SetRuntimeAnimatorController(RuntimeAnimatorController* installed);

    // Switches the layer to the state from `normalizedTime` (0 the start, 1 the end of its
    // clip). An unknown state or layer is logged and ignored.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    bool HasState(int layer, std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;

    // Parameters; an unknown name (or one of another type) is logged and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Layer {
        int state = -1;
        ClipPlayback playback;
    };
    struct ParameterValue {
        AnimatorParameterType type;
        float value;
    };

    // Takes up the controller when it changed (or when forced): entry states and defaults.
    void Bind(bool force);
    void Step();
    void Enter(size_t layer, int state, float normalizedTime);
    void TakeTransition(size_t layer);
    bool ConditionHolds(const AnimatorCondition& condition) const;
    ParameterValue* FindParameter(std::string_view name, AnimatorParameterType type);
    const ParameterValue* FindParameter(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<RuntimeAnimatorController> owned_;
    const RuntimeAnimatorController* bound_ = nullptr;
    std::vector<Layer> layers_;
    std::map<std::string, ParameterValue, std::less<>> parameters_;
    std::vector<std::vector<Layer>> retired_;
    bool stepping_ = false;
    bool resetOnEnable_ = false;
};

}  // namespace engine
