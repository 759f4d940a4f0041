/*
 * Computes the view's size from the page's shape by arithmetic alone, and passes everything else
 * to page script functions with C linkage. No state is kept here; the page functions convert
 * bools, floats and strings to the plain types the script takes.
 */
#include "engine/backends/web/WebPageView.h"

#include <algorithm>
#include <cmath>

// web_page.js
extern "C" {
double quillory_page_window_width();
double quillory_page_window_height();
void quillory_page_set_view(double width, double height);
int quillory_page_is_portrait();
void quillory_page_frame_presented(int first);
void quillory_page_set_backdrop(const char* picture);
}

namespace q2d {

namespace {

double pageWindowWidth() {
    return quillory_page_window_width();
}
double pageWindowHeight() {
    return quillory_page_window_height();
}
void pageSetView(double width, double height) {
    quillory_page_set_view(width, height);
}
int pageIsPortrait() {
    return quillory_page_is_portrait();
}
void pageFramePresented(int first) {
    quillory_page_frame_presented(first);
}

}  // namespace

Size viewForPage(double pageWidth, double pageHeight) {
    constexpr double kHeight = 768.0, kNarrowest = 4.0 / 3.0, kWidest = 16.0 / 10.0;
    double aspect = kNarrowest;
    // Longer side over shorter, so turning a phone leaves the view unchanged. A zero, negative or
    // non-finite side keeps 4:3, which avoids a division by zero or a NaN that the clamp would let
    // through.
    if (pageWidth > 0 && pageHeight > 0 && std::isfinite(pageWidth) && std::isfinite(pageHeight))
        aspect = std::max(pageWidth, pageHeight) / std::min(pageWidth, pageHeight);
    aspect = std::clamp(aspect, kNarrowest, kWidest);
    // The width is rounded to whole points: 1920 x 1080 is clamped from 1.78 to 1.6, and 1228.8
    // becomes 1229.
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

void framePresented(bool first) {
    pageFramePresented(first ? 1 : 0);
}

void setBackdrop(const std::string& picture) {
    quillory_page_set_backdrop(picture.c_str());
}

}  // namespace page

}  // namespace q2d
