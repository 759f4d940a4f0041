#pragma once
// The decoded pictures of one screen held to a sum. Each picture is bounded on its own (see
// PictureLimits), but a screen of many large ones could still take gigabytes: the picture
// that would take the screen's pictures past the budget is refused, with one line naming it,
// and a placeholder stands in for it.

#include <cstdint>
#include <string>

namespace q2d {

struct PictureBudget {
    // The bytes the decoded pictures held at once may take: the game's screens take a few tens
    // of megabytes; 21 pictures of the largest size allowed would take 1.3 GB.
    static constexpr int64_t kScreenBytes = int64_t{512} << 20;

    // What a decoded picture of this size takes (four bytes a pixel).
    static int64_t bytesOf(int width, int height) { return int64_t{width} * height * 4; }

    // True when a picture of `width` x `height` fits beside `heldBytes`; otherwise false, with
    // the line to log (it names `path`) in `line`.
    static bool admits(int64_t heldBytes, int width, int height, const std::string& path,
                       std::string& line);
};

}  // namespace q2d
