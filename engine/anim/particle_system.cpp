/*
 * Reads particle settings from JSON and runs the simulation they describe. FromJson fills a copy
 * of the settings through ReadSettings, whose helpers throw DataError on a wrong form. At run time
 * Update calls Simulate, which ages and moves the living particles, then cuts the elapsed time
 * into windows within the system's duration and hands each to EmitInWindow. That fires bursts and
 * the steady rate through Emit and EmitOne. Play must come first for timed emission, since
 * Simulate emits nothing unless playing_ and emitting_ are both set.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/data_reader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

namespace {

using anim_data::DataError;

constexpr float kGravity = 9.81f;

// Turns the curve parser's error text into a DataError, so a bad curve ends the whole read like
// any other wrong member.
AnimationCurve CurveFromJson(const Json& node, const std::string& where) {
    std::string error;
    auto curve = AnimationCurve::FromJson(node, &error);
    if (!curve) {
        throw DataError(where + ": " + error);
    }
    return std::move(*curve);
}

// The form of the node picks the mode: 3 is a constant, [2, 6] a pick between two constants, an
// object one or two curves. An array of another length or with a non-number in it falls through to
// the error.
MinMaxCurve ValueFromJson(const Json& node, const std::string& where) {
    if (node.is_number()) {
        return MinMaxCurve(node.get<float>());
    }
    if (node.is_array() && node.size() == 2 && node[0].is_number() && node[1].is_number()) {
        return MinMaxCurve::Between(node[0].get<float>(), node[1].get<float>());
    }
    if (!node.is_object()) {
        throw DataError(where + ": expected a number, [min, max] or curves");
    }
    using namespace anim_data;
    RequireObject(node, {"curve", "min", "max", "multiplier"}, where);
    MinMaxCurve value;
    value.multiplier = OptionalFloat(node, "multiplier", 1, where);
    // "curve" takes precedence: when it is there, "min" and "max" are accepted but not read.
    // Without it both are required.
    if (const Json* curve = json::Member(node, "curve")) {
        value.mode = MinMaxCurve::Mode::Curve;
        value.curve = CurveFromJson(*curve, where + ".curve");
        return value;
    }
    value.mode = MinMaxCurve::Mode::TwoCurves;
    value.curveMin = CurveFromJson(RequireMember(node, "min", where), where + ".min");
    value.curve = CurveFromJson(RequireMember(node, "max", where), where + ".max");
    return value;
}

Color ColorFromJson(const Json& node, const std::string& where) {
    if (!node.is_array() || (node.size() != 3 && node.size() != 4) ||
        !std::all_of(node.begin(), node.end(), [](const Json& c) { return c.is_number(); })) {
        throw DataError(where + ": expected [r, g, b] or [r, g, b, a]");
    }
    return {node[0].get<float>(), node[1].get<float>(), node[2].get<float>(),
            node.size() == 4 ? node[3].get<float>() : 1.0f};
}

// Reads an array of numeric tuples of the given length.
std::vector<std::vector<float>> TuplesFromJson(const Json& node, size_t length,
                                               const std::string& where) {
    if (!node.is_array()) {
        throw DataError(where + ": expected an array");
    }
    std::vector<std::vector<float>> tuples;
    for (const Json& entry : node) {
        if (!entry.is_array() || entry.size() != length ||
            !std::all_of(entry.begin(), entry.end(), [](const Json& c) { return c.is_number(); })) {
            throw DataError(where + ": expected entries of " + std::to_string(length) + " numbers");
        }
        // The length was checked above, so callers may index each tuple up to `length` - 1 without
        // a check of their own.
        std::vector<float>& tuple = tuples.emplace_back();
        for (const Json& number : entry) {
            tuple.push_back(number.get<float>());
        }
    }
    return tuples;
}

ParticleShape ShapeOf(const std::string& name, const std::string& where) {
    if (name == "point") {
        return ParticleShape::Point;
    }
    if (name == "circle") {
        return ParticleShape::Circle;
    }
    if (name == "box") {
        return ParticleShape::Box;
    }
    if (name == "cone") {
        return ParticleShape::Cone;
    }
    throw DataError(where + ": unknown shape \"" + name + "\"");
}

// Members that are missing mostly keep the value already in `s`, so the caller's settings act as
// defaults. A throw can leave `s` half filled, which is why FromJson passes a copy.
void ReadSettings(const Json& node, const std::string& where, ParticleSettings& s) {
    using namespace anim_data;
    RequireObject(
        node,
        {"duration", "looping", "startDelay", "startLifetime", "startSpeed", "startSize",
         "startRotation", "startColor", "gravityModifier", "maxParticles", "playOnAwake",
         "emission", "shape", "sizeOverLifetime", "colorOverLifetime", "forceOverLifetime"},
        where);
    s.duration = OptionalFloat(node, "duration", s.duration, where);
    // Simulate takes the duration off the time until less than one cycle is left, and EmitOne
    // divides by it; with zero that loop could run without end.
    if (s.duration <= 0) {
        throw DataError(where + ".duration: must be above 0");
    }
    s.looping = OptionalBool(node, "looping", s.looping, where);
    s.startDelay = OptionalFloat(node, "startDelay", s.startDelay, where);
    s.gravityModifier = OptionalFloat(node, "gravityModifier", s.gravityModifier, where);
    s.maxParticles = OptionalInt(node, "maxParticles", s.maxParticles, where);
    s.playOnAwake = OptionalBool(node, "playOnAwake", s.playOnAwake, where);
    struct Named {
        const char* key;
        MinMaxCurve* value;
    };
    for (const Named& named :
         {Named{"startLifetime", &s.startLifetime}, Named{"startSpeed", &s.startSpeed},
          Named{"startSize", &s.startSize}, Named{"startRotation", &s.startRotation}}) {
        if (const Json* member = json::Member(node, named.key)) {
            *named.value = ValueFromJson(*member, where + "." + named.key);
        }
    }
    if (const Json* color = json::Member(node, "startColor")) {
        s.startColor = ColorFromJson(*color, where + ".startColor");
    }
    if (const Json* emission = json::Member(node, "emission")) {
        std::string at = where + ".emission";
        RequireObject(*emission, {"rateOverTime", "bursts"}, at);
        if (const Json* rate = json::Member(*emission, "rateOverTime")) {
            s.rateOverTime = ValueFromJson(*rate, at + ".rateOverTime");
        }
        // A missing "bursts" gives an empty array, so an "emission" member replaces the earlier
        // bursts even when it names none.
        const Json& bursts = OptionalArray(*emission, "bursts", at);
        s.bursts.clear();
        for (size_t i = 0; i < bursts.size(); ++i) {
            std::string burstAt = at + ".bursts[" + std::to_string(i) + "]";
            RequireObject(bursts[i], {"time", "count", "cycles", "interval"}, burstAt);
            ParticleBurst burst;
            burst.time = OptionalFloat(bursts[i], "time", 0, burstAt);
            const Json& count = RequireMember(bursts[i], "count", burstAt);
            // Only whole numbers pass: 20 sets both ends to 20 and [10, 30] sets them apart, while
            // 20.5 is an error.
            if (json::KindOf(count) == JsonKind::Int) {
                burst.minCount = burst.maxCount = count.get<int>();
            } else if (count.is_array() && count.size() == 2 &&
                       json::KindOf(count[0]) == JsonKind::Int &&
                       json::KindOf(count[1]) == JsonKind::Int) {
                burst.minCount = count[0].get<int>();
                burst.maxCount = count[1].get<int>();
            } else {
                throw DataError(burstAt + ".count: expected a whole number or [min, max]");
            }
            burst.cycles = OptionalInt(bursts[i], "cycles", 1, burstAt);
            burst.interval = OptionalFloat(bursts[i], "interval", 0.01f, burstAt);
            s.bursts.push_back(burst);
        }
    }
    if (const Json* shape = json::Member(node, "shape")) {
        std::string at = where + ".shape";
        RequireObject(*shape, {"type", "radius", "angle", "scale"}, at);
        // Unlike the radius and angle, a missing type does not keep the earlier shape but becomes
        // a circle.
        s.shape = ShapeOf(OptionalString(*shape, "type", "circle", at), at);
        s.radius = OptionalFloat(*shape, "radius", s.radius, at);
        s.angle = OptionalFloat(*shape, "angle", s.angle, at);
        if (const Json* scale = json::Member(*shape, "scale")) {
            // Wrapping the scale in an array of one entry lets the tuple reader check it: [1, 2,
            // 3] is read as [[1, 2, 3]].
            auto tuple = TuplesFromJson(Json::array({*scale}), 3, at + ".scale");
            s.shapeScale = {tuple[0][0], tuple[0][1], tuple[0][2]};
        }
    }
    if (const Json* size = json::Member(node, "sizeOverLifetime")) {
        // The member being there is what turns the feature on; nothing in the JSON turns it off
        // again. The same holds for colour and force below.
        s.sizeOverLifetimeEnabled = true;
        s.sizeOverLifetime = ValueFromJson(*size, where + ".sizeOverLifetime");
    }
    if (const Json* colors = json::Member(node, "colorOverLifetime")) {
        std::string at = where + ".colorOverLifetime";
        RequireObject(*colors, {"colors", "alphas"}, at);
        s.colorOverLifetimeEnabled = true;
        // The gradient starts empty, so new keys do not mix with those of the settings passed in.
        s.colorOverLifetime = {};
        for (const auto& key : TuplesFromJson(OptionalArray(*colors, "colors", at), 4, at)) {
            // The first number is the key's time and the other three the colour. Alpha is set to 1
            // here, as it has keys of its own below.
            s.colorOverLifetime.colorKeys.push_back({key[0], {key[1], key[2], key[3], 1}});
        }
        for (const auto& key : TuplesFromJson(OptionalArray(*colors, "alphas", at), 2, at)) {
            s.colorOverLifetime.alphaKeys.push_back({key[0], key[1]});
        }
    }
    if (const Json* forces = json::Member(node, "forceOverLifetime")) {
        std::string at = where + ".forceOverLifetime";
        RequireObject(*forces, {"x", "y", "z"}, at);
        s.forceOverLifetimeEnabled = true;
        for (const Named& named :
             {Named{"x", &s.forceX}, Named{"y", &s.forceY}, Named{"z", &s.forceZ}}) {
            // An axis that is not named keeps its earlier force.
            if (const Json* member = json::Member(*forces, named.key)) {
                *named.value = ValueFromJson(*member, at + "." + named.key);
            }
        }
    }
}

}  // namespace

MinMaxCurve MinMaxCurve::Between(float low, float high) {
    MinMaxCurve value;
    value.mode = Mode::TwoConstants;
    value.constantMin = low;
    value.constant = high;
    return value;
}

MinMaxCurve MinMaxCurve::Of(AnimationCurve curve, float multiplier) {
    MinMaxCurve value;
    value.mode = Mode::Curve;
    value.curve = std::move(curve);
    value.multiplier = multiplier;
    return value;
}

// `random` blends from the lower value to the upper: Between(2, 6) with 0.25 gives 2 + 4 * 0.25 =
// 3, and the default of 1 gives the upper one. The multiplier applies to the curve modes only.
// Passing the same `random` at each `t` keeps a particle on one path between two curves.
float MinMaxCurve::Evaluate(float t, float random) const {
    switch (mode) {
        case Mode::Constant:
            return constant;
        case Mode::TwoConstants:
            return constantMin + (constant - constantMin) * random;
        case Mode::Curve:
            return curve.Evaluate(t) * multiplier;
        case Mode::TwoCurves: {
            float low = curveMin.Evaluate(t);
            return (low + (curve.Evaluate(t) - low) * random) * multiplier;
        }
    }
    return constant;
}

bool ParticleSettings::FromJson(const Json& node, const std::string& fileName,
                                ParticleSettings& settings) {
    // All reading goes into a copy, and the caller's settings are replaced only once nothing can
    // throw DataError any more.
    ParticleSettings read = settings;
    try {
        ReadSettings(node, fileName, read);
    } catch (const DataError& error) {
        Log::Error(std::string("Particle settings: ") + error.what());
        return false;
    }
    settings = std::move(read);
    return true;
}

void ParticleSystem::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("preset", &ParticleSystem::preset).Field("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::Awake() {
    // The preset overwrites whatever was set in `settings` before waking, and must do so before
    // playOnAwake is looked at.
    if (preset) {
        settings = preset->settings;
    }
    SetRandomSeed(randomSeed != 0 ? static_cast<unsigned>(randomSeed)
                                  : static_cast<unsigned>(Random::Range(1, 1 << 30)));
    if (settings.playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::SetRandomSeed(unsigned seed) {
    random_.seed(seed);
}

float ParticleSystem::Random01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

void ParticleSystem::Play() {
    // Only a system still emitting ignores the call. One that has ended its emission but has
    // particles left starts over, and those particles stay.
    if (playing_ && emitting_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.0f, settings.startDelay);
    // Marks the next Simulate as the first, which spends no time but emits what is due at 0.
    fresh_ = true;
}

// Without `clear` the particles go on moving, because Simulate handles them before it looks at
// playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Does not look at playing_, so it works on a stopped system too. A zero or negative count adds
// nothing, and particles beyond maxParticles are dropped, not kept for later.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < settings.maxParticles; ++i) {
        EmitOne();
    }
}

// Makes one particle from the shape and the start values at the system's present time. The order
// of the Random01 calls is part of the result: adding or moving one changes what a given seed
// produces. A draw is made even for constant values, so switching a value's mode does not shift
// the later picks.
void ParticleSystem::EmitOne() {
    const ParticleSettings& s = settings;
    float systemT = static_cast<float>(time_ / s.duration);
    Vector3 place;
    Vector3 direction{0, 1, 0};
    switch (s.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Circle: {
            float turn = Random01() * 360 * kDeg2Rad;
            // The square root spreads the places evenly over the disc. A draw of 0.25 gives half
            // the radius, and the inner half of the radius holds a quarter of the area.
            float distance = s.radius * std::sqrt(Random01());
            direction = {std::cos(turn), std::sin(turn), 0};
            place = direction * distance;
            break;
        }
        case ParticleShape::Box:
            // A unit cube around the origin, which shapeScale stretches to its size below.
            place = {Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f};
            break;
        case ParticleShape::Cone: {
            // The turn lies between -angle and angle, with 0 pointing straight up. The start is on
            // a flat line from -radius to radius.
            float turn = (Random01() * 2 - 1) * s.angle * kDeg2Rad;
            place = {(Random01() * 2 - 1) * s.radius, 0, 0};
            direction = {-std::sin(turn), std::cos(turn), 0};
            break;
        }
    }
    Particle particle;
    particle.lifetime = s.startLifetime.Evaluate(systemT, Random01());
    // Such a particle is never stored, so SizeOf, ColorOf and Simulate can divide by the lifetime.
    if (particle.lifetime <= 0) {
        return;
    }
    particle.position = Vector3::Scale(place, s.shapeScale);
    particle.velocity = direction * s.startSpeed.Evaluate(systemT, Random01());
    particle.startSize = s.startSize.Evaluate(systemT, Random01());
    particle.rotation = s.startRotation.Evaluate(systemT, Random01());
    particle.startColor = s.startColor;
    // Kept with the particle, so its size and force follow the same pick for its whole life
    // instead of flickering.
    particle.sizeRandom = Random01();
    particle.forceRandom = Random01();
    particles_.push_back(particle);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    float size = particle.startSize;
    if (settings.sizeOverLifetimeEnabled) {
        float t = static_cast<float>(particle.age / particle.lifetime);
        size *= settings.sizeOverLifetime.Evaluate(t, particle.sizeRandom);
    }
    // A curve may dip below zero; the size then counts as nothing.
    return std::max(0.0f, size);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    if (!settings.colorOverLifetimeEnabled) {
        return particle.startColor;
    }
    float t = static_cast<float>(particle.age / particle.lifetime);
    return particle.startColor * settings.colorOverLifetime.Evaluate(t);
}

// Particles move before new ones are emitted, so a new one stays at its start place with age 0
// until the next call. A negative delta counts as 0.
void ParticleSystem::Simulate(double delta) {
    delta = std::max(0.0, delta);
    const ParticleSettings& s = settings;
    // Living particles age and move first; those past their lifetime go.
    Vector3 gravity{0, -kGravity * s.gravityModifier, 0};
    std::erase_if(particles_, [&](Particle& particle) {
        particle.age += delta;
        if (particle.age >= particle.lifetime) {
            return true;
        }
        Vector3 acceleration = gravity;
        if (s.forceOverLifetimeEnabled) {
            float t = static_cast<float>(particle.age / particle.lifetime);
            acceleration += Vector3(s.forceX.Evaluate(t, particle.forceRandom),
                                    s.forceY.Evaluate(t, particle.forceRandom),
                                    s.forceZ.Evaluate(t, particle.forceRandom));
        }
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, with gravityModifier 1 and a delta of 0.1, velocity becomes -0.981 and the
        // particle drops 0.0981.
        particle.velocity += acceleration * static_cast<float>(delta);
        particle.position += particle.velocity * static_cast<float>(delta);
        return false;
    });
    // A finished system plays until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
    if (!playing_ || !emitting_) {
        return;
    }
    bool inclusive = fresh_;
    fresh_ = false;
    // The first call after Play covers only the moment 0 itself, and `inclusive` lets a burst at
    // exactly 0 fire.
    double step = inclusive ? 0 : delta;
    if (delayLeft_ > 0) {
        delayLeft_ -= step;
        if (delayLeft_ > 0) {
            return;
        }
        // The time left over after the delay is spent on emission: with 0.05 to wait and a step of
        // 0.2, the system starts 0.15 in. The start counts as inclusive so bursts at 0 are not
        // missed.
        step = -delayLeft_;
        delayLeft_ = 0;
        inclusive = true;
    }
    double from = time_;
    double to = time_ + step;
    double duration = s.duration;
    // Each pass finishes one cycle, so a long frame loses no emission. With a duration of 1, a
    // step from 0.75 to 1.25 emits for 0.75 to 1, then for 0 to 0.25 with 0 included. A step
    // ending exactly on the duration leaves the window 0 to 0, which still fires bursts at 0.
    while (to >= duration) {
        EmitInWindow(from, duration, inclusive);
        if (!s.looping) {
            // Emission ends here, but playing_ stays set until a later call finds no particles
            // left.
            time_ = duration;
            emitting_ = false;
            return;
        }
        to -= duration;
        from = 0;
        inclusive = true;
        if (to == 0) {
            break;
        }
    }
    EmitInWindow(from, to, inclusive);
    time_ = to;
}

void ParticleSystem::EmitInWindow(double from, double to, bool inclusive) {
    // The start is normally left out and the end taken in, so a burst on the border of two windows
    // fires once: one at 0.5 belongs to 0.4 to 0.5, not to 0.5 to 0.6.
    auto within = [&](double at) { return (at > from || (inclusive && at == from)) && at <= to; };
    for (const ParticleBurst& burst : settings.bursts) {
        for (int cycle = 0; cycle < burst.cycles; ++cycle) {
            double at = burst.time + static_cast<double>(cycle) * burst.interval;
            if (within(at)) {
                // Each count has the same chance: 10 to 12 gives a spread of 2, and the draw times
                // 3 is cut to 0, 1 or 2. The min guards against a draw that rounds up to 1. A
                // maximum below the minimum gives the minimum.
                int spread = std::max(0, burst.maxCount - burst.minCount);
                int extra = std::min(spread, static_cast<int>(Random01() * (spread + 1)));
                Emit(burst.minCount + extra);
            }
        }
    }
    float t = static_cast<float>(from / settings.duration);
    // The fraction of a particle is carried to the next window, so short frames still reach the
    // rate: 10 a second over 0.25 seconds is 2.5, giving 2 now and 3 next time. A negative rate
    // counts as 0.
    rateCarry_ += std::max(0.0f, settings.rateOverTime.Evaluate(t, Random01())) * (to - from);
    int count = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= count;
    Emit(count);
}

}  // namespace engine
