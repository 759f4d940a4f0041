#include "engine/backends/web/WebPageView.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace q2d {

namespace {

EM_JS(double, pageWindowWidth, (), { return window.innerWidth || 0; });
EM_JS(double, pageWindowHeight, (), { return window.innerHeight || 0; });

EM_JS(void, pageSetView, (double width, double height), {
    if (window.QuilloryPage)
        QuilloryPage.setView(width, height);
});

EM_JS(int, pageIsPortrait, (), { return window.QuilloryPage && QuilloryPage.portrait ? 1 : 0; });

EM_JS(void, pageFramePresented, (int first, int settled), {
    if (window.QuilloryPage && QuilloryPage.framePresented)
        QuilloryPage.framePresented(!!first, !!settled);
});

}  // namespace

Size viewForPage(double pageWidth, double pageHeight) {
    constexpr double kHeight = 768.0, kNarrowest = 4.0 / 3.0, kWidest = 16.0 / 10.0;
    double aspect = kNarrowest;
    if (pageWidth > 0 && pageHeight > 0 && std::isfinite(pageWidth) && std::isfinite(pageHeight))
        aspect = std::max(pageWidth, pageHeight) / std::min(pageWidth, pageHeight);
    aspect = std::clamp(aspect, kNarrowest, kWidest);
    return {static_cast<float>(std::lround(kHeight * aspect)), static_cast<float>(kHeight)};
}

namespace page {

Size windowSize() {
    return {static_cast<float>(pageWindowWidth()), static_cast<float>(pageWindowHeight())};
}

void setView(Size view) {
    pageSetView(view.width, view.height);
}

bool isPortrait() {
    return pageIsPortrait() != 0;
}

void framePresented(bool first, bool settled) {
    pageFramePresented(first ? 1 : 0, settled ? 1 : 0);
}

}  // namespace page

}  // namespace q2d
