#pragma once
// The page's asset files: the packages the page loads are mounted in Emscripten's in-memory
// file system, so reading one is reading a regular file there. This is the one place the web
// back end reads assets through. A file whose package has not arrived yet (the page fetches
// most of them in the background, see WebFileArrival.h) is not there, and says so: screens
// wait for their files before they are built, so only a reader outside them meets this.
//
// Header only, so the rules are tested natively too: the web back end installs the page's
// check of what is still coming (WebFileArrival.cpp); without one every file is as the file
// system has it.

#include "engine/backends/RegularAssetFiles.h"

namespace q2d {

class WebAssetFiles final : public RegularAssetFiles {
  public:
    // True when the page still has the file at this full path to download.
    using ComingCheck = bool (*)(const std::string& fullPath);
    explicit WebAssetFiles(ComingCheck coming = nullptr) : coming_(coming) {}

    std::optional<std::vector<uint8_t>> read(const std::string& fullPath, size_t maxBytes,
                                             std::string& error) override {
        if (isComing(fullPath, error))
            return std::nullopt;
        return RegularAssetFiles::read(fullPath, maxBytes, error);
    }
    std::optional<uint64_t> size(const std::string& fullPath, std::string& error) override {
        if (isComing(fullPath, error))
            return std::nullopt;
        return RegularAssetFiles::size(fullPath, error);
    }
    bool exists(const std::string& fullPath) override {
        std::string ignored;
        return !isComing(fullPath, ignored) && RegularAssetFiles::exists(fullPath);
    }

  private:
    bool isComing(const std::string& fullPath, std::string& error) const {
        if (!coming_ || !coming_(fullPath))
            return false;
        error = "not downloaded yet";
        return true;
    }
    ComingCheck coming_;
};

}  // namespace q2d
