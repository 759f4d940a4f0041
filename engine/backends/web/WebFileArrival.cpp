/*
 * Puts the web page's JavaScript loader behind the engine's file arrival interface. A list of
 * paths goes out as one newline-separated string and comes back as a single number that is sorted
 * into here, failed or coming, while the other calls pass straight through, with any int answer
 * read as a bool.
 */
#include "engine/backends/web/WebFileArrival.h"

#include <string>

// web_page.js
extern "C" {
double quillory_page_files_state(const char* joinedPaths);
void quillory_page_begin_downloads();
int quillory_page_everything_here();
int quillory_page_file_coming(const char* fullPath);
}

namespace q2d {

namespace {

double pageFilesState(const char* joined) {
    return quillory_page_files_state(joined);
}
void pageBeginDownloads() {
    quillory_page_begin_downloads();
}
int pageEverythingHere() {
    return quillory_page_everything_here();
}
int pageFileComing(const char* path) {
    return quillory_page_file_coming(path);
}

}  // namespace

FileArrival::Progress WebFileArrival::filesState(const std::vector<std::string>& relativePaths) {
    std::string joined;
    for (const std::string& path : relativePaths) {
        if (!joined.empty())
            joined += '\n';
        joined += path;
    }
    const double state = pageFilesState(joined.c_str());
    // From 2 up means here and below 0 failed; what is left is the share, so 0.25 gives Coming
    // with 0.25.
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
