#pragma once
// The simulation of one particle effect, apart from any node or renderer: births at
// maxParticles / particleLifespan per second for `duration` seconds (or for ever), motion in
// gravity or radius mode, and size, spin and colour moving from their start to their finish
// values over each particle's life. Every random value is base + variance * r with r uniform
// in [-1, 1] from a seedable generator, so a given seed replays exactly.
//
// Coordinates are the emitter's own: the emitter sits at (0, 0), y points up. Whoever draws
// the vertices applies the transform that places the emitter.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <span>

#include "engine/backends/RenderTypes.h"
#include "engine/base/Affine.h"
#include "engine/base/Types.h"
#include "engine/particles/ParticleDefinition.h"

namespace q2d {

class ParticleEmitter {
  public:
    struct Particle {
        Vec2 position;       // emitter coordinates
        Vec2 center;         // birth point: the emitter plus the source position variance
        float life = 0;      // seconds it lives in total
        float timeLeft = 0;  // seconds still to live

        Color4F startColor, finishColor;
        float startSize = 0, finishSize = 0;
        float startRotation = 0, finishRotation = 0;  // degrees, clockwise

        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0;
        float tangentialAccel = 0;

        // Radius mode: polar position around `center`.
        float polarAngle = 0;       // radians
        float angularVelocity = 0;  // radians per second
        float startRadius = 0, finishRadius = 0;

        // 0 at birth, 1 at death.
        float progress() const { return life > 0 ? 1.0f - timeLeft / life : 1.0f; }
        Color4F color() const;
        float size() const { return startSize + (finishSize - startSize) * progress(); }
        float rotation() const {
            return startRotation + (finishRotation - startRotation) * progress();
        }
    };

    // Steps longer than this are shortened: nothing alive outlasts it anyway.
    static constexpr float kMaxStep = 2 * ParticleDefinition::kMaxLifespan;

    explicit ParticleEmitter(std::shared_ptr<const ParticleDefinition> definition,
                             uint64_t seed = 1);

    // What one update did: particles born, and births the emission rate asked for but
    // `birthAllowance` refused.
    struct StepResult {
        size_t births = 0;
        size_t refused = 0;
    };

    // Advances by dt seconds: ages and moves the living particles, drops the dead ones, then
    // gives birth to as many new ones as the emission rate asks for (never more than fit
    // under maxParticles nor more than `birthAllowance`; births that do not fit are dropped,
    // not saved up). The rate is maxParticles / particleLifespan, but never more than the
    // budget of one effect (ParticleBudget::kBirthsPerSecondPerSystem). A dt that is not a
    // positive number does nothing.
    StepResult update(float dt, size_t birthAllowance = SIZE_MAX);
    // Births per second this emitter aims at.
    double birthRate() const;

    // Starts the generator over (tests and replays).
    void setSeed(uint64_t seed);
    // Emits no more; the living particles play out.
    void stopEmitting() { emitting_ = false; }
    // Back to the state of a new emitter: no particles, emitting from time zero.
    void reset();

    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    bool isEmitting() const { return emitting_; }
    // Still emitting, or particles still alive.
    bool isActive() const { return emitting_ || !particles_.empty(); }
    // Seconds since the start (or the last reset).
    double elapsed() const { return elapsed_; }
    const ParticleDefinition& definition() const { return *definition_; }

    // What buildVertices() drew: particles and the area they cover (emitter units squared).
    struct DrawnPart {
        size_t particles = 0;
        double area = 0;
    };

    // Replaces the contents of `out` with two triangles (six vertices) per particle: a square
    // of the particle's size around its position, turned by its rotation, uv covering the
    // whole picture (v flipped when `flipV`), colour as the particle's, in emitter
    // coordinates. Particles are taken in order while their areas (each counted as at most
    // `areaCapEach`) add up to no more than `areaBudget`; the rest are left out.
    DrawnPart buildVertices(std::vector<Vertex>& out, bool flipV = false,
                            double areaBudget = std::numeric_limits<double>::infinity(),
                            double areaCapEach = std::numeric_limits<double>::infinity()) const;
    // The same particles as upright squares (their rotation left out: for definitions whose
    // particles never turn), one a particle, corners exactly those buildVertices() gives them.
    DrawnPart buildUpright(std::vector<UprightQuad>& out,
                           double areaBudget = std::numeric_limits<double>::infinity(),
                           double areaCapEach = std::numeric_limits<double>::infinity()) const;
    // No particle of this definition ever turns.
    bool neverTurns() const;

    // Where drawn particles land: `world` takes emitter coordinates to the renderer's, and each
    // colour channel is then multiplied by the tint's (x * tint / 255, rounded; 255 keeps it).
    struct Placement {
        Affine world;
        Color4B tint;
    };
    // What buildVertices() and buildUpright() give, every point then put through
    // `place.world` and every colour through `place.tint`, made in one pass: the very same
    // bits. `out` has room for particleCount() * 6 vertices (particleCount() sprites); the
    // first drawn.particles * 6 (drawn.particles) of them are written, the rest left alone.
    DrawnPart placeVertices(std::span<Vertex> out, const Placement& place, bool flipV = false,
                            double areaBudget = std::numeric_limits<double>::infinity(),
                            double areaCapEach = std::numeric_limits<double>::infinity()) const;
    DrawnPart placeUpright(std::span<UprightQuad> out, const Placement& place,
                           double areaBudget = std::numeric_limits<double>::infinity(),
                           double areaCapEach = std::numeric_limits<double>::infinity()) const;

    // std::fmod(radians, 2 * 3.14159265f), bit for bit, without the library call for the angles
    // a step leaves (less than two turns either way).
    static float wrapTurn(float radians) {
        constexpr float kTurn = 2.0f * 3.14159265f;
        if (radians < kTurn && radians > -kTurn)
            return radians;  // fmod leaves it, signed zeros included
        // One turn off: the difference is exact (the two are within a factor of two), and so is
        // fmod's. Exactly two turns either way, and minus one turn (whose fmod is -0), go to
        // fmod.
        if (radians >= kTurn && radians < 2.0f * kTurn)
            return radians - kTurn;
        if (radians < -kTurn && radians > -2.0f * kTurn)
            return radians + kTurn;
        return std::fmod(radians, kTurn);
    }

  private:
    float random();  // uniform in [-1, 1]
    void spawn();

    std::shared_ptr<const ParticleDefinition> definition_;
    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    double elapsed_ = 0;
    double emitCounter_ = 0;  // fractional births carried to the next step
    bool emitting_ = true;
};

}  // namespace q2d
