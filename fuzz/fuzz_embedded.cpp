// The decoder of pictures embedded in particle definitions, on any bytes taken as base64 text
// and as a compressed stream: a result within its size bound, or an error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/particles/EmbeddedData.h"
#include "fuzz/FuzzCheck.h"

namespace {
constexpr size_t kBound = 1u << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto picture = q2d::decodeEmbeddedPicture(text, error, kBound);
    FUZZ_CHECK(picture ? picture->size() <= kBound : !error.empty());

    error.clear();
    const auto decoded = q2d::decodeBase64(text, kBound, error);
    FUZZ_CHECK(decoded ? decoded->size() <= kBound : !error.empty());

    error.clear();
    const auto inflated = q2d::inflateBounded(std::span<const uint8_t>(data, size), kBound, error);
    FUZZ_CHECK(inflated ? inflated->size() <= kBound : !error.empty());
    return 0;
}
