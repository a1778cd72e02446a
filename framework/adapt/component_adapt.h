#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/i18n/localize.h"
#include "engine/ui/canvas.h"
#include "framework/adapt/screen_adapt.h"

namespace ScreenAdapt {

// The engine has no cameras: a screen-camera canvas stands in for the camera that draws it, and
// its plane distance is the camera setting kept per orientation.
struct CameraAdaptConfig {
    float orthographicSize = 100;
};

class CameraAdapt : public AdaptBase<CameraAdaptConfig, engine::Canvas> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(CameraAdaptConfig& config) override;
    void CopyProperty(CameraAdaptConfig& config) override;
};

struct ParticleConfig {
    engine::Vector3 shapScale = engine::Vector3::one();
    float minParticleSize = 0;
    engine::MinMaxCurve startLifetime = 5;
    engine::MinMaxCurve forceOverLifetimeX = 0;
    engine::MinMaxCurve forceOverLifetimeY = 0;
    engine::MinMaxCurve forceOverLifetimeZ = 0;
    engine::MinMaxCurve emissionRateOverTime = 10;
};

// Prefabs keep the curves' constant forms (mode, constants, multiplier); curve shapes are set
// in code.
class ParticleAdapt : public AdaptBase<ParticleConfig, engine::ParticleSystem> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(ParticleConfig& config) override;
    void CopyProperty(ParticleConfig& config) override;

private:
    void Exchange(ParticleConfig& config, bool apply);
};

struct LexiLocalizeConfig {
    engine::Localize::Modifier Modifier = engine::Localize::Modifier::Unchanged;
};

// Changes the letter case of a localised text and translates it again at once.
class LexiLocalizeAdapt : public AdaptBase<LexiLocalizeConfig, engine::Localize> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(LexiLocalizeConfig& config) override;
    void CopyProperty(LexiLocalizeConfig& config) override;
};

// Listeners bound in the scene: each is an object and the name of a method taking one text,
// called through SendMessage. `targets` and `methods` pair up by index.
struct NexoEventString {
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<std::string> methods;

    void Invoke(const std::string& value) const;
};

struct CallbackAdaptConfig {
    std::string param;
    NexoEventString changeCallback;
};

// Raises the current set's event with its text; captures nothing.
class CallbackAdapt : public AdaptBase<CallbackAdaptConfig, engine::Component> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(CallbackAdaptConfig& config) override;
};

struct AnimatorAdaptConfig {
    // "type|name|value": int, float, bool or trigger (a trigger needs no value).
    std::vector<std::string> animParams;
    std::string animName;
    float startTime = 0;
};

// Sets the animator's parameters, then plays a state on layer 0; captures nothing.
class AnimatorAdapt : public AdaptBase<AnimatorAdaptConfig, engine::Animator> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(AnimatorAdaptConfig& config) override;

private:
    void SetParameter(engine::Animator& animator, const std::string& entry);
};

struct AnimationAdaptConfig {};

// Shows one clip of the animator's controller at its start in portrait and at its end in
// landscape.
class AnimationAdapt : public AdaptBase<AnimationAdaptConfig, engine::Animator> {
public:
    std::string m_animName;

    void OnOrientationChanged(bool isPortrait) override;

    static void Describe(engine::TypeBuilder& type);
};

}  // namespace ScreenAdapt
