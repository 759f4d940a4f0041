#pragma once
// The three particle effects as property-list definitions (see particle-format.md).

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The definition file for `relativePath` ("Particles/TouchParticle.plist", ...). The touch
// burst carries `sparkPng` inline (base64 of gzip); the hint layers name "spark.png".
// Empty for a path that is not one of the game's effects.
std::string particleDefinition(const std::string& relativePath,
                               const std::vector<uint8_t>& sparkPng);

// Helpers, public for the generator's own checks.
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& data);
std::string base64(const std::vector<uint8_t>& data);

}  // namespace assetgen
