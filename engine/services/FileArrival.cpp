/*
 * Keeps one process-wide, non-owning pointer and answers file queries through it, or with a
 * default Progress, which reads as fully arrived.
 */
#include "engine/services/FileArrival.h"

namespace q2d {

namespace {
FileArrival* g_arrival = nullptr;
}

void installFileArrival(FileArrival* arrival) {
    g_arrival = arrival;
}

FileArrival* installedFileArrival() {
    return g_arrival;
}

FileArrival::Progress filesState(const std::vector<std::string>& relativePaths) {
    if (!g_arrival || relativePaths.empty())
        return {};
    return g_arrival->filesState(relativePaths);
}

}  // namespace q2d
