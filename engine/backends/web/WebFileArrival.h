#pragma once
// The page's downloads as the engine sees them (see engine/services/FileArrival.h): the page's
// loader (web/page.js) fetches the game's packages and says, for a list of files, whether they
// are here, still coming (with the share that has arrived) or failed for good.

#include "engine/services/FileArrival.h"

namespace q2d {

class WebFileArrival final : public FileArrival {
  public:
    Progress filesState(const std::vector<std::string>& relativePaths) override;

    // The page may fetch the rest of the game now (the main menu shows, or an autoplay asks).
    static void beginBackgroundDownloads();
    // True once every package of the page has arrived (or the page has no loader).
    static bool everythingHere();
    // True while the page still has the file at this full path (under /assets) to download.
    static bool isComing(const std::string& fullPath);
};

}  // namespace q2d
