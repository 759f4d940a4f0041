/*
 * Finds a picture's size and hands out a HeadlessTexture that holds only that. loadFile() reads
 * the bytes and passes them to loadMemory(); the three kinds of load end in finish(), which fills
 * the result and counts it, so a failed load leaves `out` and the count alone.
 */
#include "engine/backends/headless/HeadlessTextureLoader.h"

#include "engine/image/PictureHeader.h"
#include "engine/image/PngInfo.h"

namespace q2d {

bool HeadlessTextureLoader::finish(int width, int height, LoadedTexture& out) {
    out.handle = std::make_unique<HeadlessTexture>(width, height);
    out.pixelWidth = width;
    out.pixelHeight = height;
    ++loads_;
    return true;
}

bool HeadlessTextureLoader::loadFile(const std::string& fullPath, LoadedTexture& out,
                                     std::string& error) {
    const auto bytes = assetFiles().read(fullPath, kMaxFileBytes, error);
    if (!bytes) {
        // Gives a missing file the same wording as the font rasterizer does; other reasons pass
        // through as they come.
        if (error == "file not found")
            error = "no such file";
        return false;
    }
    return loadMemory(*bytes, out, error);
}

bool HeadlessTextureLoader::loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                                       std::string& error) {
    PngInfo info;
    if (!PngInfo::read(bytes, info, error))
        return false;
    return finish(info.width, info.height, out);
}

bool HeadlessTextureLoader::loadImage(const Image& image, LoadedTexture& out, std::string& error) {
    // Checked first, as finish() takes the size as given.
    if (!PictureLimits::allowsImage(image, error))
        return false;
    return finish(image.width, image.height, out);
}

}  // namespace q2d
