#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/particles/ParticleBudget.h"

namespace q2d {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

using Particle = ParticleEmitter::Particle;
using DrawnPart = ParticleEmitter::DrawnPart;

// Color4F{lerp(start, finish, t) for each channel}.toBytes(), the four channels at once where
// the processor can: the same IEEE operations on each lane, so the same bytes.
Color4B colorBytes(const Particle& p, float t) {
#if defined(__SSE2__)
    static_assert(sizeof(Color4F) == 4 * sizeof(float) && std::is_standard_layout_v<Color4F>);
    float start[4], finish[4];
    std::memcpy(start, &p.startColor, sizeof start);
    std::memcpy(finish, &p.finishColor, sizeof finish);
    const __m128 s = _mm_loadu_ps(start);
    const __m128 v = _mm_add_ps(s, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(finish), s), _mm_set1_ps(t)));
    // Not above 0 (NaN included) -> 0; 1 and above -> 1, which gives 255 below.
    const __m128 within =
        _mm_min_ps(_mm_and_ps(_mm_cmpgt_ps(v, _mm_setzero_ps()), v), _mm_set1_ps(1.0f));
    const __m128 x = _mm_mul_ps(within, _mm_set1_ps(255.0f));
    const __m128i whole = _mm_cvttps_epi32(x);
    // x - whole is exact (see toBytes); a half or more rounds up (the mask is -1).
    const __m128i up =
        _mm_castps_si128(_mm_cmpge_ps(_mm_sub_ps(x, _mm_cvtepi32_ps(whole)), _mm_set1_ps(0.5f)));
    const __m128i rounded = _mm_sub_epi32(whole, up);
    const __m128i words = _mm_packs_epi32(rounded, rounded);
    const uint32_t packed =
        static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    // r in the lowest byte, as it was in the lowest lane.
    return {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
            static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
#else
    return Color4F{
        lerp(p.startColor.r, p.finishColor.r, t), lerp(p.startColor.g, p.finishColor.g, t),
        lerp(p.startColor.b, p.finishColor.b, t), lerp(p.startColor.a, p.finishColor.a, t)}
        .toBytes();
#endif
}

uint8_t scale255(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

// Emitter coordinates, colours as they are.
struct AsIs {
    Vec2 point(Vec2 p) const { return p; }
    Color4B color(Color4B c) const { return c; }
};

// Through a world transform, colours multiplied by a tint unless it is white and opaque (where
// the product is the colour itself).
template <bool kTinted>
struct Placed {
    Affine world;
    Color4B tint;
    Vec2 point(Vec2 p) const { return world.apply(p); }
    Color4B color(Color4B c) const {
        if constexpr (kTinted) {
            return {scale255(c.r, tint.r), scale255(c.g, tint.g), scale255(c.b, tint.b),
                    scale255(c.a, tint.a)};
        } else {
            return c;
        }
    }
};

// The one loop behind buildVertices() and placeVertices(): writes to `out`, which has room for
// six vertices a particle.
template <class Place>
DrawnPart writeVertices(const std::vector<Particle>& particles, Vertex* out, bool flipV,
                        double areaBudget, double areaCapEach, const Place place) {
    Vertex* next = out;
    const float vTop = flipV ? 1.0f : 0.0f;
    const float vBottom = flipV ? 0.0f : 1.0f;
    DrawnPart drawn;
    for (const Particle& p : particles) {
        const float t = p.progress();
        const float size = p.startSize + (p.finishSize - p.startSize) * t;  // p.size()
        const double area = std::min(static_cast<double>(size) * size, areaCapEach);
        if (drawn.area + area > areaBudget)
            continue;
        drawn.area += area;
        ++drawn.particles;
        const float half = size * 0.5f;
        // Clockwise on screen for positive degrees, as nodes turn.
        const float rotation = p.startRotation + (p.finishRotation - p.startRotation) * t;
        const float angle = -rotation * kDegToRad;
        const float c = std::cos(angle), s = std::sin(angle);
        auto corner = [&](float x, float y) {
            return place.point(Vec2{p.position.x + x * c - y * s, p.position.y + x * s + y * c});
        };
        const Color4B color = place.color(colorBytes(p, t));
        const Vertex bl{corner(-half, -half), {0.0f, vBottom}, color};
        const Vertex tr{corner(half, half), {1.0f, vTop}, color};
        next[0] = bl;
        next[1] = Vertex{corner(half, -half), {1.0f, vBottom}, color};
        next[2] = tr;
        next[3] = bl;
        next[4] = tr;
        next[5] = Vertex{corner(-half, half), {0.0f, vTop}, color};
        next += 6;
    }
    return drawn;
}

// The same for buildUpright() and placeUpright(): room for one sprite a particle.
template <class Place>
DrawnPart writeUpright(const std::vector<Particle>& particles, UprightQuad* out, double areaBudget,
                       double areaCapEach, const Place place) {
    UprightQuad* next = out;
    DrawnPart drawn;
    for (const Particle& p : particles) {
        const float t = p.progress();
        const float size = p.startSize + (p.finishSize - p.startSize) * t;  // p.size()
        const double area = std::min(static_cast<double>(size) * size, areaCapEach);
        if (drawn.area + area > areaBudget)
            continue;
        drawn.area += area;
        ++drawn.particles;
        const float half = size * 0.5f;
        *next++ = UprightQuad{place.point({p.position.x - half, p.position.y - half}),
                              place.point({p.position.x + half, p.position.y + half}),
                              place.color(colorBytes(p, t))};
    }
    return drawn;
}

bool isWhite(Color4B c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

}  // namespace

float ParticleEmitter::wrapTurn(float a) {
    constexpr float kTurn = 2.0f * 3.14159265f;
    if (a < kTurn && a > -kTurn)
        return a;  // fmod leaves it, signed zeros included
    // One turn off: the difference is exact (the two are within a factor of two), and so is
    // fmod's. Exactly two turns either way, and minus one turn (whose fmod is -0), go to fmod.
    if (a >= kTurn && a < 2.0f * kTurn)
        return a - kTurn;
    if (a < -kTurn && a > -2.0f * kTurn)
        return a + kTurn;
    return std::fmod(a, kTurn);
}

Color4F ParticleEmitter::Particle::color() const {
    const float t = progress();
    return {lerp(startColor.r, finishColor.r, t), lerp(startColor.g, finishColor.g, t),
            lerp(startColor.b, finishColor.b, t), lerp(startColor.a, finishColor.a, t)};
}

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleDefinition> definition,
                                 uint64_t seed)
    : definition_(definition ? std::move(definition)
                             : std::make_shared<const ParticleDefinition>()) {
    setSeed(seed);
    reset();
}

void ParticleEmitter::setSeed(uint64_t seed) {
    rng_ = seed;
}

void ParticleEmitter::reset() {
    particles_.clear();
    particles_.reserve(static_cast<size_t>(definition_->maxParticles));
    elapsed_ = 0;
    emitCounter_ = 0;
    emitting_ = definition_->duration != 0.0f;
}

float ParticleEmitter::random() {
    // splitmix64: small, fast and the same on every platform.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // 24 random bits onto [-1, 1].
    return static_cast<float>(z >> 40) * (2.0f / 16777215.0f) - 1.0f;
}

void ParticleEmitter::spawn() {
    const ParticleDefinition& d = *definition_;
    Particle p;
    p.center = {d.sourcePositionVariance.x * random(), d.sourcePositionVariance.y * random()};
    p.position = p.center;
    p.life = std::max(ParticleDefinition::kMinLifespan,
                      d.particleLifespan + d.particleLifespanVariance * random());
    p.timeLeft = p.life;

    auto colorOf = [this](const Color4F& base, const Color4F& var) {
        // Evaluated in a fixed order so that a seed replays the same on every compiler.
        const float r = clamp01(base.r + var.r * random());
        const float g = clamp01(base.g + var.g * random());
        const float b = clamp01(base.b + var.b * random());
        const float a = clamp01(base.a + var.a * random());
        return Color4F{r, g, b, a};
    };
    p.startColor = colorOf(d.startColor, d.startColorVariance);
    p.finishColor = colorOf(d.finishColor, d.finishColorVariance);

    p.startSize = std::max(0.0f, d.startParticleSize + d.startParticleSizeVariance * random());
    p.finishSize =
        d.hasFinishSize()
            ? std::max(0.0f, d.finishParticleSize + d.finishParticleSizeVariance * random())
            : p.startSize;
    p.startRotation = d.rotationStart + d.rotationStartVariance * random();
    p.finishRotation = d.rotationEnd + d.rotationEndVariance * random();

    const float direction = (d.angle + d.angleVariance * random()) * kDegToRad;
    if (d.mode == ParticleDefinition::Mode::Gravity) {
        const float speed = d.speed + d.speedVariance * random();
        p.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = d.radialAcceleration + d.radialAccelVariance * random();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelVariance * random();
    } else {
        p.polarAngle = direction;
        p.angularVelocity = (d.rotatePerSecond + d.rotatePerSecondVariance * random()) * kDegToRad;
        p.startRadius = d.maxRadius + d.maxRadiusVariance * random();
        p.finishRadius = d.minRadius + d.minRadiusVariance * random();
        p.position =
            p.center + Vec2{std::cos(p.polarAngle), std::sin(p.polarAngle)} * p.startRadius;
    }
    particles_.push_back(p);
}

double ParticleEmitter::birthRate() const {
    return std::min(static_cast<double>(definition_->emissionRate()),
                    ParticleBudget::kBirthsPerSecondPerSystem);
}

ParticleEmitter::StepResult ParticleEmitter::update(float dtIn, size_t birthAllowance) {
    StepResult result;
    if (!(dtIn > 0.0f))
        return result;  // also refuses NaN
    const float dt = std::min(dtIn, kMaxStep);
    const ParticleDefinition& d = *definition_;
    const bool gravityMode = d.mode == ParticleDefinition::Mode::Gravity;

    // Age and move the living; the dead are swapped out (order does not matter for drawing
    // additive or soft particles, and it keeps removal O(1)).
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0.0f) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravityMode) {
            Vec2 radial;
            const float distance = p.position.length();
            if (distance > 1e-6f)
                radial = p.position / distance;
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel = d.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            p.velocity += accel * dt;
            p.position += p.velocity * dt;
        } else {
            p.polarAngle = wrapTurn(p.polarAngle + p.angularVelocity * dt);
            const float radius = lerp(p.startRadius, p.finishRadius, p.progress());
            p.position = p.center + Vec2{std::cos(p.polarAngle), std::sin(p.polarAngle)} * radius;
        }
        ++i;
    }

    if (emitting_) {
        // The part of this step that lies within the emission time.
        double window = dt;
        if (d.duration >= 0.0f) {
            window = std::clamp(static_cast<double>(d.duration) - elapsed_, 0.0, window);
        }
        emitCounter_ += birthRate() * window;
        const double whole = std::floor(emitCounter_);
        emitCounter_ -= whole;
        const size_t room = static_cast<size_t>(d.maxParticles) - particles_.size();
        const size_t fit = static_cast<size_t>(std::min(whole, static_cast<double>(room)));
        result.births = std::min(fit, birthAllowance);
        result.refused = fit - result.births;
        for (size_t i = 0; i < result.births; ++i)
            spawn();
    }

    elapsed_ += dt;
    if (emitting_ && d.duration >= 0.0f && elapsed_ >= d.duration)
        emitting_ = false;
    return result;
}

ParticleEmitter::DrawnPart ParticleEmitter::buildVertices(std::vector<Vertex>& out, bool flipV,
                                                          double areaBudget,
                                                          double areaCapEach) const {
    out.resize(particles_.size() * 6);
    const DrawnPart drawn =
        writeVertices(particles_, out.data(), flipV, areaBudget, areaCapEach, AsIs{});
    out.resize(drawn.particles * 6);
    return drawn;
}

ParticleEmitter::DrawnPart ParticleEmitter::buildUpright(std::vector<UprightQuad>& out,
                                                         double areaBudget,
                                                         double areaCapEach) const {
    out.resize(particles_.size());
    const DrawnPart drawn = writeUpright(particles_, out.data(), areaBudget, areaCapEach, AsIs{});
    out.resize(drawn.particles);
    return drawn;
}

ParticleEmitter::DrawnPart ParticleEmitter::placeVertices(std::span<Vertex> out,
                                                          const Placement& place, bool flipV,
                                                          double areaBudget,
                                                          double areaCapEach) const {
    if (out.size() < particles_.size() * 6)
        return {};  // no room: nothing written
    if (isWhite(place.tint)) {
        return writeVertices(particles_, out.data(), flipV, areaBudget, areaCapEach,
                             Placed<false>{place.world, place.tint});
    }
    return writeVertices(particles_, out.data(), flipV, areaBudget, areaCapEach,
                         Placed<true>{place.world, place.tint});
}

ParticleEmitter::DrawnPart ParticleEmitter::placeUpright(std::span<UprightQuad> out,
                                                         const Placement& place, double areaBudget,
                                                         double areaCapEach) const {
    if (out.size() < particles_.size())
        return {};
    if (isWhite(place.tint)) {
        return writeUpright(particles_, out.data(), areaBudget, areaCapEach,
                            Placed<false>{place.world, place.tint});
    }
    return writeUpright(particles_, out.data(), areaBudget, areaCapEach,
                        Placed<true>{place.world, place.tint});
}

bool ParticleEmitter::neverTurns() const {
    const ParticleDefinition& d = *definition_;
    return d.rotationStart == 0.0f && d.rotationStartVariance == 0.0f && d.rotationEnd == 0.0f &&
           d.rotationEndVariance == 0.0f;
}

}  // namespace q2d
