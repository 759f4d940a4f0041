#pragma once
// Where the game's files live. Asset paths are relative to one resource root, case-sensitive,
// used exactly as written. Paths that come from data files (a particle definition naming its
// texture) go through resolveRelative(), which refuses anything that would leave the root.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace q2d {

class FileSystem {
  public:
    static void setResourceRoot(std::string root);
    static const std::string& resourceRoot();

    // resourceRoot/relative. The relative path is used as given (game code's own constants).
    static std::string fullPath(const std::string& relative);

    // Joins `name` (from a data file) onto the folder of `baseFile` (a relative asset path) and
    // returns the relative result, or nullopt when the name is absolute, empty, contains a NUL
    // or backslash, or climbs out of the resource root with "..".
    static std::optional<std::string> resolveRelative(const std::string& baseFile,
                                                      const std::string& name);

    // Whole file into memory; nullopt if it is not a regular file (see RegularFile.h), cannot be
    // read or is larger than maxBytes.
    static std::optional<std::vector<uint8_t>> readFile(const std::string& fullPath,
                                                        size_t maxBytes = 64u << 20);
    static bool exists(const std::string& fullPath);
};

}  // namespace q2d
