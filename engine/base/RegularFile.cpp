/*
 * Opens and reads regular files only, refusing folders, pipes and devices with a reason. The type
 * and size are taken from the open descriptor rather than the path, so they describe the very file
 * that is then read. The caller of openRegularFile() owns the stream and must close it;
 * readRegularFile() closes it itself.
 */
#include "engine/base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace q2d {

std::FILE* openRegularFile(const std::string& path, std::string& error, uint64_t* bytes) {
    // c_str() would end at an embedded NUL and name a different file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = "no file name";
        return nullptr;
    }
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the type can be checked
    // only afterwards.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since building the message could change errno.
        const int e = errno;
        error = (e == ENOENT || e == ENOTDIR) ? std::string("file not found")
                                              : std::string("cannot open: ") + std::strerror(e);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot look at the file: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    // A regular file never blocks, but readers expect the usual blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // From here the stream owns the descriptor, and fclose() closes both.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (bytes)
        *bytes = static_cast<uint64_t>(st.st_size);
    return f;
}

std::optional<std::vector<uint8_t>> readRegularFile(const std::string& path, size_t maxBytes,
                                                    std::string& error) {
    uint64_t size = 0;
    std::FILE* f = openRegularFile(path, error, &size);
    if (!f)
        return std::nullopt;
    // Checked before the buffer is allocated; a file of exactly maxBytes is accepted.
    if (size > maxBytes) {
        std::fclose(f);
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    // An empty file skips the read and gives an empty vector, not nullopt.
    const size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    // A file that grew since fstat is read up to the size it had; one that shrank is an error.
    const bool failed = got != data.size() || std::ferror(f);
    std::fclose(f);
    if (failed) {
        error = "cannot read the whole file";
        return std::nullopt;
    }
    return data;
}

}  // namespace q2d
