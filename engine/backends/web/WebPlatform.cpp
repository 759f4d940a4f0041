#include "engine/backends/web/WebPlatform.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/services/Platform.h"

// web_page.js
extern "C" {
int quillory_page_open_url(const char* url);
void quillory_page_keep_screen_on(int on);
void quillory_page_log(const char* line);
}

namespace q2d {

bool WebPlatform::openURL(const std::string& url) {
    // One rule for links in the whole engine, checked again at the last step; the page checks
    // the scheme once more with the browser's own URL parser.
    std::string reason;
    if (!Platform::isAcceptableURL(url, &reason)) {
        log("platform", "refusing to open a link: " + reason);
        return false;
    }
    if (!quillory_page_open_url(url.c_str())) {
        log("platform", "the browser would not open '" + url + "'");
        return false;
    }
    return true;
}

void WebPlatform::setKeepScreenOn(bool on) {
    quillory_page_keep_screen_on(on ? 1 : 0);
}

void WebPlatform::log(std::string_view tag, std::string_view line) {
    std::string text(tag);
    text += ": ";
    text += line;
    quillory_page_log(text.c_str());
}

void WebPlatform::reviewPromptInit(const void*) {
    log("review", "prompt service set up (a browser has no store to ask)");
}

void WebPlatform::reviewPromptShow(bool flag) {
    log("review", std::string("prompt asked for (") + (flag ? "true" : "false") + ")");
}

void WebPlatform::terminateProcess(int status) {
    if (!status_)
        status_ = status;
    Director::getInstance().end();
}

}  // namespace q2d
