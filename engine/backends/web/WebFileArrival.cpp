#include "engine/backends/web/WebFileArrival.h"

#include <emscripten.h>

#include <string>

namespace q2d {

namespace {

// 2: here; -1: failed for good; otherwise the share that has arrived. A page without the
// loader (a page of its own around the module) has every file from the start.
EM_JS(double, pageFilesState, (const char* joined), {
    if (!window.QuilloryLoader)
        return 2;
    return QuilloryLoader.filesState(UTF8ToString(joined).split("\n"));
});

EM_JS(void, pageBeginDownloads, (), {
    if (window.QuilloryLoader)
        QuilloryLoader.menuShown();
});

EM_JS(int, pageEverythingHere, (),
      { return !window.QuilloryLoader || QuilloryLoader.allArrived() ? 1 : 0; });

}  // namespace

FileArrival::Progress WebFileArrival::filesState(const std::vector<std::string>& relativePaths) {
    std::string joined;
    for (const std::string& path : relativePaths) {
        if (!joined.empty())
            joined += '\n';
        joined += path;
    }
    const double state = pageFilesState(joined.c_str());
    if (state >= 2)
        return {Here, 1.0f};
    if (state < 0)
        return {Failed, 0.0f};
    return {Coming, static_cast<float>(state)};
}

void WebFileArrival::beginBackgroundDownloads() {
    pageBeginDownloads();
}

bool WebFileArrival::isComing(const std::string& fullPath) {
    return pageFileComing(fullPath.c_str()) != 0;
}

bool WebFileArrival::everythingHere() {
    return pageEverythingHere() != 0;
}

}  // namespace q2d
