#pragma once
// Opening the files the engine reads (pictures, sounds, fonts, definitions) so that only a
// regular file is ever read: a FIFO, a device or a socket standing in a file's place is refused
// at once, with a reason, instead of blocking start-up or pouring out bytes without end. The
// open itself cannot block (it is made non-blocking and put back once the file is known to be a
// regular one), and the check is made on the opened file, so the path cannot be swapped between
// the check and the read.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace q2d {

// An open regular file for reading, or null with a short reason in `error` ("file not found",
// "not a regular file", ...). `bytes` receives its size. The caller closes it with fclose.
std::FILE* openRegularFile(const std::string& path, std::string& error, uint64_t* bytes = nullptr);

// The whole of a regular file of at most `maxBytes`; nullopt with a reason otherwise.
std::optional<std::vector<uint8_t>> readRegularFile(const std::string& path, size_t maxBytes,
                                                    std::string& error);

}  // namespace q2d
