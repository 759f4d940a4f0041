/*
 * Builds finished pieces of art by stacking shapes on a Canvas from back to front: first a shadow,
 * then darker rims, a gradient face and a pale highlight. Later fills cover earlier ones, so the
 * order of calls is part of the look. Lettering takes its masks from Fonts, centres them and tints
 * them, and the button and banner painters end by calling it for their labels. Most icons combine
 * their parts into one shape and hand it to a shared helper that lays the shadow and the colour.
 * The last step for a cut-out picture takes its alpha, rebuilds it on a new canvas over a shadow
 * and a rim, and replaces the original.
 */
#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

// The mask with `m` pixels of empty room around it, so that blurring does not clip.
Mask padded(const Mask& in, int m) {
    // The origin moves up and left by `m` while each side grows by 2 * m, so the content keeps its
    // place: a 10 x 6 mask at (5, 5) padded by 7 becomes 24 x 20 at (-2, -2).
    Mask out;
    out.x0 = in.x0 - m;
    out.y0 = in.y0 - m;
    out.w = in.w + 2 * m;
    out.h = in.h + 2 * m;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0.0f);
    for (int y = 0; y < in.h; ++y) {
        for (int x = 0; x < in.w; ++x) {
            out.a[static_cast<size_t>(y + m) * out.w + (x + m)] =
                in.a[static_cast<size_t>(y) * in.w + x];
        }
    }
    return out;
}

// Works from the mask's own size, so a fill and its wider rim line up when both are given the same
// centre. The origin is rounded to a whole pixel: width 11 centred on 50 starts at 45.
void centre(Mask& m, float cx, float cy) {
    m.x0 = static_cast<int>(std::lround(cx - m.w * 0.5f));
    m.y0 = static_cast<int>(std::lround(cy - m.h * 0.5f));
}

}  // namespace

void drawText(Canvas& c, Fonts& fonts, const std::string& text, float cx, float cy, TextStyle style,
              float maxWidth) {
    int size = style.size;
    // Steps down one size at a time and stops at 8 even if the text is still too wide, so very
    // long text can exceed `maxWidth`. The test uses the full outline width, which the shrunken
    // text may no longer have.
    while (size > 8 && fonts.width(text, size, style.bold) + 2.0f * style.outlineWidth > maxWidth) {
        size -= 1;
    }
    // The outline shrinks with the text, in whole pixels: width 4 at size 40 becomes 3 at size 30.
    // It can reach 0, and then no rim is drawn. The max keeps a style size of 0 from dividing by
    // zero.
    const int ow = style.outlineWidth * size / std::max(1, style.size);
    Mask fill = fonts.render(text, size, style.bold, 0);
    if (fill.w == 0) {
        return;
    }
    centre(fill, cx, cy);
    Mask rim;
    if (ow > 0) {
        rim = fonts.render(text, size, style.bold, ow);
        centre(rim, cx, cy);
    }
    if (style.shadow.a > 0.0f) {
        // Room for the blur to spread into. A blur of 2 gives 7 pixels, and Mask::blur then
        // reaches 6.
        const int margin = static_cast<int>(std::ceil(style.shadowBlur * 3.0f)) + 1;
        // The shadow is cast by the widest layer, so it follows the rim when there is one.
        Mask sh = padded(ow > 0 ? rim : fill, margin);
        sh.blur(style.shadowBlur);
        sh.y0 += static_cast<int>(std::lround(style.shadowDy));
        c.fillMask(sh, style.shadow);
    }
    if (ow > 0) {
        c.fillMask(rim, style.outline);
    }
    c.fillMask(fill, vgrad(static_cast<float>(fill.y0), style.top,
                           static_cast<float>(fill.y0 + fill.h), style.bottom));
}

// Each inner layer is inset a little and its radius reduced by the same amount, which keeps the
// corners concentric. A radius that turns negative is treated as 0 by RRect::dist.
void glossyRect(Canvas& c, Box b, float radius, Col base) {
    const float h = b.y1 - b.y0;
    c.shadow(RRect{b.x0, b.y0, b.x1, b.y1, radius}, 0, h * 0.06f, 3.0f, hex(0x000000, 0.45f));
    c.fill(RRect{b.x0, b.y0, b.x1, b.y1, radius}, darken(base, 0.5f));
    c.fill(RRect{b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2, radius - 2}, darken(base, 0.22f));
    // The face stops short of the bottom edge and leaves a dark lip that reads as thickness: 8
    // pixels for a height of 100, and 4 for heights of 50 or less.
    const float faceBottom = b.y1 - std::max(4.0f, h * 0.08f);
    c.fill(RRect{b.x0 + 3, b.y0 + 3, b.x1 - 3, faceBottom, radius - 3},
           Linear{{0, b.y0},
                  {0, faceBottom},
                  {{0, lighten(base, 0.35f)}, {0.55f, base}, {1, darken(base, 0.08f)}}});
    const float glossBottom = b.y0 + (faceBottom - b.y0) * 0.5f;
    // The highlight covers the upper half of the face and is pulled in at the sides by part of the
    // radius, so it stays clear of the rounded corners.
    c.fill(RRect{b.x0 + radius * 0.45f + 4, b.y0 + 5, b.x1 - radius * 0.45f - 4, glossBottom,
                 std::max(2.0f, (glossBottom - b.y0 - 5) * 0.5f)},
           vgrad(b.y0 + 5, hex(0xffffff, 0.6f), glossBottom, hex(0xffffff, 0.06f)));
}

void glossyCircle(Canvas& c, float cx, float cy, float r, Col base) {
    c.shadow(Circle{cx, cy, r}, 0, r * 0.08f, 3.0f, hex(0x000000, 0.45f));
    c.fill(Circle{cx, cy, r}, darken(base, 0.5f));
    c.fill(Circle{cx, cy, r - 2}, darken(base, 0.22f));
    // Raising the face leaves more rim below than above: with r = 50 it has radius 46 and sits 2
    // higher, so 2 pixels show at the top and 6 at the bottom.
    c.fill(Circle{cx, cy - r * 0.04f, r - 4},
           Linear{{0, cy - r},
                  {0, cy + r},
                  {{0, lighten(base, 0.4f)}, {0.55f, base}, {1, darken(base, 0.1f)}}});
    c.fill(Ellipse{cx, cy - r * 0.45f, r * 0.62f, r * 0.36f},
           vgrad(cy - r * 0.8f, hex(0xffffff, 0.6f), cy - r * 0.1f, hex(0xffffff, 0.05f)));
}

void pillButton(Canvas& c, Fonts& fonts, const std::string& label, Col base, float iconRoom) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The uneven margins leave more room under the button, where its shadow falls.
    const Box b{4, 3, w - 4, h - 7};
    glossyRect(c, b, (b.y1 - b.y0) * 0.5f, base);
    TextStyle st;
    st.size = static_cast<int>(h * 0.4f);
    st.outline = darken(base, 0.55f);
    st.outlineWidth = std::max(2, static_cast<int>(h * 0.04f));
    st.bottom = hex(0xfff6d8);
    st.shadowDy = 2;
    // Moving the centre by half of `iconRoom` and cutting the width by all of it keeps the label
    // centred in what is left. With w = 300 and room 40 it is centred on 170 and may be 216 wide,
    // from 62 to 278.
    drawText(c, fonts, label, w * 0.5f + iconRoom * 0.5f, h * 0.44f, st, w - 44.0f - iconRoom);
}

void banner(Canvas& c, Fonts& fonts, const std::string& title, Col base) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const Col tail = darken(base, 0.25f), fold = darken(base, 0.55f);
    // Tails behind the band, with a notch cut into each end.
    for (int side = 0; side < 2; ++side) {
        // Mirrors a fraction of the width for the second side. This reverses the order of the
        // polygon's points, which Poly::dist allows because its sign does not depend on winding.
        auto X = [&](float f) { return side == 0 ? w * f : w * (1.0f - f); };
        Poly t{{{X(0.02f), h * 0.34f},
                {X(0.17f), h * 0.34f},
                {X(0.17f), h * 0.92f},
                {X(0.02f), h * 0.92f},
                {X(0.075f), h * 0.63f}}};
        c.shadow(t, 0, 3, 3, hex(0x000000, 0.35f));
        c.fill(t, vgrad(h * 0.34f, tail, h * 0.92f, darken(tail, 0.2f)));
        // The fold starts just above the band's lower edge at 0.8 * h, so the band painted next
        // hides its top and leaves no gap.
        c.fill(Poly{{{X(0.1f), h * 0.78f}, {X(0.17f), h * 0.92f}, {X(0.17f), h * 0.78f}}}, fold);
    }
    glossyRect(c, Box{w * 0.1f, h * 0.06f, w * 0.9f, h * 0.8f}, h * 0.16f, base);
    // Stitching along the band.
    for (float y : {h * 0.14f, h * 0.68f}) {
        for (float x = w * 0.14f; x < w * 0.86f; x += 14.0f) {
            c.fill(Segment{{x, y}, {x + 6.0f, y}, 1.0f}, hex(0xffffff, 0.35f));
        }
    }
    TextStyle st;
    st.size = static_cast<int>(h * 0.42f);
    st.outline = darken(base, 0.6f);
    st.outlineWidth = std::max(2, static_cast<int>(h * 0.045f));
    st.bottom = hex(0xfff1c4);
    // The width limit equals the stitched span, from 0.14 to 0.86 of the canvas.
    drawText(c, fonts, title, w * 0.5f, h * 0.41f, st, w * 0.72f);
}

// Growing a star pushes its edge out and rounds its points. The brown star reaches about 0.98 * r
// and the gold one 0.86 * r, and the difference shows as the rim.
void goldStar(Canvas& c, float cx, float cy, float r, float turn) {
    const Poly outer = starShape(cx, cy, r * 0.9f, r * 0.45f, 5, turn);
    c.shadow(grown(outer, r * 0.08f), 0, r * 0.08f, r * 0.1f, hex(0x000000, 0.4f));
    c.fill(grown(outer, r * 0.08f), hex(0xa85a00));
    const Poly body = starShape(cx, cy, r * 0.8f, r * 0.41f, 5, turn);
    c.fill(grown(body, r * 0.06f), Radial{{cx - r * 0.3f, cy - r * 0.35f},
                                          r * 1.2f,
                                          {{0, hex(0xfff6b0)},
                                           {0.35f, hex(0xffd21f)},
                                           {0.8f, hex(0xf59a00)},
                                           {1, hex(0xe07800)}}});
    // Bevel: the left half of each arm a shade lighter, the right half a shade darker.
    for (int i = 0; i < 5; ++i) {
        // Relies on the point order of starShape: even indices are tips, and the odd one after
        // each tip is the next inner corner clockwise. Adding 9 modulo 10 steps back one point, so
        // for tip 0 it wraps round to corner 9.
        const V2 tip = body.pts[static_cast<size_t>(i * 2)];
        const V2 right = body.pts[static_cast<size_t>(i * 2 + 1)];
        const V2 left = body.pts[static_cast<size_t>((i * 2 + 9) % 10)];
        c.fill(Poly{{{cx, cy}, left, tip}}, hex(0xffffff, 0.16f));
        c.fill(Poly{{{cx, cy}, tip, right}}, hex(0x8a3c00, 0.12f));
    }
    c.fill(Ellipse{cx - r * 0.22f, cy - r * 0.3f, r * 0.16f, r * 0.09f}, hex(0xffffff, 0.7f));
}

void emptyStar(Canvas& c, float cx, float cy, float r) {
    const Poly s = starShape(cx, cy, r * 0.86f, r * 0.43f);
    c.fill(grown(s, r * 0.08f), hex(0x2a1c40, 0.55f));
    c.fill(outline(grown(s, r * 0.05f), std::max(1.0f, r * 0.05f)), hex(0xffffff, 0.55f));
}

void iconSpeaker(Canvas& c, float cx, float cy, float s, bool on) {
    const Col col = kWhite;
    // Shifts the speaker left to make room for the waves or the cross on its right.
    const float ox = on ? -0.12f * s : -0.1f * s;
    // Box and cone overlap by 0.04 * s, so their union has no seam.
    auto body =
        RRect{cx + ox - 0.34f * s, cy - 0.15f * s, cx + ox - 0.1f * s, cy + 0.15f * s, 0.04f * s} |
        Poly{{{cx + ox - 0.14f * s, cy - 0.15f * s},
              {cx + ox + 0.12f * s, cy - 0.38f * s},
              {cx + ox + 0.12f * s, cy + 0.38f * s},
              {cx + ox - 0.14f * s, cy + 0.15f * s}}};
    c.shadow(body, 0, 2, 2, hex(0x000000, 0.3f));
    c.fill(grown(body, 0.02f * s), col);
    if (on) {
        for (float rr : {0.26f, 0.42f}) {
            // The wedge cuts each ring down to an arc facing right. Pie angles run clockwise from
            // the top, so it spans about 49 to 131 degrees, evenly around 90. Its radius exceeds
            // the larger ring, so it trims by angle alone.
            auto wave = Ring{cx + ox + 0.1f * s, cy, rr * s, 0.045f * s} &
                        Pie{cx + ox + 0.1f * s, cy, 0.6f * s, kPi * 0.27f, kPi * 0.46f};
            c.shadow(wave, 0, 2, 2, hex(0x000000, 0.3f));
            c.fill(wave, col);
        }
    } else {
        const float x = cx + ox + 0.36f * s, d = 0.14f * s;
        auto cross = Segment{{x - d, cy - d}, {x + d, cy + d}, 0.05f * s} |
                     Segment{{x - d, cy + d}, {x + d, cy - d}, 0.05f * s};
        c.shadow(cross, 0, 2, 2, hex(0x000000, 0.3f));
        c.fill(cross, col);
    }
}

namespace {
// A template because each combination of shapes has its own type. Passing the whole icon as one
// shape casts a single shadow, where separate parts would drop shadows on each other.
template <class S>
void iconFill(Canvas& c, const S& shape, Col col) {
    c.shadow(shape, 0, 2, 2, hex(0x000000, 0.35f));
    c.fill(shape, col);
}
}  // namespace

void iconArrowLeft(Canvas& c, float cx, float cy, float s, Col col) {
    iconFill(c,
             grown(Poly{{{cx - 0.42f * s, cy},
                         {cx - 0.04f * s, cy - 0.36f * s},
                         {cx - 0.04f * s, cy - 0.14f * s},
                         {cx + 0.4f * s, cy - 0.14f * s},
                         {cx + 0.4f * s, cy + 0.14f * s},
                         {cx - 0.04f * s, cy + 0.14f * s},
                         {cx - 0.04f * s, cy + 0.36f * s}}},
                   0.03f * s),
             col);
}

void iconPlay(Canvas& c, float cx, float cy, float s, Col col) {
    iconFill(c,
             grown(Poly{{{cx - 0.26f * s, cy - 0.34f * s},
                         {cx + 0.36f * s, cy},
                         {cx - 0.26f * s, cy + 0.34f * s}}},
                   0.05f * s),
             col);
}

void iconPause(Canvas& c, float cx, float cy, float s, Col col) {
    iconFill(c,
             RRect{cx - 0.3f * s, cy - 0.36f * s, cx - 0.08f * s, cy + 0.36f * s, 0.06f * s} |
                 RRect{cx + 0.08f * s, cy - 0.36f * s, cx + 0.3f * s, cy + 0.36f * s, 0.06f * s},
             col);
}

void iconHome(Canvas& c, float cx, float cy, float s, Col col) {
    // The door is subtracted after the house is grown, so it keeps its own width. It runs down to
    // 0.5 * s, past the floor at 0.41 * s, so the opening cuts through the bottom edge and its
    // lower rounded corners fall outside.
    auto house = grown(Poly{{{cx, cy - 0.42f * s},
                             {cx + 0.44f * s, cy - 0.02f * s},
                             {cx + 0.3f * s, cy - 0.02f * s},
                             {cx + 0.3f * s, cy + 0.38f * s},
                             {cx - 0.3f * s, cy + 0.38f * s},
                             {cx - 0.3f * s, cy - 0.02f * s},
                             {cx - 0.44f * s, cy - 0.02f * s}}},
                       0.03f * s) -
                 RRect{cx - 0.09f * s, cy + 0.1f * s, cx + 0.09f * s, cy + 0.5f * s, 0.03f * s};
    iconFill(c, house, col);
}

void iconRestart(Canvas& c, float cx, float cy, float s, Col col) {
    const float r = 0.3f * s;
    const float a = kPi * 0.2f;  // the arc runs clockwise from here, leaving a gap at the top
    // The arc starts at 36 degrees and sweeps 297, ending at 333, which leaves a gap of 63
    // degrees.
    auto arc = Ring{cx, cy, r, 0.085f * s} & Pie{cx, cy, s, a, kPi * 1.65f};
    // Arrow head at the start of the arc, pointing back into the gap.
    const V2 at{cx + std::sin(a) * r, cy - std::cos(a) * r};
    // Unit vectors at the start of the arc: `back` is the anticlockwise tangent and `out` points
    // away from the centre. The tip goes along `back`, the two base corners to either side along
    // `out`.
    const V2 back{-std::cos(a), -std::sin(a)};
    const V2 out{std::sin(a), -std::cos(a)};
    auto head = Poly{{at + back * (0.24f * s), at + out * (0.21f * s), at - out * (0.21f * s)}};
    iconFill(c, arc | grown(head, 0.02f * s), col);
}

void iconNext(Canvas& c, float cx, float cy, float s, Col col) {
    auto tri = [&](float x) {
        return grown(Poly{{{x - 0.2f * s, cy - 0.3f * s},
                           {x + 0.18f * s, cy},
                           {x - 0.2f * s, cy + 0.3f * s}}},
                     0.04f * s);
    };
    // The triangles sit 0.32 * s apart but are 0.38 * s wide, so they overlap and merge into one
    // outline.
    iconFill(c, tri(cx - 0.1f * s) | tri(cx + 0.22f * s), col);
}

void iconBulb(Canvas& c, float cx, float cy, float s, Col glass, Col base) {
    auto bulb = smoothUnion(
        Circle{cx, cy - 0.1f * s, 0.3f * s},
        RRect{cx - 0.14f * s, cy + 0.05f * s, cx + 0.14f * s, cy + 0.3f * s, 0.05f * s}, 0.08f * s);
    c.fill(bulb, glass);
    c.fill(Ellipse{cx - 0.12f * s, cy - 0.2f * s, 0.07f * s, 0.1f * s}, hex(0xffffff, 0.45f));
    for (int i = 0; i < 3; ++i) {
        // Bands 0.055 * s tall at a pitch of 0.07 * s leave thin gaps. With s = 100 they start 30,
        // 37 and 44 below the centre, directly under the neck.
        const float y = cy + 0.3f * s + i * 0.07f * s;
        c.fill(RRect{cx - 0.15f * s, y, cx + 0.15f * s, y + 0.055f * s, 0.025f * s}, base);
    }
    // The filament: two wires and a little coil between them.
    const Col wire = withAlpha(darken(glass, 0.45f), 0.85f);
    const float top = cy - 0.08f * s, wx = 0.075f * s;
    c.fill(Segment{{cx - wx, cy + 0.12f * s}, {cx - wx, top}, 0.014f * s}, wire);
    c.fill(Segment{{cx + wx, cy + 0.12f * s}, {cx + wx, top}, 0.014f * s}, wire);
    std::vector<V2> coil;
    // Three full sine waves in 24 steps, 8 per wave. The sine is zero at both ends, so the coil
    // meets the tops of the two wires.
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        coil.push_back({cx - wx + 2.0f * wx * t, top - std::sin(t * kPi * 6.0f) * 0.025f * s});
    }
    c.fill(Stroke{coil, 0.014f * s}, wire);
}

void cutOut(Canvas& picture, float shadowBlur, float dx, float dy, float shadowAlpha,
            float rimWidth, Col rim) {
    // The alpha is taken once, before anything is added, and copied for shadow and rim, so neither
    // effect feeds the other. The new canvas has the picture's size, so a shadow or rim running
    // past its edge is lost.
    const float margin = shadowBlur * 3.0f + rimWidth + 2.0f;
    const Mask alpha = picture.alphaMask(margin);
    Canvas out(picture.width(), picture.height());
    if (shadowAlpha > 0.0f) {
        Mask sh = alpha;
        sh.blur(shadowBlur);
        sh.x0 += static_cast<int>(std::lround(dx));
        sh.y0 += static_cast<int>(std::lround(dy));
        out.fillMask(sh, hex(0x000000, shadowAlpha));
    }
    if (rimWidth > 0.0f) {
        Mask r = alpha;
        r.blur(rimWidth * 0.6f);
        for (float& v : r.a) {
            // Blurring spreads the edge outwards, and multiplying by 3 hardens it again: coverage
            // of 0.2 becomes 0.6, and anything from a third up is solid.
            v = std::clamp(v * 3.0f, 0.0f, 1.0f);
        }
        out.fillMask(r, rim);
    }
    out.draw(picture, 0, 0, 1.0f);
    picture = out;
}

Radial shadedBox(Box b, Col base) {
    // Half the longer side, so the gradient stays round in an oblong box: 200 x 100 gives a radius
    // of 100.
    const float r = std::max(b.x1 - b.x0, b.y1 - b.y0) * 0.5f;
    return shaded((b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f, r, base);
}

Linear metal(Box b, Col base) {
    // Runs corner to corner, and the alternating light and dark stops give the streaks of
    // reflected light.
    return Linear{{b.x0, b.y0},
                  {b.x1, b.y1},
                  {{0, lighten(base, 0.55f)},
                   {0.35f, base},
                   {0.55f, lighten(base, 0.3f)},
                   {0.8f, darken(base, 0.28f)},
                   {1, darken(base, 0.1f)}}};
}

}  // namespace assetgen
