#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/json/json.h"
#include "engine/ui/gradient.h"

namespace engine {

// A value that is a constant, a curve over a particle's life (or the system's duration), or a
// random pick between two constants or two curves; scaled by `multiplier`.
struct MinMaxCurve {
    enum class Mode { Constant, Curve, TwoCurves, TwoConstants };
    Mode mode = Mode::Constant;
    float constantMin = 0;
    float constant = 0;  // the constant, or the upper one of two
    AnimationCurve curveMin;
    AnimationCurve curve;  // the curve, or the upper one of two
    float multiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT: a constant reads as one
    static MinMaxCurve Between(float low, float high);
    static MinMaxCurve Of(AnimationCurve curve, float multiplier = 1);

    // At `t` (0..1) for a pick `random` (0..1).
    float Evaluate(float t, float random = 1) const;
};

struct ParticleBurst {
    float time = 0;
    int minCount = 0;
    int maxCount = 0;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape { Point, Circle, Box, Cone };

// How a particle system emits and moves its particles. Times are in seconds, places in the
// system object's local units (y up), speeds in units a second.
struct ParticleSettings {
    // Main.
    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    MinMaxCurve startSize = 1;
    MinMaxCurve startRotation = 0;  // degrees
    Color startColor = Color::white();
    float gravityModifier = 0;  // times 9.81 units a second downwards
    int maxParticles = 1000;
    bool playOnAwake = true;

    // Emission; the rate curve runs over the system's duration.
    MinMaxCurve rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // Shape: where particles start and which way they fly. A circle (radius) throws them
    // outwards, a box (of size `shapeScale`) and a point upwards, a cone upwards within `angle`
    // degrees of the axis. The start place is scaled by `shapeScale`.
    ParticleShape shape = ParticleShape::Circle;
    float radius = 1;
    float angle = 25;
    Vector3 shapeScale = Vector3::one();

    // Over each particle's life (0 at birth, 1 at death); unset curves change nothing.
    bool sizeOverLifetimeEnabled = false;
    MinMaxCurve sizeOverLifetime = 1;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool forceOverLifetimeEnabled = false;
    MinMaxCurve forceX = 0;
    MinMaxCurve forceY = 0;
    MinMaxCurve forceZ = 0;

    // {"duration": 1, "looping": false, "startDelay": 0, "startLifetime": <value>,
    //  "startSpeed": ..., "startSize": ..., "startRotation": ..., "startColor": [r, g, b, a],
    //  "gravityModifier": 0, "maxParticles": 100, "playOnAwake": true,
    //  "emission": {"rateOverTime": <value>, "bursts": [{"time": 0, "count": 20 | [10, 30],
    //               "cycles": 1, "interval": 0.1}]},
    //  "shape": {"type": "circle" | "box" | "cone" | "point", "radius": 1, "angle": 25,
    //            "scale": [x, y, z]},
    //  "sizeOverLifetime": <value>, "colorOverLifetime": {"colors": [[t, r, g, b]],
    //                                                      "alphas": [[t, a]]},
    //  "forceOverLifetime": {"x": <value>, "y": <value>, "z": <value>}}
    // where a <value> is a number, [min, max], a curve ({"curve": <curve>, "multiplier": m})
    // or two ({"min": <curve>, "max": <curve>, "multiplier": m}). Every member is optional.
    // False, with an error naming `fileName` logged (and `settings` unchanged), on a wrong form.
    static bool FromJson(const Json& node, const std::string& fileName, ParticleSettings& settings);
};

// Settings kept as an asset, for prefabs to name.
class ParticleSettingsAsset final : public Object {
public:
    ParticleSettings settings;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    double age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;
    Color startColor = Color::white();
    // Picks for the two-valued settings over the particle's life.
    float sizeRandom = 1;
    float forceRandom = 1;
};

// Emits, moves and retires particles on game time, in Update. The random source is the
// system's own: SetRandomSeed makes a run repeatable.
//
// Play starts (or restarts after Stop) from the system's time 0: the first Update after it emits
// the bursts at 0 and later ones go on from there. A system that does not loop stops emitting
// at the end of its duration and is playing until its last particle is gone. Stop ends the
// emission at once and lets living particles play out; Clear removes them.
class ParticleSystem final : public Component {
public:
    ParticleSettings settings;
    // Serialised: settings to copy in when the system wakes, and the random seed (0: a seed from
    // the engine's random source).
    Ref<ParticleSettingsAsset> preset;
    int randomSeed = 0;

    void Play();
    // Ends the emission; with `clear`, the particles go at once too.
    void Stop(bool clear = false);
    void Clear();
    // Adds particles now (they obey maxParticles).
    void Emit(int count);
    void SetRandomSeed(unsigned seed);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle of the system's duration.
    double time() const { return time_; }

    // The size and colour of a living particle now.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    // Moves the system on by `delta` seconds (Update does this with the frame's time).
    void Simulate(double delta);

    static void Describe(TypeBuilder& type);

protected:
    void Awake() override;
    void Update() override;

private:
    float Random01();
    void EmitOne();
    void EmitInWindow(double from, double to, bool inclusive);

    std::vector<Particle> particles_;
    std::mt19937 random_{5489u};
    double time_ = 0;
    double delayLeft_ = 0;
    double rateCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool fresh_ = false;
};

}  // namespace engine
