/*
 * Answers asset requests from the plain file system, leaving the reading and opening of files to
 * the shared regular-file helpers.
 */
#include "engine/backends/RegularAssetFiles.h"

#include <sys/stat.h>

#include "engine/base/RegularFile.h"

namespace q2d {

std::optional<std::vector<uint8_t>> RegularAssetFiles::read(const std::string& fullPath,
                                                            size_t maxBytes, std::string& error) {
    return readRegularFile(fullPath, maxBytes, error);
}

std::optional<uint64_t> RegularAssetFiles::size(const std::string& fullPath, std::string& error) {
    uint64_t bytes = 0;
    // The size comes from opening the file, so one that cannot be opened has no size.
    std::FILE* f = openRegularFile(fullPath, error, &bytes);
    if (!f)
        return std::nullopt;
    std::fclose(f);
    return bytes;
}

bool RegularAssetFiles::exists(const std::string& fullPath) {
    struct stat st {};
    // Asks only whether the path names something; an empty path never does.
    return !fullPath.empty() && ::stat(fullPath.c_str(), &st) == 0;
}

}  // namespace q2d
