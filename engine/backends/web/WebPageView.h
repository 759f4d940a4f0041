#pragma once
// The page around the canvas (web/page.js): the shape of the game's view, the card shown while
// a phone is held upright, and the picture beside the view. A page of its own around the
// module, without that script, has none of these, and the calls do nothing.

#include <string>

#include "engine/base/Types.h"

namespace q2d {

// The view for a page of this shape: 768 points high, as wide as the page's landscape shape
// allows between 4:3 and 16:10 (beyond, the view keeps 16:10 and the page shows bars).
Size viewForPage(double pageWidth, double pageHeight);

namespace page {
// The page's size in CSS pixels, or 0 x 0 when there is no window.
Size windowSize();
// The canvas takes the view's shape.
void setView(Size view);
// True while a phone is held upright (the card asks to turn it).
bool isPortrait();
// After a frame was drawn on the canvas: the first one ends the loading page and lets the
// background downloads begin.
void framePresented(bool first);
// The running screen's background (a path under the resource root): the page shows it,
// blurred and darkened, beside the view.
void setBackdrop(const std::string& picture);
}  // namespace page

}  // namespace q2d
