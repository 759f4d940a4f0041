#pragma once
// Shared painting pieces: lettering, glossy buttons, banners, stars, icons and the soft
// drop shadow that every cut-out picture gets.

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Text.h"

namespace assetgen {

inline constexpr Col kWhite{1, 1, 1, 1};
inline constexpr Col kInk = hex(0x2b1d3a);  // the dark outline colour of the art

struct TextStyle {
    int size = 40;
    bool bold = true;
    Col top = kWhite;  // fill, top to bottom of the ink
    Col bottom = kWhite;
    Col outline = kInk;
    int outlineWidth = 0;
    Col shadow = hex(0x000000, 0.35f);
    float shadowDy = 3;
    float shadowBlur = 2;
};

// Text centred on (cx, cy), the size lowered until it fits `maxWidth`.
void drawText(Canvas& c, Fonts& fonts, const std::string& text, float cx, float cy, TextStyle style,
              float maxWidth = 1e9f);

// A glossy rounded body filling `b`: shadow, rim, gradient, highlight.
void glossyRect(Canvas& c, Box b, float radius, Col base);
void glossyCircle(Canvas& c, float cx, float cy, float r, Col base);
// A pill button filling the canvas, with a label (and room on the left for an icon when
// `iconRoom` > 0).
void pillButton(Canvas& c, Fonts& fonts, const std::string& label, Col base, float iconRoom = 0);

// A ribbon banner across the canvas with a title on it.
void banner(Canvas& c, Fonts& fonts, const std::string& title, Col base);

// A five-pointed star: filled gold with facets, or an empty socket.
void goldStar(Canvas& c, float cx, float cy, float r, float turn = 0.0f);
void emptyStar(Canvas& c, float cx, float cy, float r);

// Icons, white unless told otherwise, centred on (cx, cy), about `s` pixels across.
void iconSpeaker(Canvas& c, float cx, float cy, float s, bool on);
void iconArrowLeft(Canvas& c, float cx, float cy, float s, Col col = kWhite);
void iconPlay(Canvas& c, float cx, float cy, float s, Col col = kWhite);
void iconPause(Canvas& c, float cx, float cy, float s, Col col = kWhite);
void iconHome(Canvas& c, float cx, float cy, float s, Col col = kWhite);
void iconRestart(Canvas& c, float cx, float cy, float s, Col col = kWhite);
void iconNext(Canvas& c, float cx, float cy, float s, Col col = kWhite);
void iconBulb(Canvas& c, float cx, float cy, float s, Col glass, Col base);

// Gives what is drawn on `picture` a soft drop shadow and a thin dark rim, in place.
void cutOut(Canvas& picture, float shadowBlur, float dx, float dy, float shadowAlpha,
            float rimWidth, Col rim);

// Paint for a lit, rounded body inside box `b`.
Radial shadedBox(Box b, Col base);
// Brushed metal across box `b` (gold, silver, brass).
Linear metal(Box b, Col base);

}  // namespace assetgen
