// The page's side of the web back end's pictures (web_pictures.js in the browser), for the
// native build of the web loader: it notes which files the loader hands to the browser's
// decoder, and has no picture decoded yet, as a browser right after the request.
#include "tests/webloader/PagePicturesFake.h"

namespace q2d::test {

std::vector<std::string>& pageDecodeRequests() {
    static std::vector<std::string> requests;
    return requests;
}

}  // namespace q2d::test

extern "C" {
void quillory_picture_decode(double, const char* path) {
    q2d::test::pageDecodeRequests().push_back(path ? path : "");
}
void quillory_picture_start_decodes(double) {}
int quillory_picture_ready(double) {
    return 0;
}
void quillory_picture_drop(double) {}
int quillory_picture_upload(double, int, int) {
    return 0;
}
}
