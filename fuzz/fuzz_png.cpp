// The engine's PNG header reader, and its texture loader on top, on any bytes: a
// size within bounds, or a reason.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/backends/headless/HeadlessTextureLoader.h"
#include "engine/image/PngInfo.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    q2d::PngInfo info;
    std::string error;
    if (q2d::PngInfo::read(bytes, info, error)) {
        FUZZ_CHECK(info.width >= 1 && info.width <= q2d::PngInfo::kMaxSide);
        FUZZ_CHECK(info.height >= 1 && info.height <= q2d::PngInfo::kMaxSide);
    } else {
        FUZZ_CHECK(!error.empty());
    }

    q2d::HeadlessTextureLoader loader;
    q2d::LoadedTexture texture;
    error.clear();
    if (loader.loadMemory(bytes, texture, error)) {
        FUZZ_CHECK(texture.handle && texture.pixelWidth == info.width &&
                   texture.pixelHeight == info.height);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
