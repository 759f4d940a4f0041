#include "engine/backends/headless/HeadlessTextureLoader.h"

#include <filesystem>
#include <system_error>

#include "engine/backends/headless/PngInfo.h"
#include "engine/base/FileSystem.h"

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
    std::error_code ec;
    const auto status = std::filesystem::status(fullPath, ec);
    if (!std::filesystem::exists(status)) {
        error = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    const auto bytes = FileSystem::readFile(fullPath, kMaxFileBytes);
    if (!bytes) {
        error = "cannot read file (or larger than 64 MiB)";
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
    if (image.width <= 0 || image.height <= 0 || image.width > PngInfo::kMaxSide ||
        image.height > PngInfo::kMaxSide) {
        error = "image size out of range";
        return false;
    }
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = "image pixel data does not match its size";
        return false;
    }
    return finish(image.width, image.height, out);
}

}  // namespace q2d
