#include "engine/backends/sdl/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/backends/sdl/SdlFile.h"
#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlTexture.h"
#include "engine/image/PictureHeader.h"

namespace q2d {

namespace {

std::string sizeText(long w, long h) {
    return std::to_string(w) + "x" + std::to_string(h);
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
    // Only PNG, and only of a size we accept, reaches the decoder.
    int headerWidth = 0;
    int headerHeight = 0;
    if (!readPictureSize(bytes, headerWidth, headerHeight, error))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("cannot read picture data: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!surface) {
        const char* why = IMG_GetError();
        error = std::string("not a readable picture") +
                (why && *why ? std::string(" (") + why + ")" : "");
        return false;
    }
    if (surface->w != headerWidth || surface->h != headerHeight) {
        error =
            "decoded picture " + sizeText(surface->w, surface->h) + " does not match its header";
        SDL_FreeSurface(surface);
        return false;
    }
    out = makeLoadedTexture(context, surface);
    return true;
}

}  // namespace

namespace {

// The nice value of decoding threads (0 is the default, 19 the lowest).
constexpr int kDecodingNice = 10;

// A thread other than the drawing one that decodes pictures gives way to drawing: a renderer
// that draws on the CPU (Mesa's llvmpipe) rasterises on threads of this process, and a frame
// waits for them. Once for each thread; decoding keeps every core the frames leave idle.
void yieldToDrawing(const SdlRenderContext& context) {
#if defined(__linux__)
    thread_local bool lowered = false;
    if (lowered || context.onDrawingThread())
        return;
    lowered = true;
    // On Linux a thread's nice value is its own (the thread id names it).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kDecodingNice);
#else
    (void)context;
#endif
}

}  // namespace

bool SdlTextureLoader::loadFile(const std::string& fullPath, LoadedTexture& out,
                                std::string& error) {
    yieldToDrawing(*context_);
    auto bytes = sdlAssetFiles().read(fullPath, kMaxFileBytes, error);
    if (!bytes)
        return false;
    return decode(context_, *bytes, out, error);
}

bool SdlTextureLoader::probeFile(const std::string& fullPath, int& width, int& height) {
    std::string ignored;  // the decode that follows says what is wrong
    SDL_RWops* rw = sdlAssetFiles().open(fullPath, ignored);
    if (!rw)
        return false;
    uint8_t head[24] = {};
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWclose(rw);
    if (got != sizeof head)
        return false;
    return readPictureSize(head, width, height, ignored);
}

bool SdlTextureLoader::loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                                  std::string& error) {
    return decode(context_, bytes, out, error);
}

bool SdlTextureLoader::loadImage(const Image& image, LoadedTexture& out, std::string& error) {
    if (!PictureLimits::allowsImage(image, error))
        return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    auto* dst = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                    image.rgba.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    out = makeLoadedTexture(context_, surface);
    return true;
}

}  // namespace q2d
