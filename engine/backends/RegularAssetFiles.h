#pragma once
// Asset files in the ordinary file system, opened by the engine's rule for files it reads
// (engine/base/RegularFile.h). The headless back end reads through it, and so does the web back
// end (the page's files are an in-memory file system), which may layer its own lookups on top.

#include "engine/backends/Backend.h"

namespace q2d {

class RegularAssetFiles : public AssetFiles {
  public:
    std::optional<std::vector<uint8_t>> read(const std::string& fullPath, size_t maxBytes,
                                             std::string& error) override;
    std::optional<uint64_t> size(const std::string& fullPath, std::string& error) override;
    bool exists(const std::string& fullPath) override;
};

}  // namespace q2d
