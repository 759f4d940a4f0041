/*
 * Joins asset paths onto one process-wide resource root and reads or probes files by full path. A
 * name from a data file passes through resolveRelative() first; its result is still relative and
 * needs fullPath() before it can be read.
 */
#include "engine/base/FileSystem.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/RegularFile.h"

namespace q2d {

namespace {
std::string& rootStorage() {
    static std::string root = ".";
    return root;
}
}  // namespace

void FileSystem::setResourceRoot(std::string root) {
    // fullPath() adds its own slash, so "assets//" is stored as "assets"; a lone "/" is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    rootStorage() = root.empty() ? std::string(".") : std::move(root);
}

const std::string& FileSystem::resourceRoot() {
    return rootStorage();
}

std::string FileSystem::fullPath(const std::string& relative) {
    if (!relative.empty() && relative.front() == '/')
        return relative;
    return rootStorage() + "/" + relative;
}

// Works on the text of the paths alone. With the base "fx/fire.plist", "../img/a.png" gives
// "img/a.png", while "../../a.png" finds no folder left to drop and is refused.
std::optional<std::string> FileSystem::resolveRelative(const std::string& baseFile,
                                                       const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find(':') != std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    auto pushPath = [&parts](const std::string& path, bool dropLast) -> bool {
        size_t start = 0;
        std::vector<std::string> segs;
        // The `<=` gives a path ending in a slash an empty last segment, so dropLast removes that
        // one and "fx/" keeps its folder.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            segs.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        if (dropLast && !segs.empty())
            segs.pop_back();
        for (const std::string& s : segs) {
            if (s.empty() || s == ".")
                continue;
            if (s == "..") {
                if (parts.empty())
                    return false;
                parts.pop_back();
            } else {
                parts.push_back(s);
            }
        }
        return true;
    };
    // The base folder must be pushed first, because each ".." in the name takes away one of its
    // parts.
    if (!pushPath(baseFile, true) || !pushPath(name, false) || parts.empty())
        return std::nullopt;
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty())
            out += '/';
        out += p;
    }
    return out;
}

std::optional<std::vector<uint8_t>> FileSystem::readFile(const std::string& path, size_t maxBytes) {
    std::string error;
    return readRegularFile(path, maxBytes, error);
}

bool FileSystem::exists(const std::string& path) {
    // With an error code the check does not throw; a failed lookup counts as not existing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace q2d
