/*
 * Steps particle systems frame by frame and checks how many particles live, where they are and how
 * they look, then reads settings from JSON. MakeSystem gives a quiet system, and each test turns
 * on only what it studies. The first frame is the start at time 0, so something due after n frames
 * shows in frame n + 1. Frames are 1/60 s, and most expected numbers follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::anim_test {
namespace {

class ParticleSystemTest : public AnimTest {
protected:
    // A system that plays on waking, with no emission yet and particles that stand still.
    ParticleSystem* MakeSystem(const std::string& name = "Sparks", unsigned seed = 7) {
        GameObject* object = GameObject::Create(name);
        auto* system = object->AddComponent<ParticleSystem>();
        system->SetRandomSeed(seed);
        system->settings.rateOverTime = 0;
        system->settings.startSpeed = 0;
        system->settings.startLifetime = 1;
        system->settings.shape = ParticleShape::Point;
        return system;
    }

    // Counts after each of the given frame numbers (from the first frame on).
    std::vector<int> CountsAt(ParticleSystem& system, const std::vector<int>& frames) {
        std::vector<int> counts;
        int done = 0;
        for (int frame : frames) {
            host.Step(frame - done);
            done = frame;
            counts.push_back(system.particleCount());
        }
        return counts;
    }
};

TEST_F(ParticleSystemTest, TheRateOverTimeEmitsAndTheLifetimeRetires) {
    ParticleSystem* system = MakeSystem();
    system->settings.rateOverTime = 10;
    // Frame 1 is the start; one particle every 6 frames after it, each living 60 frames.
    EXPECT_EQ(CountsAt(*system, {1, 6, 7, 31, 61, 67, 121, 400}),
              (std::vector<int>{0, 0, 1, 5, 10, 10, 10, 10}));
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsEmitAtTheirTimesAndCyclesRepeatThem) {
    ParticleSystem* system = MakeSystem();
    system->settings.startLifetime = 0.3f;
    // A burst is written as time, least count, greatest count, cycles and interval.
    system->settings.bursts = {{0, 20, 20, 2, 0.5f}, {0.2f, 3, 5, 1, 0}};
    // 0.2 s is 12 frames, so the second burst shows in frame 13. A life of 0.3 s is 18 frames: the
    // first burst is gone in frame 19 and the second in frame 31, the same frame in which the
    // cycle at 0.5 s brings 20 new ones.
    std::vector<int> counts = CountsAt(*system, {1, 12, 13, 18, 19, 30, 31});
    EXPECT_EQ(counts[0], 20);
    EXPECT_EQ(counts[1], 20);
    EXPECT_GE(counts[2], 23);  // the second burst, of 3 to 5
    EXPECT_LE(counts[2], 25);
    EXPECT_EQ(counts[3], counts[2]);
    EXPECT_EQ(counts[4], counts[2] - 20);  // the first 20 lived 0.3 s
    EXPECT_EQ(counts[5], counts[4]);
    EXPECT_EQ(counts[6], 20);  // the second burst's go, and the cycle at 0.5 s comes
}

TEST_F(ParticleSystemTest, ALoopRepeatsItsBurstsEveryDuration) {
    ParticleSystem* system = MakeSystem();
    system->settings.duration = 0.5f;
    system->settings.startLifetime = 0.1f;
    system->settings.bursts = {{0, 4, 4, 1, 0}};
    // A life of 0.1 s ends in frame 7. The loop starts anew every 30 frames, so the burst returns
    // in frames 31 and 61.
    EXPECT_EQ(CountsAt(*system, {1, 7, 30, 31, 61}), (std::vector<int>{4, 0, 0, 4, 4}));
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsEmittingAndEndsWithItsLastParticle) {
    ParticleSystem* system = MakeSystem();
    system->settings.looping = false;
    system->settings.duration = 0.5f;
    system->settings.rateOverTime = 60;
    host.Step(31);
    // 60 a second for half a second is 30; one either way allows for rounding at the last emitting
    // frame.
    EXPECT_NEAR(system->particleCount(), 30, 1);
    EXPECT_FALSE(system->isEmitting());
    // A system that runs out by itself counts as playing until its last particle is gone, unlike
    // one ended by Stop, which reports false at once.
    EXPECT_TRUE(system->isPlaying());
    host.Step(61);  // the last one, born in frame 31, lives 60 frames
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem* system = MakeSystem();
    system->settings.bursts = {{0, 10, 10, 1, 0}};
    system->settings.rateOverTime = 30;
    host.Step(10);
    int before = system->particleCount();
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    host.Step(20);
    EXPECT_EQ(system->particleCount(), before);  // no new ones; none old enough to go
    // 75 frames have passed in all, and even a particle born in frame 10 lives only to frame 70.
    host.Step(45);
    EXPECT_EQ(system->particleCount(), 0);

    system->Play();  // from the start: the burst again
    host.Step();
    EXPECT_EQ(system->particleCount(), 10);
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    // Clear does not stop emission: at 30 a second, three frames bring a new particle, so
    // Stop(true) has something to remove.
    host.Step(3);
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheMaximumCountCapsEmission) {
    ParticleSystem* system = MakeSystem();
    system->settings.maxParticles = 15;
    // The cycles fall in frames 1, 7 and 13 and would make 30 particles; the second is cut to 5 by
    // the limit of 15.
    system->settings.bursts = {{0, 10, 10, 3, 0.1f}};
    host.Step(20);
    EXPECT_EQ(system->particleCount(), 15);
    // Emitting by hand respects the same limit.
    system->Emit(5);
    EXPECT_EQ(system->particleCount(), 15);
}

TEST_F(ParticleSystemTest, SpeedForcesAndGravityMoveTheParticles) {
    ParticleSystem* system = MakeSystem();
    system->settings.startSpeed = 60;  // straight up from a point
    system->settings.forceOverLifetimeEnabled = true;
    system->settings.forceX = 120;
    system->settings.gravityModifier = 0;
    system->Emit(1);
    host.Step(30);  // half a second
    const Particle& particle = system->particles().front();
    EXPECT_NEAR(particle.position.y, 30, 1e-3f);
    // Stepped: x = a * dt^2 * n (n + 1) / 2 with n = 30.
    EXPECT_NEAR(particle.position.x, 120.0f / 3600 * 465, 1e-2f);

    system->settings.forceOverLifetimeEnabled = false;
    system->settings.gravityModifier = 1;
    // Copied before the step, which changes the particle; the particle itself is fetched again
    // afterwards.
    float vy = particle.velocity.y;
    host.Step();
    EXPECT_NEAR(system->particles().front().velocity.y, vy - 9.81f / 60, 1e-4f);
}

TEST_F(ParticleSystemTest, ShapesPlaceParticlesWithinThemselves) {
    ParticleSystem* system = MakeSystem();
    system->settings.shape = ParticleShape::Circle;
    system->settings.radius = 2;
    system->settings.shapeScale = {1, 0.5f, 1};
    system->Emit(200);
    for (const Particle& particle : system->particles()) {
        Vector3 p = particle.position;
        // A radius of 2 with y scaled by half is an ellipse reaching 2 across and 1 up. Doubling y
        // turns it back into a circle, so the squares add up to at most 4, with a little slack for
        // rounding.
        ASSERT_LE(p.x * p.x + (2 * p.y) * (2 * p.y), 4.0001f);
    }
    // Without this the loop below would also check the particles of the circle.
    system->Clear();
    system->settings.shape = ParticleShape::Box;
    // The scale is the full width and height, so positions reach 5 and 2 to either side.
    system->settings.shapeScale = {10, 4, 0};
    system->Emit(200);
    for (const Particle& particle : system->particles()) {
        ASSERT_LE(std::abs(particle.position.x), 5);
        ASSERT_LE(std::abs(particle.position.y), 2);
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Uses random speed, size, direction and burst count, so that a different seed has much to
    // change. The values are copied out before the system is destroyed, and each run starts with a
    // new one although the host's frame count goes on.
    auto run = [this](unsigned seed) {
        ParticleSystem* system = MakeSystem("Run", seed);
        system->settings.shape = ParticleShape::Cone;
        system->settings.startSpeed = MinMaxCurve::Between(1, 5);
        system->settings.startSize = MinMaxCurve::Between(1, 3);
        system->settings.bursts = {{0, 5, 50, 1, 0}};
        host.Step(5);
        std::vector<float> values;
        for (const Particle& particle : system->particles()) {
            values.insert(values.end(),
                          {particle.position.x, particle.velocity.y, particle.startSize});
        }
        Object::DestroyImmediate(system->gameObject());
        return values;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheParticlesLife) {
    ParticleSystem* system = MakeSystem();
    system->settings.startSize = 4;
    system->settings.startColor = {1, 0.5f, 0, 1};
    system->settings.sizeOverLifetimeEnabled = true;
    system->settings.sizeOverLifetime = MinMaxCurve::Of(AnimationCurve::Linear(0, 1, 1, 0));
    system->settings.colorOverLifetimeEnabled = true;
    system->settings.colorOverLifetime.alphaKeys = {{0, 1}, {1, 0}};
    system->settings.colorOverLifetime.colorKeys = {{0, Color::white()}, {1, Color::black()}};
    system->Emit(1);
    // 15 of 60 frames are a quarter of the life, so each falling curve is at 0.75. Size is 4 *
    // 0.75 = 3, and the gradient multiplies the start colour: green is 0.5 * 0.75 = 0.375.
    host.Step(15);  // a quarter of its life
    const Particle& particle = system->particles().front();
    EXPECT_NEAR(system->SizeOf(particle), 3, 1e-4f);
    Color color = system->ColorOf(particle);
    EXPECT_NEAR(color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(color.g, 0.375f, 1e-4f);
    EXPECT_NEAR(color.a, 0.75f, 1e-4f);
}

// The first argument is the time on the curve, the second the blend between the two bounds.
// Between(2, 6) at 0.25 gives 2 + 0.25 * 4 = 3, and the two curves give (0 + 4) / 2, times the
// multiplier of 2.
TEST(MinMaxCurveTest, EvaluatesEachMode) {
    EXPECT_EQ(MinMaxCurve(3).Evaluate(0.5f, 0.2f), 3);
    EXPECT_EQ(MinMaxCurve::Between(2, 6).Evaluate(0, 0.25f), 3);
    EXPECT_FLOAT_EQ(MinMaxCurve::Of(AnimationCurve::Linear(0, 0, 1, 1), 10).Evaluate(0.3f), 3);
    MinMaxCurve two;
    two.mode = MinMaxCurve::Mode::TwoCurves;
    two.curveMin = AnimationCurve::Constant(0, 1, 0);
    two.curve = AnimationCurve::Constant(0, 1, 4);
    two.multiplier = 2;
    EXPECT_EQ(two.Evaluate(0.5f, 0.5f), 4);
}

TEST(ParticleSettingsJsonTest, ReadsEveryPart) {
    TestHost host;
    auto parsed = json::Parse(R"({
        "duration": 2, "looping": false, "startLifetime": [0.5, 1.5], "startSpeed": 3,
        "startSize": {"curve": [[0, 1], [2, 3]], "multiplier": 2}, "startColor": [1, 0, 0],
        "maxParticles": 50, "playOnAwake": false, "gravityModifier": 0.5,
        "emission": {"rateOverTime": 4, "bursts": [{"time": 0.1, "count": [2, 4],
                                                    "cycles": 3, "interval": 0.2}]},
        "shape": {"type": "box", "scale": [2, 3, 1]},
        "sizeOverLifetime": {"min": [[0, 0]], "max": [[0, 1]]},
        "colorOverLifetime": {"colors": [[0, 1, 1, 1]], "alphas": [[0, 1], [1, 0]]},
        "forceOverLifetime": {"y": -2}})");
    ParticleSettings settings;
    ASSERT_TRUE(ParticleSettings::FromJson(*parsed, "fx.json", settings));
    EXPECT_EQ(settings.duration, 2);
    EXPECT_FALSE(settings.looping);
    // A pair of numbers means a random value between two constants; a single number is a constant.
    EXPECT_EQ(settings.startLifetime.mode, MinMaxCurve::Mode::TwoConstants);
    // Halfway from 1 to 3 is 2, and the multiplier doubles it.
    EXPECT_EQ(settings.startSize.Evaluate(1), 4);
    // A colour of three numbers gets an alpha of 1.
    EXPECT_EQ(settings.startColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(settings.maxParticles, 50);
    ASSERT_EQ(settings.bursts.size(), 1u);
    EXPECT_EQ(settings.bursts[0].maxCount, 4);
    EXPECT_EQ(settings.bursts[0].cycles, 3);
    EXPECT_EQ(settings.shape, ParticleShape::Box);
    EXPECT_EQ(settings.shapeScale, (Vector3{2, 3, 1}));
    // The sections for size and force over lifetime have no switch in the text; giving one turns
    // it on.
    EXPECT_TRUE(settings.sizeOverLifetimeEnabled);
    EXPECT_EQ(settings.sizeOverLifetime.mode, MinMaxCurve::Mode::TwoCurves);
    EXPECT_NEAR(settings.colorOverLifetime.Evaluate(0.5f).a, 0.5f, 1e-6f);
    EXPECT_TRUE(settings.forceOverLifetimeEnabled);
    EXPECT_EQ(settings.forceY.Evaluate(0), -2);
}

// The rows cover a value out of range, unknown keys, wrong types, lists that are too short, a
// burst without a count, a fractional count and an unknown shape.
TEST(ParticleSettingsJsonTest, ABrokenSettingIsLoggedAndChangesNothing) {
    TestHost host;
    const char* bad[] = {
        R"({"duration": 0})",
        R"({"lifetime": 1})",
        R"({"startSpeed": "fast"})",
        R"({"startSize": {"curve": [[0]]}})",
        R"({"startColor": [1, 0]})",
        R"({"emission": {"bursts": [{"time": 0}]}})",
        R"({"emission": {"bursts": [{"count": 1.5}]}})",
        R"({"shape": {"type": "star"}})",
        R"({"colorOverLifetime": {"colors": [[0, 1]]}})",
        R"({"forceOverLifetime": {"w": 1}})",
    };
    for (const char* text : bad) {
        LogCapture log;
        ParticleSettings settings;
        // A marker value: it shows if a failed read has overwritten the caller's settings, for
        // instance with defaults.
        settings.maxParticles = 7;
        EXPECT_FALSE(ParticleSettings::FromJson(*json::Parse(text), "fx.json", settings)) << text;
        EXPECT_EQ(settings.maxParticles, 7);
        EXPECT_TRUE(log.Contains("fx.json")) << text;
    }
}

}  // namespace
}  // namespace engine::anim_test
