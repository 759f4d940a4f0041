#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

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
            p.polarAngle = std::fmod(p.polarAngle + p.angularVelocity * dt, 2.0f * 3.14159265f);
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
    Vertex* next = out.data();
    const float vTop = flipV ? 1.0f : 0.0f;
    const float vBottom = flipV ? 0.0f : 1.0f;
    DrawnPart drawn;
    for (const Particle& p : particles_) {
        const float size = p.size();
        const double area = std::min(static_cast<double>(size) * size, areaCapEach);
        if (drawn.area + area > areaBudget)
            continue;
        drawn.area += area;
        ++drawn.particles;
        const float half = size * 0.5f;
        // Clockwise on screen for positive degrees, as nodes turn.
        const float angle = -p.rotation() * kDegToRad;
        const float c = std::cos(angle), s = std::sin(angle);
        auto corner = [&](float x, float y) {
            return Vec2{p.position.x + x * c - y * s, p.position.y + x * s + y * c};
        };
        const Color4B color = p.color().toBytes();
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
    out.resize(static_cast<size_t>(next - out.data()));
    return drawn;
}

ParticleEmitter::DrawnPart ParticleEmitter::buildUpright(std::vector<UprightQuad>& out,
                                                         double areaBudget,
                                                         double areaCapEach) const {
    out.clear();
    out.reserve(particles_.size());
    DrawnPart drawn;
    for (const Particle& p : particles_) {
        const float size = p.size();
        const double area = std::min(static_cast<double>(size) * size, areaCapEach);
        if (drawn.area + area > areaBudget)
            continue;
        drawn.area += area;
        ++drawn.particles;
        const float half = size * 0.5f;
        out.push_back(UprightQuad{{p.position.x - half, p.position.y - half},
                                  {p.position.x + half, p.position.y + half},
                                  p.color().toBytes()});
    }
    return drawn;
}

bool ParticleEmitter::neverTurns() const {
    const ParticleDefinition& d = *definition_;
    return d.rotationStart == 0.0f && d.rotationStartVariance == 0.0f && d.rotationEnd == 0.0f &&
           d.rotationEndVariance == 0.0f;
}

}  // namespace q2d
