#pragma once
// Files that reach the game after it has started. A page fetches most of the game's files in
// the background while the main menu shows; a screen whose files have not all arrived must not
// be built yet (its pictures would be placeholders). Natively every file is there from the
// start: nothing is installed, and every file counts as here.
//
//     if (q2d::filesState(paths).state != q2d::FileArrival::Here) { /* wait, show progress */ }

#include <string>
#include <vector>

namespace q2d {

class FileArrival {
  public:
    enum State { Here, Coming, Failed };
    struct Progress {
        State state = Here;
        // The share of the files' bytes that has arrived, 0..1 (1 when here).
        float share = 1.0f;
    };

    virtual ~FileArrival() = default;
    // Where the files at these paths (relative to the resource root) stand. Asking for files
    // that are still coming puts them first in line; asking for failed ones may try them again.
    virtual Progress filesState(const std::vector<std::string>& relativePaths) = 0;
};

// The arrival in use (null: every file is here). The caller keeps it alive while installed.
void installFileArrival(FileArrival* arrival);
FileArrival* installedFileArrival();

// Through the installed arrival; Here when none is installed or no file is named.
FileArrival::Progress filesState(const std::vector<std::string>& relativePaths);

}  // namespace q2d
