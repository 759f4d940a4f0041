#include "engine/backends/web/WebTextureLoader.h"

#include <stb_image.h>

#include <cstring>

#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTexture.h"
#include "engine/base/FileSystem.h"

namespace q2d {

namespace {

std::string sizeText(long w, long h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

std::string tooLarge(long w, long h) {
    return "picture too large (" + sizeText(w, h) + ", at most " +
           std::to_string(kWebMaxPictureSide) + " a side)";
}

}  // namespace

bool decodePicture(std::span<const uint8_t> bytes, Image& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > kWebMaxPictureFileBytes) {
        error = "file too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // The picture's size from its header first: absurd pictures are refused before decoding.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable picture") +
                (why && *why ? std::string(" (") + why + ")" : "");
        return false;
    }
    if (w > kWebMaxPictureSide || h > kWebMaxPictureSide) {
        error = tooLarge(w, h);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable picture") +
                (why && *why ? std::string(" (") + why + ")" : "");
        return false;
    }
    if (w <= 0 || h <= 0 || w > kWebMaxPictureSide || h > kWebMaxPictureSide) {
        stbi_image_free(pixels);
        error = "picture size " + sizeText(w, h) + " out of range";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool decodePictureFile(const std::string& fullPath, Image& out, std::string& error) {
    if (!FileSystem::exists(fullPath)) {
        error = "file not found";
        return false;
    }
    auto bytes = FileSystem::readFile(fullPath, kWebMaxPictureFileBytes);
    if (!bytes) {
        error = "cannot read file (not a regular file, or larger than " +
                std::to_string(kWebMaxPictureFileBytes >> 20) + " MB)";
        return false;
    }
    return decodePicture(*bytes, out, error);
}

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
    Image image;
    if (!decodePictureFile(fullPath, image, error) || !fitsTheContext(image, error))
        return false;
    out = makeWebTexture(context_, std::move(image), fullPath);
    return true;
}

bool WebTextureLoader::loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                                  std::string& error) {
    Image image;
    if (!decodePicture(bytes, image, error) || !fitsTheContext(image, error))
        return false;
    out = makeWebTexture(context_, std::move(image));
    return true;
}

bool WebTextureLoader::loadImage(const Image& image, LoadedTexture& out, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.width > kWebMaxPictureSide ||
        image.height > kWebMaxPictureSide) {
        error = "picture size " + sizeText(image.width, image.height) + " out of range";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    if (image.rgba.size() != rowBytes * static_cast<size_t>(image.height)) {
        error = "pixel data does not match the picture size " + sizeText(image.width, image.height);
        return false;
    }
    if (!fitsTheContext(image, error))
        return false;
    out = makeWebTexture(context_, image);
    return true;
}

}  // namespace q2d
