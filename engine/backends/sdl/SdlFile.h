#pragma once
// Asset files for the SDL back end, read through SDL_RWops so that SDL_image, SDL_mixer and
// SDL_ttf get their data from wherever the platform keeps it. On a desktop the file is opened
// by the engine's own rule (engine/base/RegularFile.h): a regular file or nothing, so that no
// reader ever blocks on a FIFO or reads a device. On Android a relative path is an asset inside
// the APK, which SDL_RWFromFile reads through the platform's asset manager.

#include <cstdint>
#include <string>

#include "engine/backends/Backend.h"

struct SDL_RWops;

namespace q2d {

// A stream over the regular file at `path` that closes the file when the stream is closed, or
// null with a reason in `error`. `bytes` receives the file's size.
SDL_RWops* openRegularFileStream(const std::string& path, std::string& error,
                                 uint64_t* bytes = nullptr);

class SdlAssetFiles final : public AssetFiles {
  public:
    // A stream over the asset (the caller closes it, or hands it to a reader that does), or
    // null with a reason. `bytes` receives its size.
    SDL_RWops* open(const std::string& fullPath, std::string& error, uint64_t* bytes = nullptr);

    std::optional<std::vector<uint8_t>> read(const std::string& fullPath, size_t maxBytes,
                                             std::string& error) override;
    std::optional<uint64_t> size(const std::string& fullPath, std::string& error) override;
    bool exists(const std::string& fullPath) override;
};

// The one the SDL back end installs, and its readers use (it holds no state).
SdlAssetFiles& sdlAssetFiles();

}  // namespace q2d
