#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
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

// Inlined into the loops below, which run for every particle of every frame.
#if defined(__GNUC__)
#define Q2D_PARTICLE_INLINE inline __attribute__((always_inline))
#else
#define Q2D_PARTICLE_INLINE inline
#endif

// Color4F{lerp(start, finish, t) for each channel}.toBytes(), the four channels at once where
// the processor can: the same IEEE operations on each lane, so the same bytes.
Q2D_PARTICLE_INLINE Color4B colorBytes(const Particle& p, float t) {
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
    void four(float[4], float[4]) const {}
    void box(float[4]) const {}
    Color4B color(Color4B c) const { return c; }
};

// Through a world transform (Affine::apply, the same operations in the same order, lane by
// lane where the processor can), colours multiplied by a tint unless it is white and opaque
// (where the product is the colour itself).
template <bool kTinted>
struct Placed {
    Affine world;
    Color4B tint;

    // Four points, x and y apart, placed in place.
    Q2D_PARTICLE_INLINE void four(float x[4], float y[4]) const {
#if defined(__SSE2__)
        const __m128 px = _mm_loadu_ps(x), py = _mm_loadu_ps(y);
        _mm_storeu_ps(x, _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(world.a), px),
                                               _mm_mul_ps(_mm_set1_ps(world.c), py)),
                                    _mm_set1_ps(world.tx)));
        _mm_storeu_ps(y, _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(world.b), px),
                                               _mm_mul_ps(_mm_set1_ps(world.d), py)),
                                    _mm_set1_ps(world.ty)));
#else
        for (int i = 0; i < 4; ++i) {
            const Vec2 q = world.apply({x[i], y[i]});
            x[i] = q.x;
            y[i] = q.y;
        }
#endif
    }
    // Two points as x0, y0, x1, y1, placed in place.
    Q2D_PARTICLE_INLINE void box(float b[4]) const {
#if defined(__SSE2__)
        const __m128 p = _mm_loadu_ps(b);
        const __m128 xs = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 0, 0));
        const __m128 ys = _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 1, 1));
        const __m128 ac = _mm_setr_ps(world.a, world.b, world.a, world.b);
        const __m128 bd = _mm_setr_ps(world.c, world.d, world.c, world.d);
        const __m128 t = _mm_setr_ps(world.tx, world.ty, world.tx, world.ty);
        _mm_storeu_ps(b, _mm_add_ps(_mm_add_ps(_mm_mul_ps(ac, xs), _mm_mul_ps(bd, ys)), t));
#else
        const Vec2 lo = world.apply({b[0], b[1]}), hi = world.apply({b[2], b[3]});
        b[0] = lo.x;
        b[1] = lo.y;
        b[2] = hi.x;
        b[3] = hi.y;
#endif
    }
    Color4B color(Color4B c) const {
        if constexpr (kTinted) {
            return {scale255(c.r, tint.r), scale255(c.g, tint.g), scale255(c.b, tint.b),
                    scale255(c.a, tint.a)};
        } else {
            return c;
        }
    }
};

// The corners of a square of side 2 * half around `at`, turned by the angle whose cosine and
// sine are c and s: bottom-left, bottom-right, top-right, top-left, x and y apart. Each is
// (at.x + x * c - y * s, at.y + x * s + y * c) for its corner (x, y) of the upright square.
Q2D_PARTICLE_INLINE void turnedCorners(Vec2 at, float half, float c, float s, float x[4],
                                       float y[4]) {
#if defined(__SSE2__)
    const __m128 h = _mm_set1_ps(half);
    const __m128 cx = _mm_mul_ps(h, _mm_setr_ps(-1.0f, 1.0f, 1.0f, -1.0f));  // exact
    const __m128 cy = _mm_mul_ps(h, _mm_setr_ps(-1.0f, -1.0f, 1.0f, 1.0f));
    const __m128 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s);
    _mm_storeu_ps(
        x, _mm_sub_ps(_mm_add_ps(_mm_set1_ps(at.x), _mm_mul_ps(cx, vc)), _mm_mul_ps(cy, vs)));
    _mm_storeu_ps(
        y, _mm_add_ps(_mm_add_ps(_mm_set1_ps(at.y), _mm_mul_ps(cx, vs)), _mm_mul_ps(cy, vc)));
#else
    const float cx[4] = {-half, half, half, -half};
    const float cy[4] = {-half, -half, half, half};
    for (int i = 0; i < 4; ++i) {
        x[i] = at.x + cx[i] * c - cy[i] * s;
        y[i] = at.y + cx[i] * s + cy[i] * c;
    }
#endif
}

// The size of a particle at `t` when its area (counted as at most `areaCapEach`) still fits
// within `areaBudget` with what `drawn` holds, which then counts it; nothing when it does not.
std::optional<float> admit(const Particle& p, float t, double areaBudget, double areaCapEach,
                           DrawnPart& drawn) {
    const float size = p.startSize + (p.finishSize - p.startSize) * t;  // p.size()
    const double area = std::min(static_cast<double>(size) * size, areaCapEach);
    if (drawn.area + area > areaBudget)
        return std::nullopt;
    drawn.area += area;
    ++drawn.particles;
    return size;
}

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
        const std::optional<float> size = admit(p, t, areaBudget, areaCapEach, drawn);
        if (!size)
            continue;
        const float half = *size * 0.5f;
        // Clockwise on screen for positive degrees, as nodes turn.
        const float rotation = p.startRotation + (p.finishRotation - p.startRotation) * t;
        const float angle = -rotation * kDegToRad;
        float x[4], y[4];
        turnedCorners(p.position, half, std::cos(angle), std::sin(angle), x, y);
        place.four(x, y);
        const Color4B color = place.color(colorBytes(p, t));
        // Triangles bottom-left, bottom-right, top-right and bottom-left, top-right, top-left.
        next[0] = Vertex{{x[0], y[0]}, {0.0f, vBottom}, color};
        next[1] = Vertex{{x[1], y[1]}, {1.0f, vBottom}, color};
        next[2] = Vertex{{x[2], y[2]}, {1.0f, vTop}, color};
        next[3] = next[0];
        next[4] = next[2];
        next[5] = Vertex{{x[3], y[3]}, {0.0f, vTop}, color};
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
        const std::optional<float> size = admit(p, t, areaBudget, areaCapEach, drawn);
        if (!size)
            continue;
        const float half = *size * 0.5f;
        float b[4] = {p.position.x - half, p.position.y - half, p.position.x + half,
                      p.position.y + half};
        place.box(b);
        *next++ = UprightQuad{{b[0], b[1]}, {b[2], b[3]}, place.color(colorBytes(p, t))};
    }
    return drawn;
}

bool isWhite(Color4B c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

}  // namespace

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
    // Gravity alone: no particle has a radial or tangential acceleration (each is a zero, of
    // either sign), so for a particle at a finite position the acceleration below is gravity
    // plus two zeros, which is gravity itself, bit for bit, unless one of its parts is -0.
    auto minusZero = [](float v) { return v == 0.0f && std::signbit(v); };
    const bool gravityAlone = gravityMode && d.radialAcceleration == 0.0f &&
                              d.radialAccelVariance == 0.0f && d.tangentialAcceleration == 0.0f &&
                              d.tangentialAccelVariance == 0.0f && !minusZero(d.gravity.x) &&
                              !minusZero(d.gravity.y);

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
        if (gravityAlone && std::isfinite(p.position.x) && std::isfinite(p.position.y)) {
            p.velocity += d.gravity * dt;
            p.position += p.velocity * dt;
        } else if (gravityMode) {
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
