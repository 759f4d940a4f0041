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

}  // namespace q2d
