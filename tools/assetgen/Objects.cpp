/*
 * Paints a fish, a feather or a gem out of vector shapes, with paintObject as the way in. The
 * painters share no state: they lay shapes on the caller's canvas at fixed coordinates, back to
 * front, so the order of the fills decides what covers what. Tints derive from the caller's main
 * colour, apart from the white highlights, the fish's pupil and the cream shaft of the feather.
 */
#include "tools/assetgen/Objects.h"

#include <tuple>

#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

// One piece of an object: a dark rim, then a lit body.
template <class S>
void part(Canvas& c, const S& s, Col base, float rim = 2.5f) {
    c.fill(grown(s, rim), darken(base, 0.55f));
    c.fill(s, shadedBox(s.bounds(), base));
}
template <class S>
void metalPart(Canvas& c, const S& s, Col base, float rim = 2.5f) {
    c.fill(grown(s, rim), darken(base, 0.6f));
    c.fill(s, metal(s.bounds(), base));
}

void fish(Canvas& c, Col m) {
    const Col fin = darken(m, 0.15f);
    part(c, grown(Poly{{{140, 100}, {184, 62}, {172, 100}, {184, 138}}}, 4), fin);
    part(c, grown(Poly{{{64, 70}, {100, 44}, {122, 70}}}, 4), fin);
    part(c, grown(Poly{{{82, 130}, {108, 156}, {112, 130}}}, 3), fin);
    auto body = Ellipse{92, 100, 62, 40};
    part(c, body, m, 3.0f);
    c.fill(body & HalfPlane{{0, 114}, {0, -1}}, withAlpha(lighten(m, 0.5f), 0.6f));
    for (float x : {84.0f, 114.0f}) {
        // The stripes are cut by the body, so their 100 unit height can't spill past its outline;
        // they cover x 84 to 95 and 114 to 125.
        c.fill(body & RRect{x, 50, x + 11, 150, 5}, hex(0xffffff, 0.7f));
    }
    c.fill(Circle{56, 92, 10}, hex(0xffffff));
    c.fill(Circle{54, 92, 5}, hex(0x1d1626));
    c.fill(Circle{52, 90, 1.8f}, hex(0xffffff));
    c.fill(Stroke{quadCurve({34, 106}, {40, 112}, {48, 110}), 2.0f}, darken(m, 0.5f));
}

void feather(Canvas& c, Col m) {
    Poly vane;
    for (V2 q : cubicCurve({58, 162}, {24, 112}, {96, 42}, {160, 24})) {
        vane.pts.push_back(q);
    }
    for (V2 q : cubicCurve({160, 24}, {160, 84}, {118, 150}, {68, 170})) {
        vane.pts.push_back(q);
    }
    part(c, vane, m);
    for (int i = 1; i < 9; ++i) {
        const float t = i / 9.0f;
        // Dividing by 9 while i runs from 1 to 8 keeps the barbs off both ends of the shaft line;
        // i = 3 puts p near (89, 123).
        const V2 p = V2{56, 170} + (V2{156, 28} - V2{56, 170}) * t;
        c.fill(Segment{p, p + V2{-22, -10}, 1.1f}, withAlpha(darken(m, 0.35f), 0.6f));
        c.fill(Segment{p, p + V2{16, 14}, 1.1f}, withAlpha(darken(m, 0.35f), 0.6f));
    }
    c.fill(Stroke{quadCurve({40, 186}, {96, 112}, {158, 26}), 2.6f}, hex(0xfff6e4));
}

void gem(Canvas& c, Col m) {
    const V2 t0{66, 44}, t1{134, 44}, l{34, 74}, r{166, 74}, bottom{100, 176};
    const V2 c0{78, 74}, c1{122, 74};
    // The rim is the whole silhouette grown by 4. The six facets after it share corners and tile
    // that silhouette exactly, so move a corner through its named point or the dark rim colour
    // shows in the gap.
    c.fill(grown(Poly{{t0, t1, r, bottom, l}}, 4), darken(m, 0.6f));
    c.fill(Poly{{t0, t1, c1, c0}}, lighten(m, 0.55f));
    c.fill(Poly{{t0, c0, l}}, lighten(m, 0.3f));
    c.fill(Poly{{t1, r, c1}}, lighten(m, 0.15f));
    c.fill(Poly{{l, c0, bottom}}, m);
    c.fill(Poly{{c0, c1, bottom}}, lighten(m, 0.2f));
    c.fill(Poly{{c1, r, bottom}}, darken(m, 0.3f));
    c.fill(grown(starShape(128, 54, 12, 2.5f, 4), 0.5f), hex(0xffffff, 0.9f));
}

}  // namespace

void paintObject(Canvas& c, Obj kind, Col main) {
    switch (kind) {
        case Obj::Fish:
            fish(c, main);
            break;
        case Obj::Feather:
            feather(c, main);
            break;
        case Obj::Gem:
            gem(c, main);
            break;
    }
}

}  // namespace assetgen
