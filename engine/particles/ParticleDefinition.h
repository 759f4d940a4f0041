#pragma once
// One particle effect as a definition file describes it: every key of the property-list
// format with its default, already checked. Values that make no sense are replaced (a number
// that is not finite takes the key's default) or clamped to a safe range, and each such repair
// is noted in `warnings`, so that a hostile or careless file yields a harmless effect.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/backends/RenderTypes.h"
#include "engine/base/Types.h"

namespace q2d {

struct ParticleDefinition {
    enum class Mode { Gravity = 0, Radius = 1 };

    // Bounds applied to every file.
    static constexpr int kMaxParticles = 5000;
    static constexpr float kMinLifespan = 0.001f;  // seconds
    static constexpr float kMaxLifespan = 3600.0f;
    static constexpr float kMaxParticleSize = 4096.0f;  // points
    static constexpr size_t kMaxFileBytes = 8u << 20;

    // --- emitter ---------------------------------------------------------------------------
    int maxParticles = 1;   // 1 .. kMaxParticles
    float duration = 0.0f;  // seconds of emission; negative = forever
    Mode mode = Mode::Gravity;
    Vec2 sourcePosition;          // where the file put the emitter (a node ignores it)
    Vec2 sourcePositionVariance;  // +/- spread of the birth point
    float angle = 0.0f;           // degrees, 0 = +x, 90 = up
    float angleVariance = 0.0f;
    float particleLifespan = kMinLifespan;  // seconds, > 0
    float particleLifespanVariance = 0.0f;
    BlendFunc blend = BlendFunc::normal();
    int yCoordFlipped = 1;  // -1: the embedded picture's rows are stored bottom to top

    // --- appearance ------------------------------------------------------------------------
    float startParticleSize = 0.0f;
    float startParticleSizeVariance = 0.0f;
    float finishParticleSize = 0.0f;  // negative (-1 in files) = same as the start size
    float finishParticleSizeVariance = 0.0f;
    float rotationStart = 0.0f;  // degrees
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;
    Color4F startColor{0, 0, 0, 0};
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0};
    Color4F finishColorVariance{0, 0, 0, 0};

    // --- gravity mode ----------------------------------------------------------------------
    float speed = 0.0f;  // points per second
    float speedVariance = 0.0f;
    Vec2 gravity;  // points per second squared
    float radialAcceleration = 0.0f;
    float radialAccelVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelVariance = 0.0f;

    // --- radius mode -----------------------------------------------------------------------
    float maxRadius = 0.0f;
    float maxRadiusVariance = 0.0f;
    float minRadius = 0.0f;
    float minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;  // degrees per second
    float rotatePerSecondVariance = 0.0f;

    // --- texture ---------------------------------------------------------------------------
    // textureFileName as written in the file, and resolved against the folder of the
    // definition (a relative asset path; empty when missing or refused).
    std::string textureFileName;
    std::string texturePath;
    // The decoded (inflated) embedded picture; empty when there is none or it did not decode.
    std::vector<uint8_t> textureImage;

    // What was repaired while reading, one short phrase each.
    std::vector<std::string> warnings;

    bool hasFinishSize() const { return finishParticleSize >= 0.0f; }
    // Births per second.
    float emissionRate() const { return static_cast<float>(maxParticles) / particleLifespan; }

    // Reads a definition from the bytes of a property list. `plistPath` is the definition's
    // relative asset path: texture names are resolved against its folder, and it names the
    // file in messages. Returns nullopt with `error` set when the bytes are not a usable
    // property list; otherwise the checked definition (see `warnings`).
    static std::optional<ParticleDefinition> parse(std::span<const uint8_t> bytes,
                                                   const std::string& plistPath,
                                                   std::string& error);

    // Reads and parses the file at the relative asset path, once: later calls for the same
    // file (under the same resource root) return the cached result. Logs one line naming the
    // file when it cannot be used (then returns null) or when values were repaired.
    static std::shared_ptr<const ParticleDefinition> load(const std::string& plistPath);
    // Forgets every cached definition (tests that rewrite files, purges).
    static void clearCache();
};

}  // namespace q2d
