#pragma once
// Files for SDL's readers (SDL_mixer, SDL_ttf, SDL_image), opened by the engine's own rule
// (engine/base/RegularFile.h): a regular file or nothing, so that no reader ever blocks on a
// FIFO or reads a device.

#include <cstdint>
#include <string>

struct SDL_RWops;

namespace q2d {

// A stream over the regular file at `path` that closes the file when the stream is closed, or
// null with a reason in `error`. `bytes` receives the file's size.
SDL_RWops* openRegularFileStream(const std::string& path, std::string& error,
                                 uint64_t* bytes = nullptr);

}  // namespace q2d
