/*
 * Checks the particle simulation and the vertex batches drawn from it. An emitter holds a shared,
 * constant definition; update(dt) lets particles be born, move and die, and the tests then read
 * particles() or have a batch built. Most tests start from plain(), change a few fields and
 * advance time with run(), so the expected numbers follow from rate, age and speed. Randomness
 * comes from a seed, which makes runs repeatable and lets two emitters be compared. The tests near
 * the end ask for equal bits rather than close values, because they compare shortcuts in the
 * arithmetic with the full calculation.
 */
#include "engine/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using q2d::ParticleDefinition;
using q2d::ParticleEmitter;
using q2d::Vec2;

namespace {

// AnglesWrapExactlyAsFmodWraps derives its full turn from this, so it has to round to the same
// float that wrapTurn() works with.
constexpr float kPi = 3.14159265358979323846f;

// A plain definition: white, opaque, still particles from one point, emitting for ever.
ParticleDefinition plain(int maxParticles, float lifespan) {
    // The birth rate follows from the two arguments as maxParticles / lifespan: plain(100, 2)
    // gives 50 births a second. Tests pick a long lifespan when no particle may die while they
    // measure.
    ParticleDefinition d;
    d.maxParticles = maxParticles;
    d.particleLifespan = lifespan;
    d.duration = -1.0f;
    d.startColor = d.finishColor = {1, 1, 1, 1};
    d.startParticleSize = d.finishParticleSize = 8.0f;
    return d;
}

// Copies the definition, so changing d afterwards does not reach an emitter that was already made.
std::shared_ptr<const ParticleDefinition> share(const ParticleDefinition& d) {
    return std::make_shared<const ParticleDefinition>(d);
}

void run(ParticleEmitter& e, float seconds, float dt = 1.0f / 60.0f) {
    // Rounds to the nearest whole number of steps. Cutting off instead could lose a step where the
    // quotient falls just short, as 1 / (1/60) may in floats.
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i)
        e.update(dt);
}

// Seconds lived so far, from the countdown in timeLeft. Particles differ in it because they are
// born at different moments.
float age(const ParticleEmitter::Particle& p) {
    return p.life - p.timeLeft;
}

TEST(ParticleEmitter, EmitsAtMaxParticlesPerLifespanUpToTheMaximum) {
    struct Case {
        int maxParticles;
        float lifespan;
        float dt;
        float seconds;
        size_t expected;
    };
    // The expected count is the rate times the seconds until the first deaths, and maxParticles
    // after that. One step of 0.5 s at 60 a second must yield the same 30 as five steps of 0.1 s.
    const std::vector<Case> cases = {
        {100, 2.0f, 1.0f / 60, 1.0f, 50},  // 50 a second, none dead yet
        {100, 2.0f, 1.0f / 60, 1.5f, 75},
        {100, 2.0f, 1.0f / 60, 4.0f, 100},  // births and deaths balance at the maximum
        {10, 0.5f, 1.0f / 60, 0.25f, 5},
        {10, 0.5f, 1.0f / 60, 3.0f, 10},
        {60, 1.0f, 0.1f, 0.5f, 30},  // coarse steps count the same
        {60, 1.0f, 0.5f, 0.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxParticles << " / " << c.lifespan << " s, dt "
                                        << c.dt << ", " << c.seconds << " s");
        ParticleEmitter e(share(plain(c.maxParticles, c.lifespan)));
        run(e, c.seconds, c.dt);
        // Rounding may put a birth just before or after the end of the run, hence the tolerance of
        // one. The maximum below has no such tolerance.
        EXPECT_NEAR(static_cast<double>(e.particleCount()), static_cast<double>(c.expected), 1.0);
        EXPECT_LE(e.particleCount(), static_cast<size_t>(c.maxParticles));
    }
}

TEST(ParticleEmitter, ParticlesDieAtTheEndOfTheirLife) {
    ParticleDefinition d = plain(100, 1.0f);  // 100 a second
    d.duration = 0.2f;
    ParticleEmitter e(share(d));
    run(e, 0.2f);
    EXPECT_NEAR(static_cast<double>(e.particleCount()), 20.0, 1.0);
    // Emitting ends with the duration, but the emitter stays active for as long as a particle is
    // alive. Whoever removes an emitter once it is no longer emitting would cut off the last
    // particles.
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isActive());
    for (const auto& p : e.particles())
        EXPECT_FLOAT_EQ(p.life, 1.0f);
    run(e, 0.75f);  // the first born are 0.95 s old
    EXPECT_NEAR(static_cast<double>(e.particleCount()), 20.0, 1.0);
    run(e, 0.3f);  // the last born are 1.05 s old
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_FALSE(e.isActive());
}

TEST(ParticleEmitter, LifespanVarianceSpreadsWithinItsRange) {
    ParticleDefinition d = plain(2000, 1.0f);
    d.particleLifespanVariance = 0.5f;
    // At 2000 a second, 0.4 s give about 800 samples. The shortest possible life is 0.5 s, so none
    // has died yet and the sample is not skewed towards long lives.
    ParticleEmitter e(share(d));
    run(e, 0.4f);
    float lo = 10, hi = 0;
    for (const auto& p : e.particles()) {
        lo = std::min(lo, p.life);
        hi = std::max(hi, p.life);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_LT(lo, 0.6f);  // both ends of base +/- variance are reached
    EXPECT_GT(hi, 1.4f);
}

TEST(ParticleEmitter, DurationLimitsEmission) {
    struct Case {
        float duration;
        float dt;
        float seconds;
        bool stillEmitting;
        size_t alive;
    };
    // 200 particles living 10 s: 20 births a second.
    const std::vector<Case> cases = {
        {0.5f, 0.3f, 0.6f, false, 10},  // the second step emits only for its first 0.2 s
        {0.5f, 1.0f / 60, 2.0f, false, 10},
        {0.5f, 5.0f, 5.0f, false, 10},
        {0.0f, 1.0f / 60, 1.0f, false, 0},
        {-1.0f, 0.5f, 50.0f, true, 200},  // for ever: births and deaths balance at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " dt " << c.dt);
        // In the row with a single step of 5 s, births are due for the first 0.5 s alone: 10
        // particles, not 100. A duration of 0 emits nothing, and a negative one has no end.
        ParticleDefinition d = plain(200, 10.0f);
        d.duration = c.duration;
        ParticleEmitter e(share(d));
        run(e, c.seconds, c.dt);
        EXPECT_EQ(e.isEmitting(), c.stillEmitting);
        EXPECT_NEAR(static_cast<double>(e.particleCount()), static_cast<double>(c.alive), 1.0);
    }
}

TEST(ParticleEmitter, OddStepsAreHarmless) {
    // The largest count over the shortest lifespan is the highest birth rate a definition can ask
    // for.
    ParticleDefinition d =
        plain(ParticleDefinition::kMaxParticles, ParticleDefinition::kMinLifespan);
    d.speed = 1.0e6f;
    d.gravity = {1.0e6f, -1.0e6f};
    d.particleLifespanVariance = ParticleDefinition::kMaxLifespan;  // some live very long
    ParticleEmitter e(share(d));
    // Steps that are not a number, negative or zero must change nothing. A single NaN added to the
    // elapsed time would stay there for good, which the exact comparison with 0 below would show.
    e.update(std::numeric_limits<float>::quiet_NaN());
    e.update(-1.0f);
    e.update(0.0f);
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_EQ(e.elapsed(), 0.0);
    // A step of a week: millions of births are due, only what fits is made.
    e.update(7 * 24 * 3600.0f);
    EXPECT_EQ(e.particleCount(), static_cast<size_t>(ParticleDefinition::kMaxParticles));
    e.update(std::numeric_limits<float>::infinity());
    e.update(std::numeric_limits<float>::max());
    EXPECT_LE(e.particleCount(), static_cast<size_t>(ParticleDefinition::kMaxParticles));
    // Further long steps under the huge speed and gravity, so that positions would have the chance
    // to overflow before they are checked.
    for (int i = 0; i < 10; ++i)
        e.update(1000.0f);
    std::vector<q2d::Vertex> v;
    e.buildVertices(v);
    for (const auto& p : e.particles()) {
        ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
    }
    // Without a budget each living particle is drawn, as two triangles of three vertices.
    EXPECT_EQ(v.size(), e.particleCount() * 6);
}

TEST(ParticleEmitter, GravityPullsParticlesDown) {
    // Ten births a second for 2 s give about 20 particles, and with a life of 10 s none dies
    // during the run.
    ParticleDefinition d = plain(100, 10.0f);
    d.gravity = {0.0f, -100.0f};
    ParticleEmitter e(share(d));
    run(e, 2.0f);
    ASSERT_GT(e.particleCount(), 10u);
    for (const auto& p : e.particles()) {
        const float t = age(p);
        // A particle born at the very end of the last step has not moved, so the strict
        // comparisons below would fail for it.
        if (t <= 0.0f)
            continue;
        EXPECT_FLOAT_EQ(p.position.x, 0.0f);
        EXPECT_LT(p.position.y, 0.0f);
        EXPECT_LT(p.velocity.y, 0.0f);
        // y = -g t^2 / 2, up to the step error of the integration.
        EXPECT_NEAR(p.position.y, -50.0f * t * t, 2.0f * t + 0.2f) << "age " << t;
    }
}

TEST(ParticleEmitter, SpeedCarriesParticlesAlongTheAngle) {
    // Angles are in degrees, counted anticlockwise from +x, and may be negative: 90 points along
    // +y and -30 below the axis.
    for (float angle : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, -30.0f}) {
        SCOPED_TRACE(angle);
        ParticleDefinition d = plain(50, 10.0f);
        d.angle = angle;
        d.speed = 100.0f;
        ParticleEmitter e(share(d));
        run(e, 1.0f);
        // Without this check an emitter that made nothing would pass, as the loop would have no
        // particle to look at.
        ASSERT_FALSE(e.particles().empty());
        const float rad = angle * kPi / 180.0f;
        for (const auto& p : e.particles()) {
            const float t = age(p);
            EXPECT_NEAR(p.position.x, std::cos(rad) * 100.0f * t, 0.05f);
            EXPECT_NEAR(p.position.y, std::sin(rad) * 100.0f * t, 0.05f);
        }
    }
}

TEST(ParticleEmitter, RadialAndTangentialAccelerationBendThePath) {
    // Particles leave along +x; compare each case with the same flight without acceleration.
    struct Case {
        float radial;
        float tangential;
        int distanceSign;  // farther (+1), nearer (-1) or as far (0) from the origin
        int ySign;         // turned up (+1), down (-1) or not at all (0)
    };
    // Positive radial acceleration pushes away from the origin, and positive tangential
    // acceleration turns a particle flying along +x upwards. The last two rows judge the turn
    // alone, since bending the path changes the distance as well.
    const std::vector<Case> cases = {
        {0, 0, 0, 0}, {200, 0, +1, 0}, {-50, 0, -1, 0}, {0, 200, 0, +1}, {0, -200, 0, -1},
    };
    // The oldest particle has had the most time to be bent, so the effect is clear of the margins
    // below. It returns a copy, and there must be at least one particle because it starts from
    // front().
    auto oldest = [](const ParticleEmitter& e) {
        const ParticleEmitter::Particle* best = &e.particles().front();
        for (const auto& p : e.particles()) {
            if (age(p) > age(*best))
                best = &p;
        }
        return *best;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radial " << c.radial << " tangential " << c.tangential);
        ParticleDefinition d = plain(20, 10.0f);
        d.speed = 100.0f;
        d.radialAcceleration = c.radial;
        d.tangentialAcceleration = c.tangential;
        ParticleEmitter e(share(d));
        run(e, 1.0f);
        ASSERT_FALSE(e.particles().empty());
        const auto p = oldest(e);
        // The yardstick depends on the particle's own age: at 100 units a second, an age of 0.9 s
        // makes 90 units in a straight line.
        const float straight = 100.0f * age(p);  // distance without acceleration
        const float distance = p.position.length();
        if (c.distanceSign > 0) {
            EXPECT_GT(distance, straight + 1.0f);
        }
        if (c.distanceSign < 0) {
            EXPECT_LT(distance, straight - 1.0f);
        }
        if (c.distanceSign == 0 && c.ySign == 0) {
            EXPECT_NEAR(distance, straight, 0.05f);
        }
        if (c.ySign > 0) {
            EXPECT_GT(p.position.y, 1.0f);
        }
        if (c.ySign < 0) {
            EXPECT_LT(p.position.y, -1.0f);
        }
        if (c.ySign == 0) {
            EXPECT_NEAR(p.position.y, 0.0f, 1e-3f);
        }
    }
}

TEST(ParticleEmitter, RadiusModeCirclesInwardsToTheMinimumRadius) {
    ParticleDefinition d = plain(40, 2.0f);
    d.mode = ParticleDefinition::Mode::Radius;
    d.maxRadius = 100.0f;
    d.minRadius = 10.0f;
    d.rotatePerSecond = 90.0f;
    d.angle = 0.0f;
    ParticleEmitter e(share(d));
    run(e, 1.0f);
    ASSERT_GT(e.particleCount(), 10u);
    for (const auto& p : e.particles()) {
        const float t = age(p);
        // The radius shrinks evenly over the 2 s of life: at age 1 it is 100 - 90 * 0.5 = 55.
        // Radius and angle follow directly from age, so no step error adds up as under gravity.
        const float expectedRadius = 100.0f - 90.0f * (t / 2.0f);
        EXPECT_NEAR(p.position.length(), expectedRadius, 0.05f) << "age " << t;
        const float expectedAngle = 90.0f * t * kPi / 180.0f;
        EXPECT_NEAR(p.position.x, std::cos(expectedAngle) * expectedRadius, 0.05f);
        EXPECT_NEAR(p.position.y, std::sin(expectedAngle) * expectedRadius, 0.05f);
    }
    // Near the end of its life a particle is close to the minimum radius, never inside it.
    run(e, 3.0f);
    float nearest = 1e9f;
    for (const auto& p : e.particles()) {
        EXPECT_GE(p.position.length(), 10.0f - 1e-3f);
        nearest = std::min(nearest, p.position.length());
    }
    // The radius falls by 45 units a second and a particle is born each 0.05 s, so the oldest has
    // at most about 0.05 s left and lies near 10 + 2.25 = 12.25.
    EXPECT_LT(nearest, 12.5f);
}

TEST(ParticleEmitter, ColourSizeAndSpinMoveFromStartToFinish) {
    ParticleDefinition d = plain(100, 1.0f);
    d.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    d.finishColor = {0.0f, 0.0f, 1.0f, 0.0f};
    d.startParticleSize = 10.0f;
    d.finishParticleSize = 30.0f;
    d.rotationStart = 0.0f;
    d.rotationEnd = 360.0f;
    ParticleEmitter e(share(d));
    // Stops short of the lifespan of 1 s, so progress reaches up to 0.9 and no particle has died.
    run(e, 0.9f);
    ASSERT_GT(e.particleCount(), 50u);
    bool sawMiddle = false;
    for (const auto& p : e.particles()) {
        const float t = p.progress();
        const q2d::Color4F c = p.color();
        EXPECT_NEAR(c.r, 1.0f - t, 1e-5f);
        EXPECT_NEAR(c.g, 0.0f, 1e-5f);
        EXPECT_NEAR(c.b, t, 1e-5f);
        EXPECT_NEAR(c.a, 1.0f - t, 1e-5f);
        // Start and finish are blended linearly by progress: halfway through, the size is 20 and
        // the turn 180 degrees.
        EXPECT_NEAR(p.size(), 10.0f + 20.0f * t, 1e-3f);
        EXPECT_NEAR(p.rotation(), 360.0f * t, 1e-2f);
        if (t > 0.4f && t < 0.6f)
            sawMiddle = true;
    }
    // Makes sure the sample holds particles in mid-life. Near the ends alone, a wrong curve
    // between start and finish could go unnoticed.
    EXPECT_TRUE(sawMiddle);
}

TEST(ParticleEmitter, RandomValuesStayInTheirRanges) {
    ParticleDefinition d = plain(3000, 1.0f);
    d.startColor = {0.5f, 0.9f, 0.1f, 1.0f};
    d.startColorVariance = {0.5f, 0.5f, 0.5f, 0.5f};
    d.startParticleSize = 2.0f;
    // 2 +/- 10 reaches from -8 to 12. Results below 0 are clamped, so a good share of the
    // particles starts at exactly 0, which the count of zero sizes relies on.
    d.startParticleSizeVariance = 10.0f;
    d.finishParticleSize = -1.0f;  // same as the start
    ParticleEmitter e(share(d));
    run(e, 0.9f);
    ASSERT_GT(e.particleCount(), 1000u);
    float rLo = 1, rHi = 0, gHi = 0, bLo = 1;
    int zeroSized = 0;
    for (const auto& p : e.particles()) {
        const auto& c = p.startColor;
        for (float ch : {c.r, c.g, c.b, c.a}) {
            EXPECT_GE(ch, 0.0f);
            EXPECT_LE(ch, 1.0f);
        }
        rLo = std::min(rLo, c.r);
        rHi = std::max(rHi, c.r);
        gHi = std::max(gHi, c.g);
        bLo = std::min(bLo, c.b);
        EXPECT_GE(p.startSize, 0.0f);
        EXPECT_LE(p.startSize, 12.0f);
        // The finish size copies the particle's own random start size and not the base value of 2,
        // so each particle keeps its size.
        EXPECT_EQ(p.finishSize, p.startSize);
        if (p.startSize == 0.0f)
            ++zeroSized;
    }
    EXPECT_LT(rLo, 0.02f);  // 0.5 +/- 0.5 covers the whole range
    EXPECT_GT(rHi, 0.98f);
    // Exact equality is right here, because clamping yields the limit itself and many samples lie
    // beyond it.
    EXPECT_EQ(gHi, 1.0f);  // 0.9 + 0.5 clamped
    EXPECT_EQ(bLo, 0.0f);  // 0.1 - 0.5 clamped
    EXPECT_GT(zeroSized, 0);
}

TEST(ParticleEmitter, SeedReplaysExactly) {
    ParticleDefinition d = plain(200, 1.0f);
    d.angleVariance = 180.0f;
    d.speed = 50.0f;
    d.speedVariance = 40.0f;
    d.sourcePositionVariance = {20.0f, 5.0f};
    // Builds a new emitter for each call, so nothing but the definition and the seed can influence
    // the result.
    auto positions = [&](uint64_t seed) {
        ParticleEmitter e(share(d), seed);
        run(e, 0.7f);
        std::vector<float> out;
        for (const auto& p : e.particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        return out;
    };
    EXPECT_EQ(positions(42), positions(42));
    EXPECT_NE(positions(42), positions(43));
    // reset() plus setSeed() is a fresh start.
    ParticleEmitter e(share(d), 42);
    // This first run leaves living particles, elapsed time and a used random sequence behind.
    // reset() and setSeed() together have to undo them all for the replay to match.
    run(e, 0.3f);
    e.reset();
    e.setSeed(42);
    run(e, 0.7f);
    std::vector<float> again;
    for (const auto& p : e.particles()) {
        again.push_back(p.position.x);
        again.push_back(p.position.y);
    }
    EXPECT_EQ(again, positions(42));
}

TEST(ParticleEmitter, StopEmittingLetsTheLivingPlayOut) {
    ParticleEmitter e(share(plain(50, 1.0f)));
    run(e, 0.5f);
    const size_t alive = e.particleCount();
    ASSERT_GT(alive, 0u);
    e.stopEmitting();
    run(e, 0.2f);
    // Deaths may lower the count, but a single new birth in place of a dead particle is not
    // noticed here; what proves the stop is that the emitter has run empty later on.
    EXPECT_LE(e.particleCount(), alive);
    EXPECT_TRUE(e.isActive());
    run(e, 1.0f);
    // The definition emits for ever, so the emitter can become inactive through stopEmitting()
    // alone. After 1.2 s even the youngest particle has outlived its 1 s.
    EXPECT_FALSE(e.isActive());
}

// One particle of size 10 at the origin, born by a single one-second step.
ParticleEmitter oneParticle(float rotation) {
    ParticleDefinition d = plain(1, 1.0f);
    d.startParticleSize = d.finishParticleSize = 10.0f;
    d.rotationStart = d.rotationEnd = rotation;
    // Start and finish are equal for size, turn and colour, so the particle's age within the step
    // has no influence. As bytes the colour is 255, 128, 0, 64: 0.5 * 255 = 127.5 and 0.25 * 255 =
    // 63.75, both rounded up.
    d.startColor = d.finishColor = {1.0f, 0.5f, 0.0f, 0.25f};
    ParticleEmitter e(share(d));
    e.update(1.0f);
    return e;
}

TEST(ParticleEmitter, VerticesAreTwoTrianglesPerParticle) {
    struct Case {
        float rotation;
        bool flipV;
        Vec2 bottomLeft;  // where the picture's bottom-left corner lands
    };
    // Positive rotation is clockwise here, the opposite sense to the emission angle: a turn of 90
    // takes the corner (-5, -5) to (-5, 5). Flipping changes the texture coordinates and leaves
    // the positions alone.
    const std::vector<Case> cases = {
        {0.0f, false, {-5, -5}},  {0.0f, true, {-5, -5}},
        {90.0f, false, {-5, 5}},  // a quarter turn clockwise
        {-90.0f, false, {5, -5}}, {180.0f, false, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " flip " << c.flipV);
        ParticleEmitter e = oneParticle(c.rotation);
        ASSERT_EQ(e.particleCount(), 1u);
        std::vector<q2d::Vertex> v(3);  // whatever was there is replaced
        e.buildVertices(v, c.flipV);
        ASSERT_EQ(v.size(), 6u);
        // Triangles bl-br-tr and bl-tr-tl.
        EXPECT_EQ(v[0].position.x, v[3].position.x);
        EXPECT_EQ(v[2].position.y, v[4].position.y);
        EXPECT_NEAR(v[0].position.x, c.bottomLeft.x, 1e-4f);
        EXPECT_NEAR(v[0].position.y, c.bottomLeft.y, 1e-4f);
        // The opposite corner is the mirror image through the particle's centre.
        EXPECT_NEAR(v[2].position.x, -c.bottomLeft.x, 1e-4f);
        EXPECT_NEAR(v[2].position.y, -c.bottomLeft.y, 1e-4f);
        // Unflipped, v = 0 is the top of the picture. Texture coordinates belong to the picture's
        // corners, so they are the same for each rotation.
        const float top = c.flipV ? 1.0f : 0.0f, bottom = 1.0f - top;
        EXPECT_EQ(v[0].uv, Vec2(0, bottom));
        EXPECT_EQ(v[1].uv, Vec2(1, bottom));
        EXPECT_EQ(v[2].uv, Vec2(1, top));
        EXPECT_EQ(v[5].uv, Vec2(0, top));
        for (const auto& vert : v)
            EXPECT_EQ(vert.color, q2d::Color4B(255, 128, 0, 64));
        // Side lengths are the particle's size whatever the turn.
        EXPECT_NEAR(v[0].position.distance(v[1].position), 10.0f, 1e-4f);
        EXPECT_NEAR(v[1].position.distance(v[2].position), 10.0f, 1e-4f);
    }
    ParticleEmitter empty(share(plain(5, 1.0f)));
    // Starts with stale vertices, since an emitter without particles has to empty the batch and
    // not leave the old one to be drawn again.
    std::vector<q2d::Vertex> v(12);
    empty.buildVertices(v);
    EXPECT_TRUE(v.empty());
}

// Bit for bit: the drawing may skip arithmetic only where the result cannot change.
bool sameBits(float a, float b) {
    // Unlike ==, this tells -0 from +0 and accepts two NaNs with the same bits as equal.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool sameBits(Vec2 a, Vec2 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

uint8_t tinted(uint8_t c, uint8_t t) {
    // The product is computed as int, so 255 * 255 does not overflow, and adding 127 rounds to the
    // nearest value. A tint of 255 leaves a channel as it is: (128 * 255 + 127) / 255 = 128.
    return static_cast<uint8_t>((c * t + 127) / 255);
}
q2d::Color4B tinted(q2d::Color4B c, q2d::Color4B t) {
    return {tinted(c.r, t.r), tinted(c.g, t.g), tinted(c.b, t.b), tinted(c.a, t.a)};
}

// Particles of every colour, size and turn, spread out and moving.
ParticleDefinition lively(bool turning) {
    ParticleDefinition d = plain(80, 1.0f);
    d.particleLifespanVariance = 0.5f;
    d.angleVariance = 180.0f;
    d.speed = 60.0f;
    d.speedVariance = 50.0f;
    d.gravity = {5.0f, -40.0f};
    d.sourcePositionVariance = {30.0f, 10.0f};
    d.startColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // 0.5 +/- 0.6 goes past both ends of the range, so clamped channels occur in the batches too.
    d.startColorVariance = {0.6f, 0.6f, 0.6f, 0.6f};
    d.finishColor = {0.2f, 0.9f, 0.4f, 0.0f};
    d.finishColorVariance = {0.3f, 0.3f, 0.3f, 0.3f};
    d.startParticleSize = 12.0f;
    d.startParticleSizeVariance = 8.0f;
    d.finishParticleSize = 3.0f;
    // Without this the rotations stay 0 for the whole life, which gives the tests one emitter with
    // turned particles and one without.
    if (turning) {
        d.rotationStartVariance = 180.0f;
        d.rotationEnd = 90.0f;
        d.rotationEndVariance = 180.0f;
    }
    return d;
}

TEST(ParticleEmitter, PlacedBatchesAreTheBatchesPutThroughTheTransformAndTint) {
    // The place functions do in one pass what building a batch, transforming each position and
    // tinting each colour do in three. The transforms include a mirrored and a skewed one, so a
    // shortcut that holds for plain scaling alone would show.
    const q2d::Affine transforms[] = {
        q2d::Affine::identity(),
        q2d::Affine::translation(512.25f, -3.5f) * q2d::Affine::scaling(2.5f, 2.5f),
        q2d::Affine::translation(100, 50) * q2d::Affine::rotation(0.7f) *
            q2d::Affine::scaling(1.5f, -0.75f),
        {0.3f, -1.2f, 2.0f, 0.1f, -7.0f, 1e4f},  // skewed
    };
    const q2d::Color4B tints[] = {{255, 255, 255, 255}, {255, 255, 255, 100}, {10, 200, 255, 0}};
    for (bool turning : {false, true}) {
        ParticleEmitter e(share(lively(turning)), 7);
        run(e, 0.8f);
        ASSERT_GT(e.particleCount(), 30u);
        // A finite budget may leave particles out of the batch. Whatever it leaves out, the built
        // and the placed batch have to agree on it.
        for (const double budget : {std::numeric_limits<double>::infinity(), 4000.0}) {
            std::vector<q2d::Vertex> local;
            std::vector<q2d::UprightQuad> localUp;
            const auto drawn = e.buildVertices(local, true, budget, 150.0);
            const auto drawnUp = e.buildUpright(localUp, budget, 150.0);
            ASSERT_EQ(drawn.particles * 6, local.size());
            for (const q2d::Affine& world : transforms) {
                for (const q2d::Color4B& tint : tints) {
                    SCOPED_TRACE(testing::Message()
                                 << "turning " << turning << " budget " << budget << " world "
                                 << world.a << "," << world.b << " tint alpha " << int(tint.a));
                    // Three vertices more than could be needed: the target may be larger than the
                    // batch, and just the part that was filled is compared.
                    std::vector<q2d::Vertex> v(e.particleCount() * 6 + 3);
                    const auto placed = e.placeVertices(v, {world, tint}, true, budget, 150.0);
                    EXPECT_EQ(placed.particles, drawn.particles);
                    EXPECT_EQ(placed.area, drawn.area);
                    for (size_t i = 0; i < local.size(); ++i) {
                        // Equal bits require the same floating-point operations in the same order
                        // as world.apply(). Regrouping the sums in either place can fail this even
                        // where the algebra is the same.
                        ASSERT_TRUE(sameBits(v[i].position, world.apply(local[i].position))) << i;
                        ASSERT_TRUE(sameBits(v[i].uv, local[i].uv)) << i;
                        ASSERT_EQ(v[i].color, tinted(local[i].color, tint)) << i;
                    }
                    std::vector<q2d::UprightQuad> q(e.particleCount());
                    const auto placedUp = e.placeUpright(q, {world, tint}, budget, 150.0);
                    EXPECT_EQ(placedUp.particles, drawnUp.particles);
                    for (size_t i = 0; i < localUp.size(); ++i) {
                        ASSERT_TRUE(sameBits(q[i].min, world.apply(localUp[i].min))) << i;
                        ASSERT_TRUE(sameBits(q[i].max, world.apply(localUp[i].max))) << i;
                        ASSERT_EQ(q[i].color, tinted(localUp[i].color, tint)) << i;
                    }
                }
            }
        }
        // Too little room: nothing is written rather than past the end.
        std::vector<q2d::Vertex> small(6);
        // Six vertices would hold one particle, but more than 30 are alive. A target that is too
        // small gets no partial batch, and the returned count of 0 tells the caller so.
        EXPECT_EQ(e.placeVertices(small, {}).particles, 0u);
    }
}

TEST(ParticleEmitter, BatchesCarryEachParticlesColourRoundedAsColoursAre) {
    // Every particle of a batch against its own colour converted one channel at a time.
    ParticleEmitter e(share(lively(true)), 3);
    run(e, 0.9f);
    ASSERT_GT(e.particleCount(), 30u);
    std::vector<q2d::Vertex> v;
    e.buildVertices(v);
    std::vector<q2d::UprightQuad> q;
    e.buildUpright(q);
    ASSERT_EQ(v.size(), e.particleCount() * 6);
    // No budget is passed, so nothing is left out and entry i of each batch belongs to particle i.
    for (size_t i = 0; i < e.particleCount(); ++i) {
        const q2d::Color4B expected = e.particles()[i].color().toBytes();
        EXPECT_EQ(v[i * 6].color, expected) << i;
        EXPECT_EQ(q[i].color, expected) << i;
    }
    // Colours at the edges of rounding and of the range, held for a whole life.
    const float half = 0.5f / 255.0f;
    const float edges[] = {0.0f,
                           -0.0f,
                           1e-30f,
                           half,
                           std::nextafter(half, 0.0f),
                           std::nextafter(half, 1.0f),
                           1.5f / 255.0f,
                           127.5f / 255.0f,
                           254.5f / 255.0f,
                           std::nextafter(254.5f / 255.0f, 1.0f),
                           std::nextafter(1.0f, 0.0f),
                           1.0f};
    for (const float c : edges) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        ParticleDefinition d = plain(4, 1.0f);
        // Start equals finish, so blending by progress must return the colour unchanged. Green
        // gets 1 - c, which tries the other end of the range in the same pass.
        d.startColor = d.finishColor = {c, 1.0f - c, c, c};
        ParticleEmitter one(share(d));
        one.update(0.5f);
        ASSERT_GT(one.particleCount(), 0u);
        one.buildUpright(q);
        EXPECT_EQ(q[0].color, (q2d::Color4F{c, 1.0f - c, c, c}.toBytes()));
    }
}

TEST(ParticleEmitter, AnglesWrapExactlyAsFmodWraps) {
    constexpr float kTurn = 2.0f * kPi;
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> angles = {0.0f,
                                 -0.0f,
                                 kTurn,
                                 -kTurn,
                                 2.0f * kTurn,
                                 -2.0f * kTurn,
                                 std::nextafter(kTurn, 0.0f),
                                 std::nextafter(kTurn, inf),
                                 std::nextafter(-kTurn, 0.0f),
                                 std::nextafter(-kTurn, -inf),
                                 std::nextafter(2.0f * kTurn, 0.0f),
                                 std::nextafter(-2.0f * kTurn, 0.0f),
                                 3.0f * kTurn + 0.25f,
                                 -1e9f,
                                 1e30f,
                                 std::numeric_limits<float>::denorm_min(),
                                 inf,
                                 -inf};
    for (int i = -3000; i <= 3000; ++i)
        angles.push_back(static_cast<float>(i) * 0.0077f);  // three turns either way
    for (const float a : angles) {
        // fmod keeps the sign of its first argument, so -kTurn gives -0 and not +0. The comparison
        // by bits holds wrapTurn() to that as well, and to the NaN that fmod gives for an infinite
        // angle.
        const float expected = std::fmod(a, kTurn);
        EXPECT_TRUE(sameBits(ParticleEmitter::wrapTurn(a), expected))
            << a << " gives " << ParticleEmitter::wrapTurn(a) << ", fmod " << expected;
    }
    EXPECT_TRUE(std::isnan(ParticleEmitter::wrapTurn(std::nanf(""))));
}

TEST(ParticleEmitter, GravityAloneMovesParticlesAsTheWholeFormulaDoes) {
    // Without radial and tangential acceleration, the step skips them; with a radial one far
    // too small to change gravity it takes them into account. Either way the same bits.
    for (const Vec2 gravity : {Vec2(25.0f, -320.0f), Vec2(-40.0f, 10.0f)}) {
        SCOPED_TRACE(testing::Message() << "gravity " << gravity.x << ", " << gravity.y);
        ParticleDefinition alone = lively(false);
        alone.gravity = gravity;
        ParticleDefinition whole = alone;
        // Makes radialAccel nonzero so that the full formula is used, while 1e-30 is far below the
        // last digit of a gravity of 10 or more and vanishes when added.
        whole.radialAccelVariance = 1e-30f;
        // The same seed gives both emitters the same births, which is what allows comparing them
        // particle by particle.
        ParticleEmitter a(share(alone), 11), b(share(whole), 11);
        run(a, 1.3f);
        run(b, 1.3f);
        ASSERT_EQ(a.particleCount(), b.particleCount());
        ASSERT_GT(a.particleCount(), 30u);
        for (size_t i = 0; i < a.particleCount(); ++i) {
            // Proves that the second emitter really has a radial part; if it were 0, both would
            // take the short way and the comparison would say nothing.
            ASSERT_NE(b.particles()[i].radialAccel, 0.0f);
            EXPECT_TRUE(sameBits(a.particles()[i].position, b.particles()[i].position)) << i;
            EXPECT_TRUE(sameBits(a.particles()[i].velocity, b.particles()[i].velocity)) << i;
        }
    }
}

TEST(ParticleEmitter, NullDefinitionEmitsNothing) {
    // An emitter without a definition is allowed: updating it does nothing, and it reports itself
    // as inactive.
    ParticleEmitter e(nullptr);
    e.update(10.0f);
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_FALSE(e.isActive());
}

}  // namespace
