// Painting at twice the density: the same painter on a canvas of two pixels per unit paints
// the same picture, finer (each 2 x 2 block of its pixels averages to the pixel of the picture
// at one pixel per unit, edges and all), never a picture moved, blurred more or less, or cut.
// Then the same for the things resting on a stage, the cover over an object, and a whole level,
// whose picture at twice the density is the one the rules measured, painted finer.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Items.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/Stage.h"

#ifndef QUILLORY_TEST_EMOJI
#define QUILLORY_TEST_EMOJI "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
#endif

namespace {

using namespace assetgen;

// `fine` (two pixels per unit) against `coarse` (one), premultiplied: the largest and the mean
// difference of a channel between a pixel of `coarse` and the mean of its 2 x 2 block.
struct Apart {
    float most = 0, mean = 0;
};
Apart apart(const Canvas& fine, const Canvas& coarse) {
    Apart a;
    if (fine.width() != coarse.width() * 2 || fine.height() != coarse.height() * 2) {
        a.most = a.mean = 1e9f;
        return a;
    }
    double sum = 0;
    for (int y = 0; y < coarse.height(); ++y) {
        for (int x = 0; x < coarse.width(); ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                const float m =
                    0.25f *
                    (fine.pixel(2 * x, 2 * y)[ch] + fine.pixel(2 * x + 1, 2 * y)[ch] +
                     fine.pixel(2 * x, 2 * y + 1)[ch] + fine.pixel(2 * x + 1, 2 * y + 1)[ch]);
                const float d = std::fabs(m - coarse.pixel(x, y)[ch]);
                a.most = std::max(a.most, d);
                sum += d;
            }
        }
    }
    a.mean = static_cast<float>(sum / (4.0 * coarse.width() * coarse.height()));
    return a;
}

// The 32 x 32 units of `c` from (x, y) on, at its density.
Canvas tile(const Canvas& c, int x, int y) {
    const int d = c.density();
    Canvas out(32, 32, d);
    for (int py = 0; py < 32 * d; ++py) {
        for (int px = 0; px < 32 * d; ++px) {
            out.setPixel(px, py, c.pixel(x * d + px, y * d + py));
        }
    }
    return out;
}

// The ink of a picture: its coverage summed, where its middle lies, and its mean colour.
struct Ink {
    float mass = 0, cx = 0, cy = 0;
    float colour[3]{};
};
Ink inkOf(const Canvas& c) {
    Ink ink;
    double m = 0, sx = 0, sy = 0, col[3] = {0, 0, 0};
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float* p = c.pixel(x, y);
            m += p[3];
            sx += p[3] * (x + 0.5);
            sy += p[3] * (y + 0.5);
            for (int ch = 0; ch < 3; ++ch) {
                col[ch] += p[ch];
            }
        }
    }
    if (m > 0) {
        ink.mass = static_cast<float>(m);
        ink.cx = static_cast<float>(sx / m);
        ink.cy = static_cast<float>(sy / m);
        for (int ch = 0; ch < 3; ++ch) {
            ink.colour[ch] = static_cast<float>(col[ch] / m);
        }
    }
    return ink;
}

// How many pixels of row `y` are neither clear nor full: the width of an edge's antialiasing.
int softPixels(const Canvas& c, int y) {
    int n = 0;
    for (int x = 0; x < c.width(); ++x) {
        const float a = c.pixel(x, y)[3];
        n += a > 0.02f && a < 0.98f;
    }
    return n;
}

TEST(AssetDensity, EveryCanvasCallPaintsTheSamePictureFiner) {
    Canvas sprite(12, 8);
    sprite.fill(Ellipse{6, 4, 5, 3}, hex(0xd02040));
    Canvas fineSprite(12, 8, 2);
    fineSprite.fill(Ellipse{6, 4, 5, 3}, hex(0xd02040));
    struct Case {
        const char* what;
        std::function<void(Canvas&)> paint;
        float most, mean;  // how far apart the two may be
    };
    const std::vector<Case> cases = {
        {"a filled shape",
         [](Canvas& c) {
             c.fill(Circle{20.3f, 17.6f, 9.2f}, hex(0x2060e0));
         },
         0.3f, 0.01f},
        {"a gradient over a shape",
         [](Canvas& c) {
             c.fill(RRect{4, 5, 36, 30, 6}, vgrad(5, hex(0xffe080), 30, hex(0x806020)));
         },
         0.3f, 0.01f},
        {"a stroke and a turned shape",
         [](Canvas& c) {
             c.fill(Stroke{{{3, 3}, {20, 28}, {37, 6}}, 1.5f}, hex(0x204020));
             c.fill(turned(RRect{14, 10, 26, 20, 2}, 20, 15, 0.5f), hex(0xa0a0ff, 0.7f));
         },
         0.35f, 0.01f},
        {"a shadow moved and blurred",
         [](Canvas& c) {
             c.shadow(Circle{18, 14, 7}, 3, 4, 2.5f, hex(0x000000, 0.6f));
         },
         0.15f, 0.01f},
        {"a glow",
         [](Canvas& c) {
             c.glow(Circle{20, 16, 5}, 3, hex(0xffd060, 0.8f));
         },
         0.15f, 0.01f},
        {"a paint over everything",
         [](Canvas& c) {
             c.paintAll([](float x, float y) { return Col{x / 40, y / 32, 0.5f, 1}; });
         },
         0.02f, 0.01f},
        {"a picture drawn at one pixel per unit",
         [&sprite](Canvas& c) { c.draw(sprite, 9, 11, 1.5f); }, 0.35f, 0.015f},
        {"a picture drawn at two pixels per unit",
         [&sprite, &fineSprite](Canvas& c) {
             c.draw(c.density() == 1 ? sprite : fineSprite, 9, 11, 1.5f);
         },
         0.35f, 0.015f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas coarse(40, 32), fine(40, 32, 2);
        ASSERT_EQ(fine.width(), 80);
        ASSERT_EQ(fine.density(), 2);
        c.paint(coarse);
        c.paint(fine);
        const Apart a = apart(fine, coarse);
        EXPECT_LE(a.most, c.most);
        EXPECT_LE(a.mean, c.mean);
    }
    // Finer, not only the same: an edge is antialiased over one pixel of its density, so the
    // two edges of a disc across a row take one pixel each at either density (half a unit at
    // two), where an enlarged picture would smear each over two.
    Canvas coarse(40, 32), fine(40, 32, 2);
    coarse.fill(Circle{20.15f, 16, 10.3f}, hex(0xffffff));
    fine.fill(Circle{20.15f, 16, 10.3f}, hex(0xffffff));
    EXPECT_EQ(softPixels(coarse, 16), 2);
    EXPECT_EQ(softPixels(fine, 32), 2);
}

// A glyph of a disc over a bar, as the emoji font would give one.
Canvas fixtureGlyph() {
    Canvas g(64, 64);
    g.fill(Circle{32, 26, 18}, hex(0xe04030));
    g.fill(RRect{20, 44, 44, 60, 4}, hex(0x308030));
    return g;
}

TEST(AssetDensity, ThingsOnTheStageAndTheCoverOverThemArePaintedFiner) {
    Stage st;
    st.lightX = 0.6f;
    st.vignette = 0.3f;
    const Pads pads = padsFor(st.lightX);
    const Canvas glyph = fixtureGlyph();
    for (Rest rest : {Rest::Floor, Rest::Wall, Rest::Water, Rest::Air}) {
        SCOPED_TRACE(static_cast<int>(rest));
        const Canvas coarse = restingPicture(glyph, 0.2f, true, 30, 34, pads, st, rest, 200);
        const Canvas fine = restingPicture(glyph, 0.2f, true, 30, 34, pads, st, rest, 200, 2);
        EXPECT_EQ(fine.density(), 2);
        const Apart a = apart(fine, coarse);
        EXPECT_LE(a.most, 0.5f);
        EXPECT_LE(a.mean, 0.02f);
    }
    // Cover over an object, and the scene's darkening, at the picture's density.
    st.cover(50, Box{100, 100, 150, 150}, [](Canvas& c, V2 shift) {
        c.fill(RRect{100 - shift.x, 118 - shift.y, 150 - shift.x, 124 - shift.y, 0}, hex(0x30c030));
    });
    Canvas coarse = restingPicture(glyph, 0, false, 30, 34, pads, st, Rest::Floor, 200);
    Canvas fine = restingPicture(glyph, 0, false, 30, 34, pads, st, Rest::Floor, 200, 2);
    const float hidCoarse = coverAndShade(coarse, V2{110, 104}, 60, st);
    const float hidFine = coverAndShade(fine, V2{110, 104}, 60, st);
    EXPECT_GT(hidCoarse, 0.05f);
    EXPECT_NEAR(hidFine, hidCoarse, 0.03f);
    const Apart a = apart(fine, coarse);
    EXPECT_LE(a.most, 0.5f);
    EXPECT_LE(a.mean, 0.02f);
}

// A level painted at twice the density is the level the rules measured, finer: the same
// pieces in the same places, the same cover and rims over the same objects.
TEST(AssetDensity, ALevelAtTwiceTheDensityIsTheSameLevelFiner) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct Quit {
        ~Quit() { TTF_Quit(); }
    } quit;
    EmojiFont emoji(QUILLORY_TEST_EMOJI);
    ASSERT_TRUE(emoji.ok());
    LevelContent one, two;
    std::string error;
    ASSERT_TRUE(buildLevelContent(1, emoji, one, error)) << error;
    ASSERT_TRUE(buildLevelContent(1, emoji, two, error, 2)) << error;
    EXPECT_EQ(one.denseScene.width(), 1) << "nothing painted twice unless asked";
    ASSERT_EQ(two.denseScene.width(), 2048);
    ASSERT_EQ(two.denseScene.height(), 1536);
    // Asking for it changes nothing at one pixel per unit.
    const q2d::Image a = one.scene.toImage(), b = two.scene.toImage();
    EXPECT_TRUE(a.rgba == b.rgba);
    // Every 32 x 32 units of it, so that no piece, prop or cover is missing or out of place
    // (every piece one unit aside puts a tile of level 1 0.05 apart).
    float worst = 0;
    for (int ty = 0; ty < 768; ty += 32) {
        for (int tx = 0; tx < 1024; tx += 32) {
            const Apart a = apart(tile(two.denseScene, tx, ty), tile(two.scene, tx, ty));
            worst = std::max(worst, a.mean);
        }
    }
    EXPECT_LE(worst, 0.03f);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        const Canvas& picture = two.objects[i].picture;  // enlarged from one pixel per unit
        const Canvas& dense = two.objects[i].densePicture;
        ASSERT_EQ(dense.width(), picture.width());
        ASSERT_EQ(dense.height(), picture.height());
        EXPECT_TRUE(one.objects[i].picture.toImage().rgba == picture.toImage().rgba);
        // The same ink, in the same place to within the half unit a picture at one pixel per
        // unit rounds its art to, in the same colours (the rim, the cover and the shade).
        const Ink a = inkOf(dense), b = inkOf(picture);
        EXPECT_NEAR(a.mass, b.mass, 0.01f * b.mass);
        EXPECT_NEAR(a.cx, b.cx, 1.2f);  // pixels of the picture: 0.6 units
        EXPECT_NEAR(a.cy, b.cy, 1.2f);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_NEAR(a.colour[ch], b.colour[ch], 0.02f) << "channel " << ch;
        }
    }
}

}  // namespace
