/*
 * Turns picture files, encoded bytes and raw images into WebTexture handles, refusing with a
 * reason in `error` whatever breaks the shared picture limits or the context's largest texture
 * side. A file is read for its header only, and the texture gets its path so that the pixels can
 * follow later. Bytes in memory have no path to go back to, so they are decoded on the spot and
 * the texture takes over their pixels. `out` is written only once the checks have passed.
 */
#include "engine/backends/web/WebTextureLoader.h"

#include <stb_image.h>

#include <cstring>

#include "engine/backends/Backend.h"
#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTexture.h"
#include "engine/image/PictureHeader.h"

namespace q2d {

namespace {

std::string sizeText(long w, long h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

bool decodePicture(std::span<const uint8_t> bytes, Image& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > PictureLimits::kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    // Only PNG, and only of a size every loader accepts, reaches the decoder.
    int headerWidth = 0, headerHeight = 0;
    PictureFormat format = PictureFormat::Png;
    if (!readWebPictureSize(bytes, headerWidth, headerHeight, format, error))
        return false;
    if (format == PictureFormat::WebP) {
        error = "a WebP picture, which only the browser decodes (from a file)";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int, so kMaxFileBytes, checked above, must stay within
    // int's range.
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the picture holds; `channels` receives the picture's own
    // count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable picture") +
                (why && *why ? std::string(" (") + why + ")" : "");
        return false;
    }
    // The limits were applied to the header's size, so they hold for the pixels only if the
    // decoder found the same size.
    if (w != headerWidth || h != headerHeight) {
        stbi_image_free(pixels);
        error = "decoded picture " + sizeText(w, h) + " does not match its header";
        return false;
    }
    out.width = w;
    out.height = h;
    // Four bytes a pixel, so a 3x2 picture copies 24. The copy must come before stb's buffer is
    // freed.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool decodePictureFile(const std::string& fullPath, Image& out, std::string& error) {
    auto bytes = assetFiles().read(fullPath, PictureLimits::kMaxFileBytes, error);
    if (!bytes)
        return false;
    return decodePicture(*bytes, out, error);
}

// A side equal to the maximum fits: with a maximum of 4096, 4096x10 passes and 4097x10 is refused.
// A maximum of zero or less switches the check off.
bool WebTextureLoader::fitsTheContext(const Image& image, std::string& error) const {
    const int maxSide = context_->maxTextureSide();
    if (maxSide > 0 && (image.width > maxSide || image.height > maxSide)) {
        error = "picture " + sizeText(image.width, image.height) +
                " larger than this browser's largest texture (" + std::to_string(maxSide) + ")";
        return false;
    }
    return true;
}

bool WebTextureLoader::loadFile(const std::string& fullPath, LoadedTexture& out,
                                std::string& error) {
    // Only the header is looked at here: the browser decodes the pixels off the main thread, and
    // the picture is uploaded once they are there (see WebTexture), so a screen built in one
    // frame costs no decode in that frame.
    auto bytes = assetFiles().read(fullPath, PictureLimits::kMaxFileBytes, error);
    if (!bytes)
        return false;
    if (bytes->empty()) {
        error = "empty file";
        return false;
    }
    // Carries the two sides only; its pixels stay empty, which is enough for fitsTheContext().
    Image size;
    PictureFormat format = PictureFormat::Png;
    if (!readWebPictureSize(*bytes, size.width, size.height, format, error) ||
        !fitsTheContext(size, error))
        return false;
    out.pixelWidth = size.width;
    out.pixelHeight = size.height;
    out.handle = std::make_unique<WebTexture>(context_, size.width, size.height, fullPath,
                                              format == PictureFormat::WebP);
    return true;
}

bool WebTextureLoader::loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                                  std::string& error) {
    Image image;
    // The order matters: the size that fitsTheContext() compares is filled in by the decode.
    if (!decodePicture(bytes, image, error) || !fitsTheContext(image, error))
        return false;
    out = makeWebTexture(context_, std::move(image));
    return true;
}

bool WebTextureLoader::loadImage(const Image& image, LoadedTexture& out, std::string& error) {
    if (!PictureLimits::allowsImage(image, error))
        return false;
    if (!fitsTheContext(image, error))
        return false;
    // Passes a copy, so the caller's image is left as it was.
    out = makeWebTexture(context_, image);
    return true;
}

}  // namespace q2d
