// The property-list reader and the particle definition read through it, on any bytes: a
// dictionary or one error, and a definition whose values all lie within their bounds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/particles/EmbeddedData.h"
#include "engine/particles/ParticleDefinition.h"
#include "engine/particles/PlistReader.h"
#include "fuzz/FuzzCheck.h"

// Gives the same bytes to both parsers separately, each with its own error string. Refused input
// is a normal outcome as long as an error is set; only a broken check aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto dict = q2d::PlistReader::parse(xml, error);
    FUZZ_CHECK(dict || !error.empty());

    using Def = q2d::ParticleDefinition;
    std::string defError;
    const auto def =
        Def::parse(std::span<const uint8_t>(data, size), "Particles/fuzz.plist", defError);
    FUZZ_CHECK(def || !defError.empty());
    if (!def)
        return 0;
    // Zero is refused too, so an accepted definition has room for at least one particle.
    FUZZ_CHECK(def->maxParticles >= 1 && def->maxParticles <= Def::kMaxParticles);
    FUZZ_CHECK(def->particleLifespan >= Def::kMinLifespan &&
               def->particleLifespan <= Def::kMaxLifespan);
    // Comparisons with NaN are false, so these range checks catch it as well as values out of
    // range.
    FUZZ_CHECK(def->startParticleSize >= 0 && def->startParticleSize <= Def::kMaxParticleSize);
    // Only the upper bound is checked here; a negative finish size passes, and the loop below asks
    // just that it be finite.
    FUZZ_CHECK(def->finishParticleSize <= Def::kMaxParticleSize);
    for (float v : {def->duration,
                    def->angle,
                    def->angleVariance,
                    def->particleLifespanVariance,
                    def->startParticleSizeVariance,
                    def->finishParticleSize,
                    def->finishParticleSizeVariance,
                    def->rotationStart,
                    def->rotationEnd,
                    def->speed,
                    def->speedVariance,
                    def->gravity.x,
                    def->gravity.y,
                    def->radialAcceleration,
                    def->tangentialAcceleration,
                    def->maxRadius,
                    def->minRadius,
                    def->rotatePerSecond,
                    def->sourcePositionVariance.x,
                    def->sourcePositionVariance.y,
                    def->startColor.r,
                    def->finishColor.a}) {
        // Stops on NaN and on either infinity, but sets no range for these values.
        FUZZ_CHECK(std::isfinite(v));
    }
    FUZZ_CHECK(def->textureImage.size() <= q2d::kMaxEmbeddedPictureBytes);
    // A texture path from the file never leaves the resource root.
    const std::string& path = def->texturePath;
    FUZZ_CHECK(path.empty() || path.front() != '/');
    // Compares whole segments between slashes. For "a/.." the first pass sees "a"; the second
    // starts at 2, finds no slash, so end becomes 4, and the segment ".." stops the run. A name
    // such as "..a" passes, being longer than two dots. An empty path gets one pass with an empty
    // segment.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        FUZZ_CHECK(path.compare(start, end - start, "..") != 0);
        // After the last segment this is one past the size, which ends the loop.
        start = end + 1;
    }
    return 0;
}
