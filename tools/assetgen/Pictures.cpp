/*
 * Paints the game's interface pictures, from the title and buttons to the hint meter, level cards,
 * posters and spark. Each public function makes a fresh canvas of fixed size (textButton takes its
 * size from the caller), lays shapes and text on it from back to front, and returns it, so later
 * fills cover earlier ones. Coordinates are plain pixels tied to those sizes, so changing a canvas
 * means moving what is drawn on it. Larger artwork is painted on a second canvas first, then
 * scaled in or clipped to a rounded window through CanvasPaint.
 */
#include "tools/assetgen/Pictures.h"

#include <string>
#include <tuple>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Scenes.h"

namespace assetgen {

namespace {

// Paint that reads another canvas (to clip artwork into a shape).
struct CanvasPaint {
    // Held by reference, so the source canvas must outlive the fill that uses this paint. The
    // offset stays 0 in both uses here, because the artwork canvas has the same size as the
    // target.
    const Canvas& src;
    float dx = 0, dy = 0;
    Col operator()(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x - dx), 0, src.width() - 1);
        const int iy = std::clamp(static_cast<int>(y - dy), 0, src.height() - 1);
        const float* p = src.pixel(ix, iy);
        if (p[3] <= 0.0f) {
            return {0, 0, 0, 0};
        }
        // Stored colour is premultiplied by alpha, so it is divided back out: 0.3 red at alpha 0.5
        // returns 0.6. The test above keeps fully clear pixels from dividing by zero.
        return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
    }
};

TextStyle labelStyle(int size, Col outline, int outlineWidth) {
    TextStyle st;
    st.size = size;
    st.outline = outline;
    st.outlineWidth = outlineWidth;
    st.bottom = hex(0xfff3d0);
    return st;
}

void drawIcon(Canvas& c, Icon icon, float cx, float cy, float s) {
    switch (icon) {
        case Icon::Play:
            iconPlay(c, cx, cy, s);
            break;
        case Icon::Home:
            iconHome(c, cx, cy, s);
            break;
        case Icon::Restart:
            iconRestart(c, cx, cy, s);
            break;
        case Icon::Next:
            iconNext(c, cx, cy, s);
            break;
        case Icon::Back:
            iconArrowLeft(c, cx, cy, s);
            break;
        case Icon::None:
            break;
    }
}

// A little sparkle: a four-pointed star with a soft halo.
void twinkle(Canvas& c, float x, float y, float r, Col col) {
    c.glow(Circle{x, y, r * 0.3f}, r * 0.4f, withAlpha(col, 0.7f));
    c.fill(grown(starShape(x, y, r, r * 0.18f, 4), r * 0.04f), col);
}

}  // namespace

Canvas titleLogo(Fonts& fonts) {
    Canvas c(520, 260);
    // A quill leaning behind the first letter, a magnifier over the last.
    Canvas quill(kObjectSpace, kObjectSpace);
    paintObject(quill, Obj::Feather, hex(0x7a5ae0));
    // Scaled by 0.56, the 200 unit feather covers 112 pixels, from x 4 to 116; it is drawn before
    // the text, so the letters lie over it.
    c.draw(quill, 4, 6, 0.56f);
    TextStyle st;
    st.size = 112;
    st.top = hex(0xfff2a8);
    st.bottom = hex(0xffa21f);
    st.outline = hex(0x3a1a5a);
    st.outlineWidth = 8;
    st.shadow = hex(0x000000, 0.45f);
    st.shadowDy = 7;
    st.shadowBlur = 4;
    drawText(c, fonts, "Quillory", 262, 104, st, 460);
    const float mx = 452, my = 58;
    // Handle, lens and rim hang off the centre (mx, my), so the glass moves as one. The wide dark
    // segment under the narrower brown one leaves an outline, and the lens fill is see-through so
    // the letter behind it still reads.
    c.fill(Segment{{mx + 24, my + 24}, {mx + 50, my + 52}, 9}, hex(0x3a1a5a));
    c.fill(Segment{{mx + 26, my + 26}, {mx + 48, my + 50}, 6}, hex(0x9a5a2a));
    c.fill(Circle{mx, my, 30}, hex(0xbfe8ff, 0.35f));
    c.fill(Ring{mx, my, 32, 7}, hex(0x3a1a5a));
    c.fill(Ring{mx, my, 32, 4.5f}, metal(Box{mx - 36, my - 36, mx + 36, my + 36}, hex(0xf2c230)));
    c.fill(Stroke{quadCurve({mx - 18, my - 6}, {mx - 16, my - 18}, {mx - 4, my - 20}), 3.0f},
           hex(0xffffff, 0.75f));
    // The ribbon underneath.
    Canvas ribbon(360, 78);
    banner(ribbon, fonts, "Seek & Find", hex(0xe8503a));
    c.draw(ribbon, 80, 172, 1.0f);
    twinkle(c, 36, 190, 14, hex(0xfff6c0));
    twinkle(c, 486, 150, 11, hex(0xfff6c0));
    twinkle(c, 400, 18, 9, hex(0xffffff));
    return c;
}

Canvas titleBanner(Fonts& fonts, const char* title, Col base) {
    Canvas c(420, 110);
    banner(c, fonts, title, base);
    return c;
}

Canvas textButton(Fonts& fonts, const char* label, Col base, int w, int h, Icon icon) {
    Canvas c(w, h);
    // Icon and spacing scale with the height, not the width: at h = 100 the room is 55 and the
    // icon of size 46 is centred at (58, 44).
    const float iconRoom = icon == Icon::None ? 0.0f : h * 0.55f;
    pillButton(c, fonts, label, base, iconRoom);
    if (icon != Icon::None) {
        drawIcon(c, icon, h * 0.58f, h * 0.44f, h * 0.46f);
    }
    return c;
}

Canvas soundButton(bool soundOn) {
    Canvas c(84, 84);
    glossyCircle(c, 42, 40, 36, soundOn ? hex(0x3ab04a) : hex(0xc8504a));
    iconSpeaker(c, 42, 39, 44, soundOn);
    return c;
}

Canvas backButton(Fonts& fonts) {
    Canvas c(96, 72);
    glossyRect(c, Box{4, 3, 92, 66}, 18, hex(0xf08a2a));
    iconArrowLeft(c, 48, 25, 32);
    TextStyle st = labelStyle(16, darken(hex(0xf08a2a), 0.6f), 2);
    st.shadowDy = 1;
    drawText(c, fonts, "BACK", 48, 50, st, 80);
    return c;
}

Canvas roundButton(Icon icon, Col base) {
    Canvas c(100, 100);
    glossyCircle(c, 50, 48, 44, base);
    drawIcon(c, icon, 50, 47, 46);
    return c;
}

Canvas pauseButton() {
    Canvas c(120, 120);
    glossyCircle(c, 60, 57, 52, hex(0x2aa0d0));
    iconPause(c, 60, 56, 54);
    return c;
}

Canvas hintMeter(Fonts& fonts, int step) {
    Canvas c(160, 160);
    // Maps steps 1 to 60 onto 0 to 1: step 1 is empty, step 30 gives about 0.49. Steps outside the
    // range are clamped, so 0 fills no more than 1 does.
    const float f = static_cast<float>(std::clamp(step, 1, 60) - 1) / 59.0f;
    const bool full = step >= 60;
    const float cx = 80, cy = 80;
    if (full) {
        c.glow(Circle{cx, cy, 68}, 7, hex(0xffd040, 0.9f));
    }
    c.shadow(Circle{cx, cy, 70}, 0, 4, 4, hex(0x000000, 0.45f));
    const Col rim = full ? hex(0xf2c230) : hex(0x8a9ab8);
    c.fill(Circle{cx, cy, 70}, darken(rim, 0.6f));
    c.fill(Circle{cx, cy, 68}, metal(Box{cx - 68, cy - 68, cx + 68, cy + 68}, rim));
    c.fill(Circle{cx, cy, 58}, darken(rim, 0.55f));
    c.fill(Circle{cx, cy, 56}, vgrad(cy - 56, hex(0x141c44), cy + 56, hex(0x2a3a7a)));
    if (f > 0.0f) {
        // Squaring f holds the liquid blue for longer: at step 30 it is about a quarter of the way
        // to gold.
        const Col liquid = mix(hex(0x3ac8ff), hex(0xffc928), f * f);
        // The well is 112 tall, from y 136 up to 24, so step 30 puts the surface near y 81.
        const float level = (cy + 56) - f * 112.0f;
        Terrain t;
        t.bottom = 200;
        for (int x = 0; x <= 160; ++x) {
            // One height for each pixel column, 161 in all. The wave shifts its phase by 0.6 a
            // step so the surface changes between steps, and the full meter is flat.
            t.top.push_back(level + (full ? 0.0f : 3.0f * std::sin(x * 0.11f + step * 0.6f)));
        }
        // Cutting by the circle keeps the liquid in the well, one pixel inside its 56 radius; the
        // bubbles are cut by the same shape, so none float above the surface.
        auto fillShape = Circle{cx, cy, 55} & t;
        c.fill(fillShape, vgrad(level, lighten(liquid, 0.35f), cy + 56, darken(liquid, 0.25f)));
        Rng rng(static_cast<uint32_t>(step));
        for (int i = 0; i < 4; ++i) {
            const float bx = rng.range(cx - 36, cx + 36), by = rng.range(level + 6, cy + 50);
            c.fill(Circle{bx, by, rng.range(1.5f, 3.5f)} & fillShape, hex(0xffffff, 0.45f));
        }
    }
    // Progress along the rim.
    if (f > 0.0f) {
        // The arc is the ring cut by a wedge that opens with f, about 177 degrees at step 30 and
        // the whole turn at 60.
        c.fill(Ring{cx, cy, 63, 3.5f} & Pie{cx, cy, 80, 0, f * 2.0f * kPi},
               full ? hex(0xfff6c0) : hex(0x7ae8ff));
    }
    const Col glass = full ? hex(0xfff07a) : hex(0xffffff, 0.35f + 0.3f * f);
    if (full) {
        c.glow(Circle{cx, cy - 10, 24}, 10, hex(0xfff0a0, 0.8f));
    }
    // When full, the bulb shrinks from 70 to 62 and rises by 10 to make room for the word below
    // it.
    iconBulb(c, cx, full ? cy - 14 : cy - 4, full ? 62 : 70, glass,
             full ? hex(0xc8c8d8) : hex(0x9aa0b8, 0.7f));
    c.fill(Ellipse{cx - 18, cy - 30, 26, 13}, hex(0xffffff, 0.14f));
    if (full) {
        TextStyle st = labelStyle(30, hex(0x8a3a00), 3);
        drawText(c, fonts, "HINT", cx, cy + 30, st, 100);
        twinkle(c, 30, 30, 12, hex(0xffffff));
        twinkle(c, 132, 36, 9, hex(0xfff6c0));
        twinkle(c, 136, 128, 8, hex(0xffffff));
    }
    return c;
}

Canvas levelButton(Fonts& fonts, int level, const Canvas& scene) {
    // 300 x 220: the columns of the level strip are 400 units apart, its rows 275.
    Canvas c(300, 220);
    const Box frame{8, 6, 292, 212};
    c.shadow(RRect{frame.x0, frame.y0, frame.x1, frame.y1, 30}, 0, 5, 5, hex(0x000000, 0.45f));
    c.fill(RRect{frame.x0, frame.y0, frame.x1, frame.y1, 30}, hex(0x4a2a14));
    c.fill(RRect{frame.x0 + 2, frame.y0 + 2, frame.x1 - 2, frame.y1 - 2, 28},
           metal(frame, hex(0xf2c230)));
    // The level's own scene, filling the card's window across and cropped top and bottom.
    const Box inner{18, 16, 282, 202};
    Canvas art(300, 220);
    // The scale fits the window's width of 264, and the offset below centres the height: a 1056 x
    // 792 scene scales by 0.25 to 198 high and starts at y 10, losing 6 pixels at top and bottom
    // of the 186 high window. The scene must not have zero width.
    const float s = (inner.x1 - inner.x0) / static_cast<float>(scene.width());
    const float h = scene.height() * s;
    art.draw(scene, inner.x0, (inner.y0 + inner.y1 - h) * 0.5f, s);
    c.fill(RRect{inner.x0 - 2, inner.y0 - 2, inner.x1 + 2, inner.y1 + 2, 23}, hex(0x4a2a14));
    c.fill(RRect{inner.x0, inner.y0, inner.x1, inner.y1, 21}, CanvasPaint{art});
    // Darkens from clear at y 110 to just over half at the bottom edge, so the scene name at y 146
    // reads over bright scenes.
    c.fill(RRect{inner.x0, inner.y0, inner.x1, inner.y1, 21},
           Linear{{0, 110}, {0, 202}, {{0, hex(0x000000, 0.0f)}, {1, hex(0x000000, 0.55f)}}});
    c.fill(RRect{inner.x0 + 6, inner.y0 + 4, inner.x1 - 6, inner.y0 + 34, 16},
           vgrad(inner.y0 + 4, hex(0xffffff, 0.35f), inner.y0 + 34, hex(0xffffff, 0.0f)));
    glossyCircle(c, 150, 80, 46, hsv(18.0f + level * 34.0f, 0.7f, 0.95f));
    TextStyle st = labelStyle(60, hex(0x2b1d3a), 4);
    drawText(c, fonts, std::to_string(level), 150, 78, st, 80);
    TextStyle name = labelStyle(20, hex(0x2b1d3a), 2);
    name.shadowDy = 1;
    drawText(c, fonts, levelSceneName(level), 150, 146, name, 240);
    return c;
}

Canvas starsOverlay(int stars) {
    // Centred on a level button, the stars sit on its lower edge below the number and name.
    Canvas c(300, 220);
    // The middle star is larger and set 6 higher; the canvas must keep levelButton's size for
    // these places to line up with the card.
    const V2 places[3] = {{60, 196}, {150, 190}, {240, 196}};
    const float radii[3] = {22, 26, 22};
    for (int i = 0; i < 3; ++i) {
        // A count of 0 or less gives three empty stars, 3 or more gives three gold.
        if (i < stars) {
            goldStar(c, places[i].x, places[i].y, radii[i]);
        } else {
            emptyStar(c, places[i].x, places[i].y, radii[i]);
        }
    }
    return c;
}

namespace {

void gemGame(Canvas& art, Fonts& fonts) {
    art.fill(RRect{0, 0, 500, 400, 0}, vgrad(0, hex(0x3a1a7a), 400, hex(0x8a2aa8)));
    const Col colours[5] = {hex(0xff3a6a), hex(0x3ad0ff), hex(0x6aff5a), hex(0xffd23a),
                            hex(0xb07aff)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            Canvas g(kObjectSpace, kObjectSpace);
            // Each row starts two colours further on: row 0 runs 0 1 2 3 4, row 1 runs 2 3 4 0 1,
            // so no gem sits beside or directly above its own colour. A fresh canvas for each gem
            // matters, since paintObject does not clear what it paints on.
            paintObject(g, Obj::Gem, colours[(row * 2 + col) % 5]);
            const float x = 38.0f + col * 88.0f, y = 100.0f + row * 70.0f;
            art.fill(RRect{x - 4, y - 4, x + 80, y + 72, 12}, hex(0xffffff, 0.08f));
            art.draw(g, x + 2, y - 2, 0.38f);
        }
    }
    TextStyle st = labelStyle(56, hex(0x2a0a4a), 5);
    st.top = hex(0xfff6c0);
    st.bottom = hex(0xffb02a);
    drawText(art, fonts, "Gem Cascade", 250, 64, st, 420);
}

void rocketGame(Canvas& art, Fonts& fonts) {
    art.fill(RRect{0, 0, 500, 400, 0}, vgrad(0, hex(0x0a0a30), 400, hex(0x2a1a6a)));
    Rng rng(401);
    for (int i = 0; i < 90; ++i) {
        art.fill(Circle{rng.range(0, 500), rng.range(0, 400), rng.range(0.6f, 2.0f)},
                 hex(0xffffff, rng.range(0.4f, 1.0f)));
    }
    art.fill(Circle{390, 120, 70}, shaded(390, 120, 70, hex(0xff8a4a)));
    // Taking a circle out of the turned ellipse leaves just its two ends, which read as a ring
    // passing behind the planet.
    art.fill(turned(Ellipse{390, 120, 110, 18}, 390, 120, -0.3f) - Circle{390, 108, 70},
             hex(0xffd8a0, 0.8f));
    const float t = 0.5f;
    // Parts are laid out for an upright rocket and turned about one shared point, so they stay
    // together; a part drawn without T would come loose. The paints are not turned.
    auto T = [&](auto s) { return turned(s, 180, 230, t); };
    art.glow(T(Poly{{{160, 310}, {200, 310}, {180, 380}}}), 10, hex(0xffb040, 0.8f));
    art.fill(T(Poly{{{164, 300}, {196, 300}, {180, 360}}}), hex(0xffd040));
    art.fill(T(grown(Poly{{{150, 250}, {150, 300}, {120, 310}}}, 3)), hex(0xd8283a));
    art.fill(T(grown(Poly{{{210, 250}, {210, 300}, {240, 310}}}, 3)), hex(0xd8283a));
    art.fill(T(smoothUnion(Ellipse{180, 220, 34, 86}, RRect{150, 240, 210, 300, 10}, 10.0f)),
             metal(Box{140, 130, 220, 310}, hex(0xe8e8f0)));
    art.fill(T(Circle{180, 200, 16}), hex(0x3a5a8a));
    art.fill(T(Circle{180, 200, 11}), shaded(180, 200, 11, hex(0x7ad0ff)));
    TextStyle st = labelStyle(56, hex(0x0a0a30), 5);
    st.top = hex(0xc8f0ff);
    st.bottom = hex(0x3ab0ff);
    drawText(art, fonts, "Rocket Hop", 250, 64, st, 420);
}

void reefGame(Canvas& art, Fonts& fonts) {
    art.fill(RRect{0, 0, 500, 400, 0}, vgrad(0, hex(0x4ad0f0), 400, hex(0x0a5a8a)));
    // One height for each column from 0 to 500; the floor of 420 lies below the 400 canvas so no
    // gap shows at the bottom.
    art.fill(Terrain{std::vector<float>(501, 330.0f), 420},
             vgrad(330, hex(0xf0d8a0), 400, hex(0xc8a060)));
    const Col fishColours[3] = {hex(0xff8a2a), hex(0xffd02a), hex(0xff5a8a)};
    for (int i = 0; i < 3; ++i) {
        Canvas f(kObjectSpace, kObjectSpace);
        paintObject(f, Obj::Fish, fishColours[i]);
        art.draw(f, 60.0f + i * 130.0f, 110.0f + (i % 2) * 70.0f, 0.7f);
    }
    Rng rng(402);
    for (int i = 0; i < 30; ++i) {
        const float x = rng.range(0, 500), y = rng.range(60, 330), r = rng.range(4, 14);
        art.fill(Ring{x, y, r, 1.6f}, hex(0xffffff, 0.6f));
        art.fill(Circle{x - r * 0.35f, y - r * 0.35f, r * 0.25f}, hex(0xffffff, 0.7f));
    }
    TextStyle st = labelStyle(56, hex(0x0a3a5a), 5);
    st.top = hex(0xffffff);
    st.bottom = hex(0x8ae8ff);
    drawText(art, fonts, "Bubble Reef", 250, 64, st, 420);
}

}  // namespace

Canvas promoCard(Fonts& fonts, int game) {
    Canvas c(500, 400);
    Canvas art(500, 400);
    const Col accent[3] = {hex(0xb03ad0), hex(0x3a7ae0), hex(0x2ab0a0)};
    // Out of range numbers fall to the nearest poster, 0 to 1 and 9 to 3, which also keeps the
    // accent index within its three entries.
    const int g = std::clamp(game, 1, 3);
    if (g == 1) {
        gemGame(art, fonts);
    } else if (g == 2) {
        rocketGame(art, fonts);
    } else {
        reefGame(art, fonts);
    }
    const Box frame{8, 6, 492, 390};
    c.shadow(RRect{frame.x0, frame.y0, frame.x1, frame.y1, 36}, 0, 6, 6, hex(0x000000, 0.45f));
    c.fill(RRect{frame.x0, frame.y0, frame.x1, frame.y1, 36}, hex(0x2a1a3a));
    c.fill(RRect{frame.x0 + 3, frame.y0 + 3, frame.x1 - 3, frame.y1 - 3, 33},
           metal(frame, hex(0xf6f0ff)));
    c.fill(RRect{22, 20, 478, 376, 26}, CanvasPaint{art});
    c.fill(RRect{22, 20, 478, 120, 26}, vgrad(20, hex(0xffffff, 0.22f), 120, hex(0xffffff, 0.0f)));
    glossyRect(c, Box{150, 318, 350, 372}, 26, accent[g - 1]);
    TextStyle st = labelStyle(28, darken(accent[g - 1], 0.6f), 3);
    drawText(c, fonts, "PLAY FREE", 250, 342, st, 180);
    return c;
}

Canvas levelCompletePanel(Fonts& fonts) {
    Canvas c(560, 460);
    const Box body{10, 30, 550, 452};
    c.shadow(RRect{body.x0, body.y0, body.x1, body.y1, 38}, 0, 8, 8, hex(0x000000, 0.5f));
    c.fill(RRect{body.x0, body.y0, body.x1, body.y1, 38}, hex(0x4a2a5a));
    c.fill(RRect{body.x0 + 5, body.y0 + 5, body.x1 - 5, body.y1 - 5, 34},
           metal(body, hex(0xf2c230)));
    c.fill(RRect{body.x0 + 14, body.y0 + 14, body.x1 - 14, body.y1 - 14, 28}, [](float x, float y) {
        const float n = fbm(x * 0.015f, y * 0.015f, 501, 3);
        return mix(vgrad(40, hex(0xfff8e6), 440, hex(0xf4d8a8))(x, y), hex(0xe8c890), n * 0.25f);
    });
    // Nothing here is cut to the exact spots of the stars and the figures: those stretch with
    // the screen's width while the panel keeps its shape, so on wide screens they move up to
    // about a tenth of the panel sideways. A soft glow takes the stars wherever they land, and
    // one wide plate carries both figures.
    c.fill(RRect{30, 46, 530, 254, 0}, [](float x, float y) {
        // Distance is measured on an ellipse of 244 by 100, then eased with the smoothstep curve:
        // halfway out t is 0.5 and the alpha 0.475. The ellipse ends inside the rectangle, so no
        // straight edge shows.
        const float d = std::hypot((x - 282.0f) / 244.0f, (y - 150.0f) / 100.0f);
        const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
        return hex(0xfff2b0, 0.95f * t * t * (3.0f - 2.0f * t));
    });
    // The empty sockets of the stars are not painted here: the overlay lays them where the
    // stars come to rest on its screen.
    Rng rng(502);
    for (int i = 0; i < 14; ++i) {
        const float x = rng.range(60, 500), y = rng.range(80, 220);
        c.glow(Circle{x, y, 1.5f}, rng.range(2.5f, 4.0f), hex(0xffffff, rng.range(0.5f, 0.8f)));
    }
    // The figures drift apart on wide screens and a little up; the space between them only
    // grows, so that is where the plate says which is which: a star beside the score, a clock
    // beside the time, as on the level's own plates.
    // The plate runs from one side of the frame to the other, so it has no ends to show.
    const RRect inner{body.x0 + 14, body.y0 + 14, body.x1 - 14, body.y1 - 14, 28};
    c.fill(inner & RRect{0, 242, 560, 310, 0}, hex(0x7a4a2a, 0.5f));
    c.fill(inner & RRect{0, 245, 560, 307, 0}, vgrad(245, hex(0xf0e0c0), 307, hex(0xfffcf2)));
    c.fill(Segment{{284, 254}, {284, 298}, 1.0f}, hex(0x7a4a2a, 0.25f));
    goldStar(c, 258, 277, 15);
    const float kx = 311, ky = 277;
    c.fill(Circle{kx, ky, 12}, hex(0x7a4a2a));
    c.fill(Circle{kx, ky, 9.5f}, hex(0xfff6e0));
    c.fill(Segment{{kx, ky}, {kx, ky - 6.5f}, 1.4f}, hex(0x4a2a14));
    c.fill(Segment{{kx, ky}, {kx + 4.5f, ky + 1.5f}, 1.4f}, hex(0x4a2a14));
    Canvas ribbon(470, 96);
    banner(ribbon, fonts, "Level Complete", hex(0xe8503a));
    // 45 left plus 470 wide centres the ribbon on 560; its top at y 0 lies 30 above the frame, so
    // it overlaps the frame's edge and must be drawn after it.
    c.draw(ribbon, 45, 0, 1.0f);
    return c;
}

Canvas flyingStar(int which) {
    Canvas c(110, 110);
    // 1 leans one way, 2 the other, and other values stand upright; the glow takes the same turn
    // so it keeps to the star's outline.
    const float turn = which == 1 ? -0.12f : which == 2 ? 0.12f : 0.0f;
    c.glow(starShape(55, 56, 44, 22, 5, turn), 5, hex(0xffe070, 0.7f));
    goldStar(c, 55, 56, 50, turn);
    return c;
}

Canvas sparkParticle() {
    Canvas c(64, 64);
    // White throughout with just the alpha falling, which leaves the colour to be tinted later. It
    // reaches zero at radius 31, inside the 64 square, so the disc shows no hard edge.
    c.fill(Circle{32, 32, 31}, Radial{{32, 32},
                                      31,
                                      {{0, hex(0xffffff, 1.0f)},
                                       {0.25f, hex(0xffffff, 0.8f)},
                                       {0.6f, hex(0xffffff, 0.25f)},
                                       {1, hex(0xffffff, 0.0f)}}});
    c.fill(grown(starShape(32, 32, 30, 3, 4), 0.5f), hex(0xffffff, 0.85f));
    return c;
}

}  // namespace assetgen
