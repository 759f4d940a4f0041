#include "engine/backends/sdl/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlTexture.h"
#include "engine/base/FileSystem.h"

namespace q2d {

namespace {

std::string sizeText(long w, long h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// A PNG states its size in its first chunk.
bool pngSize(std::span<const uint8_t> bytes, uint32_t& w, uint32_t& h) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const uint8_t kHeader[4] = {'I', 'H', 'D', 'R'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, kHeader, 4) != 0) {
        return false;
    }
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(bytes[at]) << 24) |
               (static_cast<uint32_t>(bytes[at + 1]) << 16) |
               (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
    };
    w = be32(16);
    h = be32(20);
    return true;
}

// Refuses absurd pictures before decoding them.
bool pngHeaderTooLarge(std::span<const uint8_t> bytes, std::string& error) {
    uint32_t w = 0, h = 0;
    if (!pngSize(bytes, w, h))
        return false;
    if (w > static_cast<uint32_t>(SdlTextureLoader::kMaxSide) ||
        h > static_cast<uint32_t>(SdlTextureLoader::kMaxSide)) {
        error = "picture too large (" + sizeText(w, h) + ", at most " +
                std::to_string(SdlTextureLoader::kMaxSide) + " a side)";
        return true;
    }
    return false;
}

bool decode(const std::shared_ptr<SdlRenderContext>& context, std::span<const uint8_t> bytes,
            LoadedTexture& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > SdlTextureLoader::kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    if (pngHeaderTooLarge(bytes, error))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("cannot read picture data: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        const char* why = IMG_GetError();
        error = std::string("not a readable picture") +
                (why && *why ? std::string(" (") + why + ")" : "");
        return false;
    }
    if (surface->w <= 0 || surface->h <= 0 || surface->w > SdlTextureLoader::kMaxSide ||
        surface->h > SdlTextureLoader::kMaxSide) {
        error = "picture size " + sizeText(surface->w, surface->h) + " out of range";
        SDL_FreeSurface(surface);
        return false;
    }
    out = makeLoadedTexture(context, surface);
    return true;
}

}  // namespace

bool SdlTextureLoader::loadFile(const std::string& fullPath, LoadedTexture& out,
                                std::string& error) {
    if (!FileSystem::exists(fullPath)) {
        error = "file not found";
        return false;
    }
    auto bytes = FileSystem::readFile(fullPath, kMaxFileBytes);
    if (!bytes) {
        error = "cannot read file (not a regular file, or larger than " +
                std::to_string(kMaxFileBytes >> 20) + " MB)";
        return false;
    }
    return decode(context_, *bytes, out, error);
}

bool SdlTextureLoader::probeFile(const std::string& fullPath, int& width, int& height) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec))
        return false;
    std::ifstream in(fullPath, std::ios::binary);
    uint8_t head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    uint32_t w = 0, h = 0;
    if (!pngSize(head, w, h) || w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxSide) ||
        h > static_cast<uint32_t>(kMaxSide)) {
        return false;  // the decode that follows says what is wrong
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool SdlTextureLoader::loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                                  std::string& error) {
    return decode(context_, bytes, out, error);
}

bool SdlTextureLoader::loadImage(const Image& image, LoadedTexture& out, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        error = "picture size " + sizeText(image.width, image.height) + " out of range";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    if (image.rgba.size() != rowBytes * static_cast<size_t>(image.height)) {
        error = "pixel data does not match the picture size " + sizeText(image.width, image.height);
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    auto* dst = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                    image.rgba.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    out = makeLoadedTexture(context_, surface);
    return true;
}

}  // namespace q2d
