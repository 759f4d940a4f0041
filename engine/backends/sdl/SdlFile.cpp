#include "engine/backends/sdl/SdlFile.h"

#include <SDL.h>

#include "engine/base/RegularFile.h"

namespace q2d {

SDL_RWops* openRegularFileStream(const std::string& path, std::string& error, uint64_t* bytes) {
    std::FILE* f = openRegularFile(path, error, bytes);
    if (!f)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        error = std::string("cannot read the file: ") + SDL_GetError();
        std::fclose(f);
    }
    return rw;
}

SdlAssetFiles& sdlAssetFiles() {
    static SdlAssetFiles files;
    return files;
}

SDL_RWops* SdlAssetFiles::open(const std::string& fullPath, std::string& error, uint64_t* bytes) {
#ifdef __ANDROID__
    // Inside the APK there are only regular files; SDL finds a relative path among the assets
    // and an absolute one in the file system. The game's resource root is "." there, so its
    // paths arrive as "./images/..." and go to the asset manager without the "./".
    if (!fullPath.empty() && fullPath[0] != '/') {
        const std::string inApk = fullPath.rfind("./", 0) == 0 ? fullPath.substr(2) : fullPath;
        SDL_RWops* rw = SDL_RWFromFile(inApk.c_str(), "rb");
        if (!rw) {
            error = "file not found";
            return nullptr;
        }
        const Sint64 size = SDL_RWsize(rw);
        if (size < 0) {
            error = std::string("cannot read the file: ") + SDL_GetError();
            SDL_RWclose(rw);
            return nullptr;
        }
        if (bytes)
            *bytes = static_cast<uint64_t>(size);
        return rw;
    }
#endif
    return openRegularFileStream(fullPath, error, bytes);
}

std::optional<std::vector<uint8_t>> SdlAssetFiles::read(const std::string& fullPath,
                                                        size_t maxBytes, std::string& error) {
    uint64_t size = 0;
    SDL_RWops* rw = open(fullPath, error, &size);
    if (!rw)
        return std::nullopt;
    if (size > maxBytes) {
        SDL_RWclose(rw);
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    const size_t got = data.empty() ? 0 : SDL_RWread(rw, data.data(), 1, data.size());
    SDL_RWclose(rw);
    // A file that grew since it was opened is read up to the size it had; one that shrank is an
    // error.
    if (got != data.size()) {
        error = "cannot read the whole file";
        return std::nullopt;
    }
    return data;
}

std::optional<uint64_t> SdlAssetFiles::size(const std::string& fullPath, std::string& error) {
    uint64_t bytes = 0;
    SDL_RWops* rw = open(fullPath, error, &bytes);
    if (!rw)
        return std::nullopt;
    SDL_RWclose(rw);
    return bytes;
}

bool SdlAssetFiles::exists(const std::string& fullPath) {
    std::string ignored;
    if (SDL_RWops* rw = open(fullPath, ignored)) {
        SDL_RWclose(rw);
        return true;
    }
    // A FIFO or a folder exists, though it is never read.
    return ignored != "file not found" && ignored != "no file name";
}

}  // namespace q2d
