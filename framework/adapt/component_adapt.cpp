/*
 * Carries the settings of one orientation between a config struct and an engine component.
 * ApplyConfig writes a config into the component, and where CopyProperty is overridden it reads
 * the same values back, so the two must stay in step. Each Describe registers the base class's
 * fields first and then its own under text names. The callback and animator adapters act instead
 * of storing values: they send messages, set parameters and play states, and log malformed entries
 * without stopping. AnimationAdapt works straight from the orientation event and samples a clip.
 */
#include "framework/adapt/component_adapt.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <charconv>
#include <optional>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"

namespace ScreenAdapt {
namespace {

using engine::TypeBuilder;

// Goes through unsigned char because std::tolower is undefined for the negative values that a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Keeps empty parts and returns at least one part even for empty text, so a caller may read
// parts[0] unchecked. "int|speed|3" gives three parts, and "trigger|" gives "trigger" and an empty
// one.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Succeeds only when from_chars consumes the whole text: "12" as int gives 12, while "12a", "2.5",
// " 12", "+12", an empty text or a number out of range gives nullopt.
template <class V>
std::optional<V> ParseNumber(const std::string& text) {
    V value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Takes true or false in whatever letter case; other text, "1" and "0" included, gives nullopt.
std::optional<bool> ParseBool(const std::string& text) {
    const std::string lower = Lower(text);
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// ---- CameraAdapt ----

void CameraAdapt::ApplyConfig(CameraAdaptConfig& config) {
    if (engine::Canvas* canvas = mComponent()) {
        canvas->SetPlaneDistance(config.orthographicSize);
    }
}

void CameraAdapt::CopyProperty(CameraAdaptConfig& config) {
    // With no canvas the config keeps the value it had.
    if (engine::Canvas* canvas = mComponent()) {
        config.orthographicSize = canvas->planeDistance();
    }
}

void CameraAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<CameraAdapt>(type, "orthographicSize", &CameraAdaptConfig::orthographicSize);
}

// ---- ParticleAdapt ----

// Copies each value into the system and its renderer when `apply`, else out of them.
void ParticleAdapt::Exchange(ParticleConfig& config, bool apply) {
    engine::ParticleSystem* system = mComponent();
    if (system == nullptr) {
        return;
    }
    // One list of pairs serves both directions, so a value added below is applied and captured
    // alike. Capturing writes into the config, which is why it arrives by non-const reference.
    const auto exchange = [apply](auto& setValue, auto& systemValue) {
        if (apply) {
            systemValue = setValue;
        } else {
            setValue = systemValue;
        }
    };
    engine::ParticleSettings& settings = system->settings;
    exchange(config.shapScale, settings.shapeScale);
    // This value belongs to the renderer, a separate component; without one it is skipped in both
    // directions and the rest are still exchanged.
    if (auto* renderer = GetBehaviour<engine::ParticleSystemRenderer>()) {
        exchange(config.minParticleSize, renderer->minParticleSize);
    }
    exchange(config.startLifetime, settings.startLifetime);
    exchange(config.emissionRateOverTime, settings.rateOverTime);
    exchange(config.forceOverLifetimeX, settings.forceX);
    exchange(config.forceOverLifetimeY, settings.forceY);
    exchange(config.forceOverLifetimeZ, settings.forceZ);
}

void ParticleAdapt::ApplyConfig(ParticleConfig& config) {
    Exchange(config, true);
}

void ParticleAdapt::CopyProperty(ParticleConfig& config) {
    Exchange(config, false);
}

void ParticleAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<ParticleAdapt>(type, "shapScale", &ParticleConfig::shapScale);
    ConfigField<ParticleAdapt>(type, "minParticleSize", &ParticleConfig::minParticleSize);
    // The constant forms of the curves.
    using engine::MinMaxCurve;
    // Registers four dotted names for a curve: "startLifetime" becomes startLifetime.mode,
    // startLifetime.constantMin, startLifetime.constant and startLifetime.multiplier.
    const auto curveFields = [&type](const std::string& name, MinMaxCurve ParticleConfig::*curve) {
        ConfigField<ParticleAdapt>(type, name + ".mode", curve, &MinMaxCurve::mode);
        ConfigField<ParticleAdapt>(type, name + ".constantMin", curve, &MinMaxCurve::constantMin);
        ConfigField<ParticleAdapt>(type, name + ".constant", curve, &MinMaxCurve::constant);
        ConfigField<ParticleAdapt>(type, name + ".multiplier", curve, &MinMaxCurve::multiplier);
    };
    curveFields("startLifetime", &ParticleConfig::startLifetime);
    curveFields("forceOverLifetimeX", &ParticleConfig::forceOverLifetimeX);
    curveFields("forceOverLifetimeY", &ParticleConfig::forceOverLifetimeY);
    curveFields("forceOverLifetimeZ", &ParticleConfig::forceOverLifetimeZ);
    curveFields("emissionRateOverTime", &ParticleConfig::emissionRateOverTime);
}

// ---- LexiLocalizeAdapt ----

void LexiLocalizeAdapt::ApplyConfig(LexiLocalizeConfig& config) {
    if (engine::Localize* localize = mComponent()) {
        // Set before OnLocalize so that the refresh finds the new modifier in place.
        localize->primaryTermModifier = config.Modifier;
        localize->OnLocalize(true);
    }
}

void LexiLocalizeAdapt::CopyProperty(LexiLocalizeConfig& config) {
    if (const engine::Localize* localize = mComponent()) {
        config.Modifier = localize->primaryTermModifier;
    }
}

void LexiLocalizeAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<LexiLocalizeAdapt>(type, "Modifier", &LexiLocalizeConfig::Modifier);
}

// ---- CallbackAdapt ----

void NexoEventString::Invoke(const std::string& value) const {
    // Counts to the longer list so that an unpaired entry is logged, not silently dropped. With
    // two targets and one method, index 0 is sent and index 1 is reported, and later entries still
    // get their turn.
    const size_t count = std::max(targets.size(), methods.size());
    for (size_t i = 0; i < count; ++i) {
        if (i >= targets.size() || i >= methods.size() || methods[i].empty()) {
            engine::Log::Error("Scene listener " + std::to_string(i) +
                               " lacks its object or its method");
            continue;
        }
        // An empty reference is passed over without a log. The argument travels as a std::string
        // inside std::any, so that is the type a receiver has to take out.
        if (const engine::Ref<engine::GameObject>& target = targets[i]) {
            target->SendMessage(methods[i], std::any(value));
        }
    }
}

void CallbackAdapt::ApplyConfig(CallbackAdaptConfig& config) {
    config.changeCallback.Invoke(config.param);
}

void CallbackAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<CallbackAdapt>(type, "param", &CallbackAdaptConfig::param);
    ConfigField<CallbackAdapt>(type, "changeCallback.targets", &CallbackAdaptConfig::changeCallback,
                               &NexoEventString::targets);
    ConfigField<CallbackAdapt>(type, "changeCallback.methods", &CallbackAdaptConfig::changeCallback,
                               &NexoEventString::methods);
}

// ---- AnimatorAdapt ----

void AnimatorAdapt::SetParameter(engine::Animator& animator, const std::string& entry) {
    // Checks run from kind to part count to value, and each failure is logged and leaves the
    // animator untouched. "Float|speed|1.5" is lowered to the kind "float" and ends as
    // SetFloat("speed", 1.5); the parameter name keeps its case.
    const std::vector<std::string> parts = Split(entry, '|');
    const std::string kind = Lower(parts[0]);
    if (kind != "int" && kind != "float" && kind != "bool" && kind != "trigger") {
        engine::Log::Error("不支持的类型：" + parts[0] + ", " + name());
        return;
    }
    // Parts beyond the needed number are ignored. "int|speed|" passes this check with its empty
    // third part and fails later, when the value is parsed.
    const size_t needed = kind == "trigger" ? 2 : 3;
    if (parts.size() < needed || parts[1].empty()) {
        engine::Log::Error("Animator parameter '" + entry + "' on " + name() +
                           " lacks its name or value");
        return;
    }
    const std::string& parameter = parts[1];
    bool parsed = true;
    if (kind == "trigger") {
        animator.SetTrigger(parameter);
    } else if (kind == "int") {
        const auto value = ParseNumber<int>(parts[2]);
        parsed = value.has_value();
        if (parsed) {
            animator.SetInteger(parameter, *value);
        }
    } else if (kind == "float") {
        const auto value = ParseNumber<float>(parts[2]);
        parsed = value.has_value();
        if (parsed) {
            animator.SetFloat(parameter, *value);
        }
    } else {
        // Just "bool" can reach this branch, because unknown kinds returned above; a new kind
        // needs its own branch before it.
        const auto value = ParseBool(parts[2]);
        parsed = value.has_value();
        if (parsed) {
            animator.SetBool(parameter, *value);
        }
    }
    if (!parsed) {
        engine::Log::Error("Animator parameter '" + entry + "' on " + name() +
                           " has a value that does not parse");
    }
}

void AnimatorAdapt::ApplyConfig(AnimatorAdaptConfig& config) {
    engine::Animator* animator = mComponent();
    if (animator == nullptr) {
        return;
    }
    // Parameters go in before Play, in list order, and a bad entry does not hold back the ones
    // after it. An empty animName leaves the current state alone.
    for (const std::string& entry : config.animParams) {
        SetParameter(*animator, entry);
    }
    if (!config.animName.empty()) {
        animator->Play(config.animName, 0, config.startTime);
        engine::Log::Info("play Anim:" + config.animName);
    }
}

void AnimatorAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    ConfigField<AnimatorAdapt>(type, "animParams", &AnimatorAdaptConfig::animParams);
    ConfigField<AnimatorAdapt>(type, "animName", &AnimatorAdaptConfig::animName);
    ConfigField<AnimatorAdapt>(type, "startTime", &AnimatorAdaptConfig::startTime);
}

// ---- AnimationAdapt ----

void AnimationAdapt::OnOrientationChanged(bool isPortrait) {
    AdaptBase::OnOrientationChanged(isPortrait);
    const engine::Animator* animator = mComponent();
    if (animator == nullptr || animator->runtimeAnimatorController() == nullptr) {
        return;
    }
    // The first clip with the name wins, and with no match the pose stays as it is. A clip 1.5
    // long is sampled at 0 in portrait and at 1.5 in landscape.
    for (const engine::AnimationClip* clip :
         animator->runtimeAnimatorController()->animationClips()) {
        if (clip->name() == m_animName) {
            clip->SampleAnimation(*gameObject(), isPortrait ? 0 : clip->length());
            return;
        }
    }
}

void AnimationAdapt::Describe(TypeBuilder& type) {
    AdaptBehaviour::Describe(type);
    // Registered as a plain field because the name sits on the component itself; its config struct
    // is empty.
    type.Field("m_animName", &AnimationAdapt::m_animName);
}

}  // namespace ScreenAdapt
