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

// A leaf-shaped outline from `a` to `b`, `width` across at the middle.
Poly leafPoly(V2 a, V2 b, float width) {
    const V2 d = b - a;
    const float l = len(d);
    const V2 n{-d.y / l, d.x / l};
    const V2 mid = (a + b) * 0.5f;
    Poly p;
    for (V2 q : quadCurve(a, mid + n * width, b, 14)) {
        p.pts.push_back(q);
    }
    std::vector<V2> back = quadCurve(b, mid - n * width, a, 14);
    for (size_t i = 1; i + 1 < back.size(); ++i) {
        p.pts.push_back(back[i]);
    }
    return p;
}

void greenLeaf(Canvas& c, V2 a, V2 b, float width, Col col = hex(0x4caf3a)) {
    const Poly leaf = leafPoly(a, b, width);
    c.fill(grown(leaf, 2.0f), darken(col, 0.55f));
    c.fill(leaf, Linear{a, b, {{0, darken(col, 0.15f)}, {1, lighten(col, 0.3f)}}});
    c.fill(Segment{a, a + (b - a) * 0.85f, 1.3f}, withAlpha(lighten(col, 0.5f), 0.8f));
}

void gloss(Canvas& c, float x, float y, float rx, float ry, float turn = -0.5f,
           float alpha = 0.55f) {
    c.fill(turned(Ellipse{x, y, rx, ry}, x, y, turn), hex(0xffffff, alpha));
}

void key(Canvas& c, Col m) {
    const float t = -0.55f;
    auto shape = Ring{58, 100, 30, 12} | Segment{{88, 100}, {176, 100}, 9} |
                 RRect{142, 100, 154, 134, 3} | RRect{160, 100, 172, 126, 3};
    auto k = turned(shape, 100, 100, t);
    metalPart(c, k, m, 3.0f);
    c.fill(turned(Segment{{96, 95}, {168, 95}, 2.0f}, 100, 100, t), hex(0xffffff, 0.55f));
    c.fill(turned(Ring{58, 100, 30, 3}, 100, 100, t), withAlpha(darken(m, 0.35f), 0.7f));
}

void cup(Canvas& c, Col m) {
    const Col china = hex(0xfbf6ee);
    part(c, Ellipse{100, 160, 80, 17}, lighten(m, 0.75f));
    c.fill(Ellipse{100, 157, 52, 9}, withAlpha(darken(china, 0.12f), 1.0f));
    part(c, RRect{78, 140, 122, 158, 6}, china);
    auto bowl = Ellipse{100, 88, 58, 62} & HalfPlane{{0, 74}, {0, -1}};
    auto handle = Ring{154, 104, 18, 6.5f} - Ellipse{100, 88, 56, 60};
    part(c, handle, china);
    part(c, bowl, china);
    auto band = bowl & HalfPlane{{0, 100}, {0, -1}} & HalfPlane{{0, 116}, {0, 1}};
    c.fill(band, shadedBox(band.bounds(), m));
    for (float x : {62.0f, 82.0f, 100.0f, 118.0f, 138.0f}) {
        c.fill(Circle{x, 128, 3.5f} & bowl, withAlpha(m, 0.8f));
    }
    c.fill(Ellipse{100, 74, 58, 12}, darken(china, 0.05f));
    c.fill(Ellipse{100, 75, 51, 8.5f}, vgrad(67, hex(0x7a4321), 84, hex(0xa8693b)));
    c.fill(Stroke{cubicCurve({92, 62}, {82, 48}, {104, 40}, {94, 22}), 3.5f}, hex(0xffffff, 0.5f));
    c.fill(Stroke{cubicCurve({112, 62}, {104, 50}, {124, 42}, {114, 28}), 3.0f},
           hex(0xffffff, 0.4f));
    gloss(c, 64, 104, 7, 16, 0.3f, 0.6f);
}

void starObject(Canvas& c, Col m) {
    const Poly outer = starShape(100, 104, 80, 38);
    c.fill(grown(outer, 8), darken(m, 0.55f));
    const Poly body = starShape(100, 104, 76, 36);
    c.fill(grown(body, 5), shaded(100, 104, 82, m));
    for (int i = 0; i < 5; ++i) {
        const V2 tip = body.pts[static_cast<size_t>(i * 2)];
        const V2 right = body.pts[static_cast<size_t>(i * 2 + 1)];
        const V2 left = body.pts[static_cast<size_t>((i * 2 + 9) % 10)];
        c.fill(Poly{{{100, 104}, left, tip}}, hex(0xffffff, 0.2f));
        c.fill(Poly{{{100, 104}, tip, right}}, hex(0x000000, 0.1f));
    }
    gloss(c, 80, 78, 10, 6, -0.6f, 0.6f);
}

void apple(Canvas& c, Col m) {
    auto body = smoothUnion(smoothUnion(Circle{76, 110, 46}, Circle{124, 110, 46}, 14.0f),
                            Circle{100, 128, 46}, 10.0f) -
                Circle{100, 58, 11};
    c.fill(Stroke{quadCurve({100, 74}, {102, 52}, {112, 34}), 4.5f}, hex(0x6b4226));
    greenLeaf(c, {108, 50}, {150, 34}, 24);
    part(c, body, m, 3.0f);
    gloss(c, 74, 92, 11, 19, 0.4f, 0.5f);
    c.fill(Circle{128, 90, 4}, hex(0xffffff, 0.35f));
}

void clock(Canvas& c, Col m) {
    metalPart(c, Circle{50, 54, 22} - Circle{72, 76, 24}, hex(0xd9d9e6));
    metalPart(c, Circle{150, 54, 22} - Circle{128, 76, 24}, hex(0xd9d9e6));
    c.fill(Stroke{quadCurve({72, 44}, {100, 20}, {128, 44}), 5.0f}, darken(m, 0.3f));
    c.fill(Segment{{66, 156}, {50, 180}, 6}, darken(m, 0.4f));
    c.fill(Segment{{134, 156}, {150, 180}, 6}, darken(m, 0.4f));
    part(c, Circle{100, 108, 64}, m, 3.0f);
    c.fill(Circle{100, 108, 51}, darken(m, 0.45f));
    c.fill(Circle{100, 108, 48}, Radial{{90, 96}, 60, {{0, hex(0xfffdf4)}, {1, hex(0xe6dcc8)}}});
    for (int i = 0; i < 12; ++i) {
        const float a = kPi * 2.0f * i / 12.0f;
        const float r0 = (i % 3 == 0) ? 34.0f : 39.0f;
        c.fill(Segment{{100 + std::sin(a) * r0, 108 - std::cos(a) * r0},
                       {100 + std::sin(a) * 43, 108 - std::cos(a) * 43},
                       i % 3 == 0 ? 3.0f : 1.8f},
               hex(0x3b3344));
    }
    c.fill(Segment{{100, 108}, {100, 72}, 3.2f}, hex(0x2c2633));
    c.fill(Segment{{100, 108}, {126, 118}, 4.2f}, hex(0x2c2633));
    c.fill(Circle{100, 108, 6}, m);
    gloss(c, 82, 84, 18, 9, -0.5f, 0.35f);
}

void shell(Canvas& c, Col m) {
    const V2 hinge{100, 168};
    Poly fan;
    fan.pts.push_back(hinge);
    const int n = 84;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float a = -0.8f + 1.6f * t;
        const float r = 118.0f + 6.0f * std::cos(t * kPi * 2.0f * 7.0f);
        fan.pts.push_back({hinge.x + std::sin(a) * r, hinge.y - std::cos(a) * r});
    }
    part(c, grown(Poly{{{70, 158}, {100, 146}, {130, 158}, {124, 180}, {76, 180}}}, 3),
         darken(m, 0.1f));
    c.fill(grown(fan, 3), darken(m, 0.55f));
    c.fill(fan, Radial{hinge, 125, {{0, lighten(m, 0.55f)}, {0.7f, m}, {1, darken(m, 0.15f)}}});
    for (int i = 0; i < 7; ++i) {
        const float a = -0.8f + 1.6f * (static_cast<float>(i) + 0.5f) / 7.0f;
        const V2 end{hinge.x + std::sin(a) * 110, hinge.y - std::cos(a) * 110};
        c.fill(Segment{hinge + (end - hinge) * 0.12f, end, 2.2f}, withAlpha(darken(m, 0.4f), 0.7f));
        c.fill(Segment{hinge + (end - hinge) * 0.15f + V2{-3, 0}, end + V2{-3, 0}, 1.2f},
               hex(0xffffff, 0.35f));
    }
}

void ball(Canvas& c, Col m) {
    const Col colours[6] = {
        m, hex(0xfdfdf6), hex(0x2f86d6), hex(0xfdfdf6), hex(0xffc928), hex(0xfdfdf6)};
    c.fill(Circle{100, 100, 80}, hex(0x2a2038));
    for (int i = 0; i < 6; ++i) {
        c.fill(Pie{100, 100, 77, i * kPi / 3.0f + 0.3f, kPi / 3.0f}, colours[i]);
    }
    c.fill(Circle{100, 100, 12}, hex(0xfdfdf6));
    c.fill(Circle{100, 100, 77}, Radial{{74, 68},
                                        120,
                                        {{0, hex(0xffffff, 0.55f)},
                                         {0.35f, hex(0xffffff, 0.0f)},
                                         {0.6f, hex(0x000000, 0.0f)},
                                         {1, hex(0x000000, 0.4f)}}});
}

void leaf(Canvas& c, Col m) {
    const V2 a{40, 164}, b{170, 30};
    const Poly l = leafPoly(a, b, 64);
    c.fill(Segment{a, {22, 186}, 4}, darken(m, 0.4f));
    c.fill(grown(l, 3), darken(m, 0.55f));
    c.fill(l, Linear{{60, 60}, {140, 140}, {{0, lighten(m, 0.25f)}, {1, darken(m, 0.15f)}}});
    c.fill(Stroke{quadCurve(a, {110, 104}, {160, 40}), 2.2f}, withAlpha(darken(m, 0.45f), 0.8f));
    for (int i = 1; i <= 5; ++i) {
        const float t = i / 6.0f;
        const V2 p = a + (b - a) * t;
        c.fill(Segment{p, p + V2{-26, -4} * (1.1f - t), 1.5f}, withAlpha(darken(m, 0.4f), 0.6f));
        c.fill(Segment{p, p + V2{6, 26} * (1.1f - t), 1.5f}, withAlpha(darken(m, 0.4f), 0.6f));
    }
}

void hat(Canvas& c, Col m) {
    const Col band = hex(0xd23c3c);
    part(c, Ellipse{100, 152, 84, 20}, m);
    auto crown = grown(Poly{{{60, 42}, {140, 42}, {136, 150}, {64, 150}}}, 4);
    c.fill(grown(crown, 2.5f), darken(m, 0.55f));
    c.fill(
        crown,
        Linear{
            {56, 0},
            {144, 0},
            {{0, darken(m, 0.2f)}, {0.3f, lighten(m, 0.3f)}, {0.65f, m}, {1, darken(m, 0.35f)}}});
    auto b = crown & HalfPlane{{0, 118}, {0, -1}} & HalfPlane{{0, 138}, {0, 1}};
    c.fill(b,
           Linear{{56, 0},
                  {144, 0},
                  {{0, darken(band, 0.2f)}, {0.3f, lighten(band, 0.3f)}, {1, darken(band, 0.3f)}}});
    c.fill(Ellipse{100, 42, 42, 9}, lighten(m, 0.2f));
    c.fill(Ellipse{100, 150, 44, 6}, withAlpha(darken(m, 0.5f), 0.5f));
}

void bell(Canvas& c, Col m) {
    Poly p;
    for (V2 q : cubicCurve({100, 34}, {144, 34}, {134, 112}, {170, 148})) {
        p.pts.push_back(q);
    }
    for (V2 q : quadCurve({170, 148}, {100, 166}, {30, 148})) {
        p.pts.push_back(q);
    }
    for (V2 q : cubicCurve({30, 148}, {66, 112}, {56, 34}, {100, 34})) {
        p.pts.push_back(q);
    }
    metalPart(c, Ring{100, 28, 12, 5}, m);
    metalPart(c, Circle{100, 164, 13}, darken(m, 0.1f));
    c.fill(grown(p, 3), darken(m, 0.6f));
    c.fill(
        p,
        Linear{
            {34, 0},
            {166, 0},
            {{0, darken(m, 0.25f)}, {0.3f, lighten(m, 0.45f)}, {0.6f, m}, {1, darken(m, 0.35f)}}});
    c.fill(Ellipse{100, 150, 70, 10}, metal(Box{30, 140, 170, 160}, darken(m, 0.1f)));
    c.fill(Stroke{quadCurve({76, 56}, {68, 100}, {52, 136}), 3.0f}, hex(0xffffff, 0.5f));
    c.fill(Ellipse{100, 122, 56, 5}, withAlpha(darken(m, 0.4f), 0.5f));
}

void umbrella(Canvas& c, Col m) {
    const Col cream = hex(0xfff4dc);
    c.fill(Segment{{100, 100}, {100, 160}, 4}, hex(0x5a3b24));
    c.fill(Stroke{{{100, 160}, {100, 172}, {94, 178}, {86, 176}, {83, 168}}, 4.5f}, hex(0x5a3b24));
    c.fill(Segment{{100, 12}, {100, 24}, 3}, hex(0x5a3b24));
    auto canopy =
        (Circle{100, 104, 84} & HalfPlane{{0, 104}, {0, 1}}) -
        (Circle{37, 114, 22} | Circle{79, 114, 22} | Circle{121, 114, 22} | Circle{163, 114, 22});
    c.fill(grown(canopy, 3), darken(m, 0.55f));
    c.fill(canopy, [&](float x, float y) {
        const float a = std::atan2(x - 100.0f, 104.0f - y);
        const int band = static_cast<int>(std::floor((a + kPi * 0.5f) / (kPi / 4.0f)));
        return (band % 2 == 0) ? m : cream;
    });
    c.fill(
        canopy,
        Radial{{70, 50},
               130,
               {{0, hex(0xffffff, 0.35f)}, {0.4f, hex(0xffffff, 0.0f)}, {1, hex(0x000000, 0.3f)}}});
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
        c.fill(body & RRect{x, 50, x + 11, 150, 5}, hex(0xffffff, 0.7f));
    }
    c.fill(Circle{56, 92, 10}, hex(0xffffff));
    c.fill(Circle{54, 92, 5}, hex(0x1d1626));
    c.fill(Circle{52, 90, 1.8f}, hex(0xffffff));
    c.fill(Stroke{quadCurve({34, 106}, {40, 112}, {48, 110}), 2.0f}, darken(m, 0.5f));
}

void mushroom(Canvas& c, Col m) {
    const Col stem = hex(0xf6ead2);
    c.fill(grown(RRect{76, 98, 124, 170, 18}, 2.5f), darken(stem, 0.5f));
    c.fill(RRect{76, 98, 124, 170, 18},
           Linear{{76, 0},
                  {124, 0},
                  {{0, darken(stem, 0.1f)}, {0.4f, lighten(stem, 0.4f)}, {1, darken(stem, 0.2f)}}});
    c.fill(Ellipse{100, 106, 64, 9}, darken(stem, 0.25f));
    auto cap = grown(Ellipse{100, 96, 74, 56} & HalfPlane{{0, 100}, {0, 1}}, 6);
    part(c, cap, m, 3.0f);
    for (auto [x, y, r] : {std::tuple{70.0f, 66.0f, 11.0f},
                           {110.0f, 56.0f, 9.0f},
                           {138.0f, 80.0f, 10.0f},
                           {96.0f, 86.0f, 7.0f},
                           {52.0f, 92.0f, 6.0f}}) {
        c.fill(Circle{x, y, r} & cap, hex(0xfffaf0, 0.95f));
    }
}

void heart(Canvas& c, Col m) {
    auto h = smoothUnion(Circle{68, 78, 40} | Circle{132, 78, 40},
                         Poly{{{32, 92}, {168, 92}, {100, 172}}}, 12.0f);
    part(c, h, m, 3.0f);
    gloss(c, 62, 64, 14, 9, -0.6f, 0.55f);
}

void candle(Canvas& c, Col m) {
    metalPart(c, Ellipse{100, 170, 58, 12}, hex(0xc9a04a));
    c.fill(grown(RRect{76, 80, 124, 170, 6}, 2.5f), darken(m, 0.5f));
    c.fill(RRect{76, 80, 124, 170, 6},
           Linear{{76, 0},
                  {124, 0},
                  {{0, darken(m, 0.1f)}, {0.35f, lighten(m, 0.45f)}, {1, darken(m, 0.25f)}}});
    c.fill(RRect{80, 78, 88, 108, 4}, lighten(m, 0.3f));
    c.fill(RRect{108, 78, 116, 98, 4}, lighten(m, 0.2f));
    c.fill(Ellipse{100, 80, 24, 6}, lighten(m, 0.5f));
    c.fill(Segment{{100, 80}, {100, 66}, 2}, hex(0x2b2222));
    c.glow(Circle{100, 52, 16}, 10, hex(0xffc040, 0.6f));
    auto flame = smoothUnion(Circle{100, 56, 11}, Poly{{{100, 20}, {110, 52}, {90, 52}}}, 6.0f);
    c.fill(flame,
           Radial{{100, 58}, 30, {{0, hex(0xfffbe0)}, {0.5f, hex(0xffd340)}, {1, hex(0xff7a1a)}}});
}

void book(Canvas& c, Col m) {
    const float t = -0.12f;
    auto T = [&](auto s) { return turned(s, 100, 100, t); };
    part(c, T(RRect{52, 40, 158, 168, 6}), darken(m, 0.25f));
    c.fill(T(RRect{56, 44, 154, 162, 3}), hex(0xfbf3df));
    for (float y = 50; y < 160; y += 7) {
        c.fill(T(Segment{{146, y}, {153, y}, 0.8f}), hex(0xb8a98a));
    }
    part(c, T(RRect{42, 34, 146, 162, 7}), m);
    c.fill(T(RRect{42, 34, 58, 162, 4}), darken(m, 0.25f));
    c.fill(T(RRect{70, 60, 130, 92, 4}), metal(Box{70, 60, 130, 92}, hex(0xe9c25a)));
    c.fill(T(Segment{{78, 70}, {122, 70}, 1.5f}), darken(hex(0xe9c25a), 0.45f));
    c.fill(T(Segment{{78, 80}, {112, 80}, 1.5f}), darken(hex(0xe9c25a), 0.45f));
    c.fill(T(starShape(100, 124, 12, 5)), hex(0xe9c25a));
}

void flower(Canvas& c, Col m) {
    c.fill(Stroke{quadCurve({100, 110}, {94, 150}, {104, 186}), 5.0f}, hex(0x3f8f32));
    greenLeaf(c, {99, 156}, {144, 134}, 22);
    greenLeaf(c, {100, 168}, {62, 150}, 18);
    for (int i = 0; i < 6; ++i) {
        const float a = kPi * 2.0f * i / 6.0f;
        const float px = 100 + std::sin(a) * 32, py = 90 - std::cos(a) * 32;
        part(c, turned(Ellipse{px, py, 17, 30}, px, py, a), m);
    }
    c.fill(Circle{100, 90, 19}, darken(hex(0xffb020), 0.45f));
    c.fill(Circle{100, 90, 17}, shaded(100, 90, 17, hex(0xffc53a)));
    for (int i = 0; i < 7; ++i) {
        const float a = i * 0.9f;
        c.fill(Circle{100 + std::sin(a) * 9, 90 + std::cos(a) * 9, 2}, hex(0x8a4a10, 0.6f));
    }
}

void butterfly(Canvas& c, Col m) {
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        part(c, turned(Ellipse{100 + s * 36, 72, 40, 30}, 100 + s * 36, 72, s * 0.5f), m);
        part(c, turned(Ellipse{100 + s * 28, 128, 26, 24}, 100 + s * 28, 128, -s * 0.5f),
             darken(m, 0.1f));
        c.fill(Circle{100 + s * 46, 66, 12}, hex(0xfff5d6, 0.9f));
        c.fill(Circle{100 + s * 46, 66, 6}, darken(m, 0.4f));
        c.fill(Circle{100 + s * 30, 132, 7}, hex(0xfff5d6, 0.85f));
    }
    part(c, Ellipse{100, 102, 8, 44}, hex(0x3a2a3a));
    part(c, Circle{100, 56, 10}, hex(0x3a2a3a));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        c.fill(Stroke{quadCurve({100 + s * 3, 50}, {100 + s * 8, 30}, {100 + s * 22, 22}), 2.0f},
               hex(0x3a2a3a));
        c.fill(Circle{100 + s * 22, 22, 4}, hex(0x3a2a3a));
    }
}

void pear(Canvas& c, Col m) {
    c.fill(Stroke{quadCurve({100, 52}, {98, 36}, {108, 22}), 4.0f}, hex(0x6b4226));
    greenLeaf(c, {104, 34}, {142, 26}, 20);
    auto p = smoothUnion(Circle{100, 134, 48}, Circle{100, 78, 28}, 24.0f);
    part(c, p, m, 3.0f);
    Rng rng(7);
    for (int i = 0; i < 18; ++i) {
        const float x = rng.range(66, 134), y = rng.range(70, 170);
        c.fill(Circle{x, y, 1.6f} & p, withAlpha(darken(m, 0.45f), 0.45f));
    }
    gloss(c, 80, 112, 10, 20, 0.3f, 0.45f);
}

void teapot(Canvas& c, Col m) {
    auto body = Ellipse{98, 114, 60, 48};
    part(c, Stroke{cubicCurve({54, 122}, {30, 118}, {28, 88}, {16, 74}), 8.0f}, m);
    part(c, Ring{158, 112, 22, 7} - body, m);
    part(c, RRect{64, 148, 132, 164, 6}, darken(m, 0.15f));
    part(c, body, m, 3.0f);
    part(c, Ellipse{98, 70, 36, 10}, darken(m, 0.1f));
    part(c, Circle{98, 56, 9}, lighten(m, 0.2f));
    for (int i = 0; i < 5; ++i) {
        const float x = 66.0f + i * 16.0f;
        c.fill(Circle{x, 112 + (i % 2) * 12.0f, 5} & body, hex(0xffffff, 0.75f));
    }
    gloss(c, 72, 94, 9, 16, 0.5f, 0.5f);
}

void glasses(Canvas& c, Col m) {
    for (float x : {58.0f, 142.0f}) {
        c.fill(Circle{x, 104, 27}, hex(0x9fd8ff, 0.35f));
        c.fill(Stroke{quadCurve({x - 14, 96}, {x - 12, 86}, {x - 2, 82}), 3.0f},
               hex(0xffffff, 0.7f));
        metalPart(c, Ring{x, 104, 30, 6}, m);
    }
    metalPart(c, Stroke{quadCurve({87, 98}, {100, 86}, {113, 98}), 4.5f}, m);
    metalPart(c, Segment{{29, 96}, {14, 84}, 4.5f}, m);
    metalPart(c, Segment{{171, 96}, {186, 84}, 4.5f}, m);
}

void crown(Canvas& c, Col m) {
    const Col gold = hex(0xf2c230);
    for (auto [x, y, r] :
         {std::tuple{30.0f, 60.0f, 9.0f}, {100.0f, 44.0f, 10.0f}, {170.0f, 60.0f, 9.0f}}) {
        metalPart(c, Circle{x, y, r}, gold);
    }
    auto shape = grown(
        Poly{{{38, 152}, {32, 66}, {66, 104}, {100, 52}, {134, 104}, {168, 66}, {162, 152}}}, 4);
    metalPart(c, shape, gold, 3.0f);
    metalPart(c, RRect{36, 128, 164, 154, 4}, darken(gold, 0.1f));
    const Col jewels[3] = {m, hex(0x2fa8ff), m};
    for (int i = 0; i < 3; ++i) {
        const float x = 62.0f + i * 38.0f;
        part(c, Circle{x, 141, 8}, jewels[i], 2.0f);
        c.fill(Circle{x - 2.5f, 138, 2.5f}, hex(0xffffff, 0.8f));
    }
}

void anchor(Canvas& c, Col m) {
    auto shape = Ring{100, 34, 14, 6} | Segment{{100, 50}, {100, 164}, 8} |
                 Segment{{64, 70}, {136, 70}, 7} |
                 Stroke{quadCurve({36, 118}, {100, 204}, {164, 118}), 8.0f} |
                 grown(Poly{{{22, 102}, {52, 122}, {30, 138}}}, 3) |
                 grown(Poly{{{178, 102}, {148, 122}, {170, 138}}}, 3);
    metalPart(c, shape, m, 3.0f);
}

void boot(Canvas& c, Col m) {
    Poly p{{{60, 30}, {120, 30}, {120, 112}}};
    for (V2 q : quadCurve({120, 112}, {174, 114}, {176, 162})) {
        p.pts.push_back(q);
    }
    p.pts.push_back({52, 162});
    p.pts.push_back({54, 110});
    part(c, grown(p, 4), m, 3.0f);
    part(c, RRect{46, 156, 182, 172, 5}, hex(0x3a2a22));
    part(c, RRect{54, 24, 126, 44, 6}, lighten(m, 0.25f));
    for (int i = 0; i < 4; ++i) {
        const float y = 58.0f + i * 14.0f;
        c.fill(Segment{{100, y}, {118, y + 8}, 2.2f}, hex(0xfff1d0));
        c.fill(Segment{{118, y}, {100, y + 8}, 2.2f}, hex(0xfff1d0));
    }
}

void bulb(Canvas& c, Col m) {
    c.glow(Circle{100, 82, 52}, 14, withAlpha(m, 0.5f));
    iconBulb(c, 100, 100, 170, lighten(m, 0.2f), hex(0x8d8d9a));
}

void kite(Canvas& c, Col m) {
    c.fill(Stroke{cubicCurve({100, 152}, {78, 166}, {122, 176}, {100, 188}), 2.0f}, hex(0x5a4a3a));
    for (V2 p : {V2{92, 164}, V2{108, 178}}) {
        c.fill(Poly{{p, p + V2{-10, -7}, p + V2{-10, 7}}}, m);
        c.fill(Poly{{p, p + V2{10, -7}, p + V2{10, 7}}}, m);
    }
    const V2 top{100, 16}, right{154, 74}, bottom{100, 156}, left{46, 74}, mid{100, 74};
    c.fill(grown(Poly{{top, right, bottom, left}}, 4), darken(m, 0.55f));
    c.fill(Poly{{top, right, mid}}, lighten(m, 0.3f));
    c.fill(Poly{{right, bottom, mid}}, m);
    c.fill(Poly{{bottom, left, mid}}, hex(0xfff3cf));
    c.fill(Poly{{left, top, mid}}, hex(0xffd84a));
    c.fill(Segment{top, bottom, 1.8f}, hex(0x5a4a3a));
    c.fill(Segment{left, right, 1.8f}, hex(0x5a4a3a));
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
        const V2 p = V2{56, 170} + (V2{156, 28} - V2{56, 170}) * t;
        c.fill(Segment{p, p + V2{-22, -10}, 1.1f}, withAlpha(darken(m, 0.35f), 0.6f));
        c.fill(Segment{p, p + V2{16, 14}, 1.1f}, withAlpha(darken(m, 0.35f), 0.6f));
    }
    c.fill(Stroke{quadCurve({40, 186}, {96, 112}, {158, 26}), 2.6f}, hex(0xfff6e4));
}

void gem(Canvas& c, Col m) {
    const V2 t0{66, 44}, t1{134, 44}, l{34, 74}, r{166, 74}, bottom{100, 176};
    const V2 c0{78, 74}, c1{122, 74};
    c.fill(grown(Poly{{t0, t1, r, bottom, l}}, 4), darken(m, 0.6f));
    c.fill(Poly{{t0, t1, c1, c0}}, lighten(m, 0.55f));
    c.fill(Poly{{t0, c0, l}}, lighten(m, 0.3f));
    c.fill(Poly{{t1, r, c1}}, lighten(m, 0.15f));
    c.fill(Poly{{l, c0, bottom}}, m);
    c.fill(Poly{{c0, c1, bottom}}, lighten(m, 0.2f));
    c.fill(Poly{{c1, r, bottom}}, darken(m, 0.3f));
    c.fill(grown(starShape(128, 54, 12, 2.5f, 4), 0.5f), hex(0xffffff, 0.9f));
}

void moon(Canvas& c, Col m) {
    auto crescent = Circle{100, 100, 72} - Circle{136, 80, 62};
    c.glow(crescent, 10, withAlpha(m, 0.5f));
    part(c, crescent, m, 3.0f);
    for (auto [x, y, r] :
         {std::tuple{58.0f, 110.0f, 8.0f}, {80.0f, 148.0f, 6.0f}, {46.0f, 80.0f, 5.0f}}) {
        c.fill(Circle{x, y, r} & crescent, withAlpha(darken(m, 0.3f), 0.6f));
    }
}

void carrot(Canvas& c, Col m) {
    for (V2 tip : {V2{72, 14}, V2{100, 10}, V2{128, 16}}) {
        greenLeaf(c, {100, 60}, tip, 16);
    }
    Poly body;
    for (V2 q : cubicCurve({66, 60}, {64, 110}, {92, 168}, {104, 186})) {
        body.pts.push_back(q);
    }
    for (V2 q : cubicCurve({104, 186}, {114, 160}, {138, 110}, {134, 60})) {
        body.pts.push_back(q);
    }
    part(c, grown(body, 3), m, 3.0f);
    for (auto [x, y, w] : {std::tuple{80.0f, 86.0f, 14.0f},
                           {106.0f, 112.0f, 14.0f},
                           {84.0f, 138.0f, 10.0f},
                           {112.0f, 154.0f, 8.0f}}) {
        c.fill(Segment{{x, y}, {x + w, y + 3}, 1.8f}, withAlpha(darken(m, 0.4f), 0.7f));
    }
}

void cherries(Canvas& c, Col m) {
    c.fill(Stroke{quadCurve({66, 112}, {78, 64}, {112, 32}), 3.2f}, hex(0x5f7a2a));
    c.fill(Stroke{quadCurve({134, 120}, {126, 74}, {112, 32}), 3.2f}, hex(0x5f7a2a));
    greenLeaf(c, {112, 32}, {156, 30}, 22);
    part(c, Circle{66, 138, 31}, m, 3.0f);
    part(c, Circle{134, 146, 31}, m, 3.0f);
    gloss(c, 54, 126, 7, 11, 0.5f, 0.6f);
    gloss(c, 122, 134, 7, 11, 0.5f, 0.6f);
}

void lemon(Canvas& c, Col m) {
    const float t = -0.3f;
    auto l = turned(
        smoothUnion(Ellipse{100, 106, 66, 50}, Circle{32, 106, 8} | Circle{168, 106, 8}, 12.0f),
        100, 106, t);
    greenLeaf(c, {120, 62}, {160, 34}, 20);
    part(c, l, m, 3.0f);
    Rng rng(11);
    for (int i = 0; i < 26; ++i) {
        const float x = rng.range(46, 154), y = rng.range(64, 150);
        c.fill(Circle{x, y, 1.4f} & l, withAlpha(lighten(m, 0.5f), 0.6f));
    }
    gloss(c, 78, 84, 16, 8, -0.3f, 0.5f);
}

void bottle(Canvas& c, Col m) {
    part(c, RRect{88, 14, 112, 34, 4}, hex(0xb07a48));
    auto glass = smoothUnion(RRect{62, 74, 138, 178, 18}, RRect{86, 28, 114, 84, 6}, 16.0f);
    c.fill(grown(glass, 3), darken(m, 0.6f));
    c.fill(glass, Linear{{62, 0},
                         {138, 0},
                         {{0, withAlpha(darken(m, 0.2f), 0.85f)},
                          {0.35f, withAlpha(lighten(m, 0.35f), 0.8f)},
                          {1, withAlpha(darken(m, 0.35f), 0.9f)}}});
    c.fill(RRect{70, 112, 130, 150, 4}, hex(0xf7ecd0));
    c.fill(Segment{{80, 124}, {120, 124}, 1.6f}, hex(0x9a8a6a));
    c.fill(Segment{{80, 136}, {112, 136}, 1.6f}, hex(0x9a8a6a));
    c.fill(Stroke{{{72, 90}, {70, 104}}, 3.0f}, hex(0xffffff, 0.6f));
    c.fill(Stroke{{{72, 156}, {72, 168}}, 3.0f}, hex(0xffffff, 0.5f));
}

void acorn(Canvas& c, Col m) {
    part(c, grown(Poly{{{92, 162}, {108, 162}, {100, 184}}}, 2), darken(m, 0.1f));
    part(c, Ellipse{100, 122, 44, 52}, m, 3.0f);
    gloss(c, 80, 120, 7, 18, 0.2f, 0.4f);
    c.fill(Segment{{100, 60}, {110, 40}, 5}, hex(0x5a3b24));
    auto cap = grown(Ellipse{100, 84, 52, 30} & HalfPlane{{0, 94}, {0, 1}}, 4);
    const Col capCol = darken(m, 0.35f);
    c.fill(grown(cap, 2.5f), darken(capCol, 0.5f));
    c.fill(cap, [&](float x, float y) {
        const float hatch = std::sin((x + y) * 0.45f) * std::sin((x - y) * 0.45f);
        return hatch > 0.2f ? lighten(capCol, 0.15f) : capCol;
    });
}

void starfish(Canvas& c, Col m) {
    const Poly s = starShape(100, 106, 78, 34, 5, 0.1f);
    part(c, grown(s, 10), m, 3.0f);
    for (int arm = 0; arm < 5; ++arm) {
        const float a = 0.1f + kPi * 2.0f * arm / 5.0f;
        for (float d : {24.0f, 40.0f, 56.0f}) {
            c.fill(Circle{100 + std::sin(a) * d, 106 - std::cos(a) * d, 4.0f - d * 0.03f},
                   lighten(m, 0.55f));
        }
    }
    c.fill(Circle{100, 106, 8}, lighten(m, 0.4f));
}

void iceCream(Canvas& c, Col m) {
    const Col waffle = hex(0xe3a857);
    auto cone = grown(Poly{{{64, 98}, {136, 98}, {100, 186}}}, 3);
    part(c, cone, waffle);
    for (int i = -3; i <= 3; ++i) {
        const float x = 100.0f + i * 14.0f;
        c.fill(Segment{{x - 30, 96}, {x + 30, 186}, 1.5f} & cone, darken(waffle, 0.35f));
        c.fill(Segment{{x + 30, 96}, {x - 30, 186}, 1.5f} & cone, darken(waffle, 0.35f));
    }
    auto scoop = Circle{100, 78, 42} | Circle{70, 100, 12} | Circle{92, 104, 12} |
                 Circle{114, 104, 12} | Circle{134, 98, 11};
    part(c, scoop, m, 3.0f);
    c.fill(Stroke{quadCurve({100, 30}, {104, 20}, {114, 14}), 2.0f}, hex(0x5f7a2a));
    part(c, Circle{100, 34, 10}, hex(0xd8202a));
    gloss(c, 80, 60, 12, 7, -0.5f, 0.5f);
}

void gift(Canvas& c, Col m) {
    const Col ribbon = hex(0xffd23f);
    part(c, RRect{40, 84, 160, 176, 6}, m);
    part(c, RRect{32, 66, 168, 94, 6}, lighten(m, 0.15f));
    c.fill(RRect{90, 66, 110, 176, 2}, metal(Box{90, 66, 110, 176}, ribbon));
    part(c, turned(Ellipse{76, 50, 26, 15}, 76, 50, -0.35f), ribbon);
    part(c, turned(Ellipse{124, 50, 26, 15}, 124, 50, 0.35f), ribbon);
    c.fill(turned(Ellipse{78, 50, 12, 6}, 78, 50, -0.35f), darken(ribbon, 0.35f));
    c.fill(turned(Ellipse{122, 50, 12, 6}, 122, 50, 0.35f), darken(ribbon, 0.35f));
    part(c, Circle{100, 60, 10}, ribbon);
}

void balloon(Canvas& c, Col m) {
    c.fill(Stroke{cubicCurve({100, 148}, {84, 162}, {116, 172}, {100, 188}), 1.8f}, hex(0x6a6a7a));
    part(c, grown(Poly{{{93, 150}, {107, 150}, {100, 140}}}, 2), m);
    part(c, Ellipse{100, 80, 54, 64}, m, 3.0f);
    gloss(c, 78, 52, 10, 20, 0.45f, 0.6f);
}

void snowflake(Canvas& c, Col m) {
    c.glow(Circle{100, 100, 60}, 12, withAlpha(m, 0.5f));
    const Col ice = lighten(m, 0.55f);
    for (int pass = 0; pass < 2; ++pass) {
        const float w = pass == 0 ? 3.0f : 0.0f;
        const Col col = pass == 0 ? darken(m, 0.3f) : ice;
        for (int i = 0; i < 6; ++i) {
            const float a = kPi * 2.0f * i / 6.0f;
            const V2 dir{std::sin(a), -std::cos(a)};
            const V2 o{100, 100};
            c.fill(Segment{o, o + dir * 80, 6 + w}, col);
            for (float d : {40.0f, 60.0f}) {
                const V2 p = o + dir * d;
                for (float s : {-1.0f, 1.0f}) {
                    const float b = a + s * 0.8f;
                    c.fill(Segment{p, p + V2{std::sin(b), -std::cos(b)} * 22, 4.5f + w}, col);
                }
            }
        }
        c.fill(Circle{100, 100, 16 + w}, col);
    }
}

void pencil(Canvas& c, Col m) {
    const float t = -0.6f;
    auto T = [&](auto s) { return turned(s, 96, 100, t); };
    c.fill(T(grown(Poly{{{34, 84}, {34, 116}, {8, 100}}}, 3)), hex(0x4a3a2a));
    c.fill(T(Poly{{{34, 84}, {34, 116}, {8, 100}}}), hex(0xf2cf9a));
    c.fill(T(Poly{{{16, 95}, {16, 105}, {8, 100}}}), hex(0x3a3a44));
    part(c, T(RRect{34, 84, 146, 116, 2}), m);
    c.fill(T(RRect{34, 84, 146, 94, 0}), lighten(m, 0.3f));
    c.fill(T(RRect{34, 106, 146, 116, 0}), darken(m, 0.2f));
    metalPart(c, T(RRect{146, 82, 162, 118, 2}), hex(0xc8c8d0));
    part(c, T(RRect{160, 82, 184, 118, 7}), hex(0xf28aa0));
}

void ring(Canvas& c, Col m) {
    auto band = Ellipse{100, 124, 60, 48} - Ellipse{100, 128, 45, 35};
    metalPart(c, band, hex(0xf2c230), 3.0f);
    metalPart(c, grown(Poly{{{80, 80}, {120, 80}, {110, 92}, {90, 92}}}, 2), hex(0xf2c230));
    const V2 t0{84, 46}, t1{116, 46}, l{70, 62}, r{130, 62}, b{100, 92};
    c.fill(grown(Poly{{t0, t1, r, b, l}}, 3), darken(m, 0.6f));
    c.fill(Poly{{t0, t1, r, l}}, lighten(m, 0.45f));
    c.fill(Poly{{l, {100, 62}, b}}, m);
    c.fill(Poly{{{100, 62}, r, b}}, darken(m, 0.25f));
    c.fill(grown(starShape(112, 52, 8, 1.8f, 4), 0.4f), hex(0xffffff, 0.9f));
}

void sock(Canvas& c, Col m) {
    Poly p{{{64, 26}, {126, 26}, {126, 104}}};
    for (V2 q : quadCurve({126, 104}, {178, 114}, {172, 148})) {
        p.pts.push_back(q);
    }
    for (V2 q : quadCurve({172, 148}, {168, 176}, {120, 172})) {
        p.pts.push_back(q);
    }
    for (V2 q : quadCurve({96, 172}, {56, 172}, {60, 126})) {
        p.pts.push_back(q);
    }
    auto s = grown(p, 3);
    part(c, s, m, 3.0f);
    const Col stripe = hex(0xfff4e0);
    for (float y : {48.0f, 74.0f}) {
        c.fill(s & HalfPlane{{0, y}, {0, -1}} & HalfPlane{{0, y + 12}, {0, 1}}, stripe);
    }
    c.fill(s & Circle{70, 162, 26}, darken(m, 0.25f));
    c.fill(s & Circle{172, 154, 24}, darken(m, 0.25f));
    part(c, RRect{60, 20, 130, 40, 5}, lighten(m, 0.25f));
    for (float x = 68; x < 126; x += 8) {
        c.fill(Segment{{x, 24}, {x, 36}, 1.2f}, withAlpha(darken(m, 0.3f), 0.6f));
    }
}

void duck(Canvas& c, Col m) {
    auto body =
        smoothUnion(Ellipse{108, 134, 62, 40}, Poly{{{156, 112}, {184, 92}, {174, 134}}}, 10.0f);
    part(c, body, m, 3.0f);
    part(c, Circle{76, 78, 34}, m, 3.0f);
    part(c, turned(Ellipse{40, 90, 20, 9}, 40, 90, 0.1f), hex(0xff8a1f));
    c.fill(turned(Ellipse{120, 130, 30, 16}, 120, 130, -0.3f), darken(m, 0.15f));
    c.fill(Circle{72, 70, 6}, hex(0x1d1626));
    c.fill(Circle{70, 68, 2}, hex(0xffffff));
    gloss(c, 88, 58, 10, 6, -0.5f, 0.5f);
}

}  // namespace

void paintObject(Canvas& c, Obj kind, Col main) {
    switch (kind) {
        case Obj::Key:
            return key(c, main);
        case Obj::Cup:
            return cup(c, main);
        case Obj::Star:
            return starObject(c, main);
        case Obj::Apple:
            return apple(c, main);
        case Obj::Clock:
            return clock(c, main);
        case Obj::Shell:
            return shell(c, main);
        case Obj::Ball:
            return ball(c, main);
        case Obj::Leaf:
            return leaf(c, main);
        case Obj::Hat:
            return hat(c, main);
        case Obj::Bell:
            return bell(c, main);
        case Obj::Umbrella:
            return umbrella(c, main);
        case Obj::Fish:
            return fish(c, main);
        case Obj::Mushroom:
            return mushroom(c, main);
        case Obj::Heart:
            return heart(c, main);
        case Obj::Candle:
            return candle(c, main);
        case Obj::Book:
            return book(c, main);
        case Obj::Flower:
            return flower(c, main);
        case Obj::Butterfly:
            return butterfly(c, main);
        case Obj::Pear:
            return pear(c, main);
        case Obj::Teapot:
            return teapot(c, main);
        case Obj::Glasses:
            return glasses(c, main);
        case Obj::Crown:
            return crown(c, main);
        case Obj::Anchor:
            return anchor(c, main);
        case Obj::Boot:
            return boot(c, main);
        case Obj::Bulb:
            return bulb(c, main);
        case Obj::Kite:
            return kite(c, main);
        case Obj::Feather:
            return feather(c, main);
        case Obj::Gem:
            return gem(c, main);
        case Obj::Moon:
            return moon(c, main);
        case Obj::Carrot:
            return carrot(c, main);
        case Obj::Cherries:
            return cherries(c, main);
        case Obj::Lemon:
            return lemon(c, main);
        case Obj::Bottle:
            return bottle(c, main);
        case Obj::Acorn:
            return acorn(c, main);
        case Obj::Starfish:
            return starfish(c, main);
        case Obj::IceCream:
            return iceCream(c, main);
        case Obj::Gift:
            return gift(c, main);
        case Obj::Balloon:
            return balloon(c, main);
        case Obj::Snowflake:
            return snowflake(c, main);
        case Obj::Pencil:
            return pencil(c, main);
        case Obj::Ring:
            return ring(c, main);
        case Obj::Sock:
            return sock(c, main);
        case Obj::Duck:
            return duck(c, main);
    }
}

}  // namespace assetgen
