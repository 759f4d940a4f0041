// The stage the level scenes are laid out on, with small fixtures: where a foot is held up,
// the order things are painted in, which way shadows fall, and how cover lies over an object.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/Stage.h"

namespace {

using namespace assetgen;

// A floor with a pond cut out of it, a shelf above and a table standing on the floor.
Stage fixtureStage() {
    Stage st;
    st.farY = 300;
    st.surfaces.push_back({"the floor", 0, 1024, 107, 300});
    st.surfaces.back().holds = [](float x, float base) {
        return std::hypot(x - 500, base - 200) > 50;
    };
    st.surfaces.push_back({"the shelf", 100, 200, 400, 400, 300});
    st.surfaces.push_back({"the table", 600, 700, 150, 180, 120});
    return st;
}

TEST(AssetStage, AFootIsHeldOnlyWhereASurfaceIsPainted) {
    const Stage st = fixtureStage();
    struct Case {
        const char* what;
        float x, base;
        int surface;  // index, or -1 for nothing
    };
    const Case cases[] = {
        {"on the floor", 300, 150, 0},
        {"in the pond", 500, 200, -1},
        {"on the shelf", 150, 400, 1},
        {"just above the shelf", 150, 404, -1},
        {"hanging off the shelf's end", 195, 400, -1},
        {"on the table top, not the floor beneath", 650, 160, 2},
        {"on the floor in front of the table", 650, 130, 0},
        {"above the floor's far edge", 300, 320, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(st.surfaceUnder(c.x, c.base, 40), c.surface) << c.what;
    }
}

// A picture of one colour, `w` x `h`.
Canvas square(int w, int h, Col col) {
    Canvas c(w, h);
    c.fill(RRect{0, 0, static_cast<float>(w), static_cast<float>(h), 0}, col);
    return c;
}

TEST(AssetStage, ThingsArePaintedFromFarToNearAroundWhatHoldsThem) {
    Stage st = fixtureStage();
    const Surface& table = st.surfaces[2];
    const Surface& floor = st.surfaces[0];
    // The table (its foot at 120) over a thing behind it on the floor; on the table top a thing
    // at the back and one at the front; in front of it all a thing on the floor.
    const Col tableCol = hex(0xff0000), behind = hex(0x00ff00), back = hex(0x0000ff),
              front = hex(0xffff00), near = hex(0x00ffff);
    st.prop(120, Box{0, 0, 8, 8}, [=](Canvas& c) { c.fill(RRect{0, 0, 8, 8, 0}, tableCol); });
    const Canvas a = square(8, 8, behind), b = square(8, 8, back), f = square(8, 8, front),
                 n = square(4, 4, near);
    const std::vector<PaintedPiece> pieces{{st.orderOf(table, 178), 2, 0, &b},
                                           {st.orderOf(floor, 140), 0, 0, &a},
                                           {st.orderOf(table, 152), 4, 0, &f},
                                           {st.orderOf(floor, 110), 6, 6, &n}};
    Canvas scene(16, 16);
    st.vignette = 0;
    paintStage(scene, st, pieces);
    auto colourAt = [&](int x, int y) {
        const float* p = scene.pixel(x, y);
        return hex((static_cast<uint32_t>(std::lround(p[0] * 255)) << 16) |
                   (static_cast<uint32_t>(std::lround(p[1] * 255)) << 8) |
                   static_cast<uint32_t>(std::lround(p[2] * 255)));
    };
    auto same = [](Col x, Col y) {
        return std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) < 0.01f;
    };
    EXPECT_TRUE(same(colourAt(1, 1), tableCol)) << "the table hides what is behind it";
    EXPECT_TRUE(same(colourAt(3, 1), back)) << "what stands on the table is over it";
    EXPECT_TRUE(same(colourAt(5, 1), front)) << "the front of the table top over its back";
    EXPECT_TRUE(same(colourAt(7, 7), near)) << "the nearer floor over all of it";
}

// A disc of ink standing on the bottom of its picture, its shadow as the stage throws it.
Canvas restingDisc(float lightX, Rest rest) {
    Canvas glyph(40, 40);
    glyph.fill(Circle{20, 20, 19}, hex(0xd03030));
    Stage st;
    st.lightX = lightX;
    st.farHaze = 0;
    return restingPicture(glyph, 0, false, 30, 30, padsFor(lightX), st, rest, 107);
}

// Shadow: what is drawn clear of the disc (centred at `cx`, `cy`, radius 15), summed on
// either side of it.
std::pair<float, float> shadowLeftRight(const Canvas& pic, float cx, float cy) {
    float left = 0, right = 0;
    for (int y = 0; y < pic.height(); ++y) {
        for (int x = 0; x < pic.width(); ++x) {
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) < 16.5f) {
                continue;
            }
            (x + 0.5f < cx ? left : right) += pic.pixel(x, y)[3];
        }
    }
    return {left, right};
}

TEST(AssetStage, ShadowsFallAwayFromTheLightAndTouchTheFoot) {
    for (Rest rest : {Rest::Floor, Rest::Wall}) {
        for (float lightX : {0.6f, -0.6f}) {
            const Pads pads = padsFor(lightX);
            const auto [left, right] =
                shadowLeftRight(restingDisc(lightX, rest), pads.left + 15.0f, pads.top + 15.0f);
            EXPECT_GT(lightX > 0 ? right : left, 1.5f * (lightX > 0 ? left : right))
                << "the shadow falls away from the light, " << lightX;
        }
    }
    // Under the disc's lowest point, where it touches, the contact shadow.
    const Canvas pic = restingDisc(0.6f, Rest::Floor);
    const Pads pads = padsFor(0.6f);
    const float* under = pic.pixel(pads.left + 15, pads.top + 30);
    EXPECT_GT(under[3], 0.15f);
    EXPECT_LT(under[3], 0.6f);
}

TEST(AssetStage, DistancePalesThingsTowardsTheHaze) {
    Canvas glyph(40, 40);
    glyph.fill(Circle{20, 20, 19}, hex(0xd03030));
    Stage st;
    st.haze = hex(0xffffff);
    st.farHaze = 0.4f;
    const Pads pads = padsFor(st.lightX);
    const Canvas nearPic = restingPicture(glyph, 0, false, 30, 30, pads, st, Rest::Floor, 107);
    const Canvas farPic = restingPicture(glyph, 0, false, 30, 30, pads, st, Rest::Floor, st.farY);
    const float* n = nearPic.pixel(pads.left + 15, pads.top + 15);
    const float* f = farPic.pixel(pads.left + 15, pads.top + 15);
    EXPECT_NEAR(n[1] / n[3], 0x30 / 255.0f, 0.02f) << "near things keep their colour";
    EXPECT_GT(f[1] / f[3], n[1] / n[3] + 0.25f) << "far things pale towards the haze";
    EXPECT_LT(st.scaleAt(st.farY), st.scaleAt(st.nearY));
}

TEST(AssetStage, RecolouringTurnsTheHueAndScalesSaturationAndValue) {
    struct Case {
        const char* what;
        Col from;
        Recolour by;
        Col to;
    };
    const Case cases[] = {
        {"unchanged", hex(0x3080c0), {}, hex(0x3080c0)},
        {"red turned a third of the way round is green", hex(0xff0000), {120, 1, 1}, hex(0x00ff00)},
        {"backwards past red", hex(0x00ff00), {-180, 1, 1}, hex(0xff00ff)},
        {"orange a little towards yellow", hex(0xff8000), {30, 1, 1}, hex(0xffff00)},
        {"half the saturation", hex(0xff0000), {0, 0.5f, 1}, hex(0xff8080)},
        {"half the value", hex(0xff0000), {0, 1, 0.5f}, Col{0.5f, 0, 0, 1}},
        {"grey keeps no hue to turn", hex(0x808080), {90, 1, 1}, hex(0x808080)},
        {"brighter stops at white", hex(0xffffff), {0, 1, 2}, hex(0xffffff)},
    };
    for (const Case& c : cases) {
        const Col got = recoloured(c.from, c.by);
        EXPECT_NEAR(got.r, c.to.r, 0.01f) << c.what;
        EXPECT_NEAR(got.g, c.to.g, 0.01f) << c.what;
        EXPECT_NEAR(got.b, c.to.b, 0.01f) << c.what;
    }
    // On a picture, the ink is recoloured and its coverage kept.
    Canvas pic(4, 4);
    pic.fill(RRect{1, 1, 3, 3, 0}, hex(0xff0000, 0.5f));
    recolour(pic, {120, 1, 1});
    const float* p = pic.pixel(1, 1);
    EXPECT_NEAR(p[3], 0.5f, 0.01f);
    EXPECT_NEAR(p[0] / p[3], 0, 0.01f);
    EXPECT_NEAR(p[1] / p[3], 1, 0.01f);
    EXPECT_EQ(pic.pixel(0, 0)[3], 0.0f);
}

TEST(AssetStage, CoverInFrontOfAnObjectLiesOnlyOverTheObject) {
    // An object's picture: a disc in a clear square; a blade of cover across all of it.
    auto object = [] {
        Canvas pic(20, 20);
        pic.fill(Circle{10, 10, 5}, hex(0x2040ff));
        return pic;
    };
    Stage st;
    st.vignette = 0;
    st.cover(50, Box{100, 100, 120, 120}, [](Canvas& c, V2 shift) {
        c.fill(RRect{100 - shift.x, 108 - shift.y, 120 - shift.x, 112 - shift.y, 0}, hex(0x30c030));
    });
    Canvas inFront = object();
    coverAndShade(inFront, V2{100, 100}, 60, st);
    EXPECT_GT(inFront.pixel(10, 10)[1], 0.6f) << "the blade lies over the disc";
    EXPECT_EQ(inFront.pixel(2, 10)[3], 0.0f) << "and nowhere the picture is clear";
    Canvas behind = object();
    coverAndShade(behind, V2{100, 100}, 40, st);
    EXPECT_LT(behind.pixel(10, 10)[1], 0.3f) << "cover behind the object stays behind it";
}

}  // namespace
