/*
 * Decides whether one more decoded picture may join those already held, and words the log line
 * when it may not.
 */
#include "engine/render/PictureBudget.h"

namespace q2d {

bool PictureBudget::admits(int64_t heldBytes, int width, int height, const std::string& path,
                           std::string& line) {
    const int64_t bytes = bytesOf(width, height);
    if (heldBytes + bytes <= kScreenBytes)
        return true;
    constexpr int64_t kMiB = int64_t{1} << 20;
    // Sizes are rounded up to whole MiB, so a 100 x 100 picture, 40000 bytes, reads as 1 MB rather
    // than 0.
    line = "picture '" + path + "' (" + std::to_string(width) + " x " + std::to_string(height) +
           ", " + std::to_string((bytes + kMiB - 1) / kMiB) + " MB decoded) would take the " +
           "pictures held past " + std::to_string(kScreenBytes / kMiB) + " MB (" +
           std::to_string((heldBytes + kMiB - 1) / kMiB) + " MB held); drawing a placeholder";
    return false;
}

}  // namespace q2d
