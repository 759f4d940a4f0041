// The SDL renderer drawing into the offscreen surface: where quads land, which way up the
// picture is, tint and opacity, blend functions, rectangles, clipping and screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/base/Log.h"
#include "engine/image/PngEncoder.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

using sdltest::colorNear;

// Tests that call beginFrame without a colour compare untouched pixels with this one, at tolerance
// 0, so it has to match the default clear colour.
constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kWhite(255, 255, 255, 255);

class SdlRendererTest : public sdltest::OffscreenTest {
  public:
    using sdltest::OffscreenTest::renderer;  // for the frame builders below
};

// The rectangles are in world points with y growing upwards, and all their edges are whole
// numbers. That is what lets the test demand exact colours on both sides of each edge.
struct PlacementCase {
    const char* name;
    Rect rect;
};

// Two things are checked at each side: the pixels at the four corners inside are fully the
// picture, and the neighbour just outside is untouched. An offset of one pixel in either
// direction, or a softened edge, fails one or the other.
TEST_F(SdlRendererTest, QuadCoversExactlyTheWorldRectangleAsked) {
    const PlacementCase cases[] = {
        {"middle", Rect(20, 30, 40, 20)},
        {"lower-left corner", Rect(0, 0, 10, 10)},
        {"against the top edge", Rect(150, 70, 10, 30)},
        {"whole view", Rect(0, 0, kWidth, kHeight)},
    };
    RefPtr<Texture> white = picture(4, 4, kWhite);
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        quad(*white, c.rect);
        renderer().endFrame();
        // The right and top edges are exclusive. Rect(20, 30, 40, 20) gives x0 = 20, y0 = 30, x1 =
        // 59 and y1 = 49, so column 60 and row 50 must already be background.
        const int x0 = int(c.rect.minX()), y0 = int(c.rect.minY());
        const int x1 = int(c.rect.maxX()) - 1, y1 = int(c.rect.maxY()) - 1;  // last pixels inside
        EXPECT_TRUE(colorNear(worldPixel(x0, y0), kWhite, 0));
        EXPECT_TRUE(colorNear(worldPixel(x1, y1), kWhite, 0));
        EXPECT_TRUE(colorNear(worldPixel(x0, y1), kWhite, 0));
        EXPECT_TRUE(colorNear(worldPixel(x1, y0), kWhite, 0));
        const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        // A side lying on the border of the view has no neighbour to read, so each outside check
        // is guarded. The rectangle against the top edge ends at 70 + 30 = 100 and skips its upper
        // check; the whole view skips all four.
        if (x0 > 0) {
            EXPECT_TRUE(colorNear(worldPixel(x0 - 1, midY), kBlack, 0));
        }
        if (x1 + 1 < kWidth) {
            EXPECT_TRUE(colorNear(worldPixel(x1 + 1, midY), kBlack, 0));
        }
        if (y0 > 0) {
            EXPECT_TRUE(colorNear(worldPixel(midX, y0 - 1), kBlack, 0));
        }
        if (y1 + 1 < kHeight) {
            EXPECT_TRUE(colorNear(worldPixel(midX, y1 + 1), kBlack, 0));
        }
    }
}

// A picture in four quarters: red top-left, green top-right, blue bottom-left, white
// bottom-right. (8 pixels a side: SDL's software rasteriser samples pictures of fewer than
// four pixels a side wrongly, which says nothing about our corners.)
std::vector<uint8_t> quarters() {
    // Rows go in from the top of the picture down, so y below 4 is its upper half, while world
    // coordinates grow upwards. Mixing the two up would show as the "upside down" case.
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4, left = x < 4;
            const Color4B c = top ? (left ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                                  : (left ? Color4B(0, 0, 255, 255) : kWhite);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return px;
}

// The picture stays the same in every case and only the corners move. The four colours are named
// by place on screen, not by place in the picture.
struct OrientationCase {
    const char* name;
    Vec2 corners[4];  // where the picture's bottom-left, bottom-right, top-right, top-left go
    Color4B topLeft, topRight, bottomLeft, bottomRight;  // as seen on screen
};

TEST_F(SdlRendererTest, PictureShowsUprightAndFollowsTheCornersItIsGiven) {
    constexpr Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    // clang-format off
    const OrientationCase cases[] = {
        {"upright",                       {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, red, green, blue, kWhite},
        {"mirrored left to right",        {{100, 0}, {0, 0}, {0, 100}, {100, 100}}, green, red, kWhite, blue},
        {"upside down",                   {{0, 100}, {100, 100}, {100, 0}, {0, 0}}, blue, kWhite, red, green},
        {"turned a quarter to the left",  {{100, 0}, {100, 100}, {0, 100}, {0, 0}}, green, kWhite, red, blue},
        {"turned a quarter to the right", {{0, 100}, {0, 0}, {100, 0}, {100, 100}}, blue, red, kWhite, green},
        {"half a turn",                   {{100, 100}, {0, 100}, {0, 0}, {100, 0}}, kWhite, blue, green, red},
    };
    // clang-format on
    RefPtr<Texture> t = picture(8, 8, kBlack, quarters());
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        renderer().drawQuad(*t, c.corners, kWhite, BlendFunc::normal(), "corners");
        renderer().endFrame();
        // In "mirrored left to right" the picture's top-right corner goes to (0, 100), so the
        // pixel at (10, 90) must be green. The probes lie 10 points in from the corners of a 100
        // point square, well away from x = 50 and y = 50 where the quarters meet.
        EXPECT_TRUE(colorNear(worldPixel(10, 90), c.topLeft, 8));
        EXPECT_TRUE(colorNear(worldPixel(90, 90), c.topRight, 8));
        EXPECT_TRUE(colorNear(worldPixel(10, 10), c.bottomLeft, 8));
        EXPECT_TRUE(colorNear(worldPixel(90, 10), c.bottomRight, 8));
    }
}

TEST_F(SdlRendererTest, RotatedQuadCoversItsDiamondOnly) {
    // A square turned by 45 degrees around (100, 50): its corners touch the middle of each side
    // of its bounding box, whose own corners stay empty.
    RefPtr<Texture> white = picture(4, 4, kWhite);
    // The centre is 40 points from each corner, so a point is inside when its horizontal and
    // vertical distances from (100, 50) add up to less than 40. (100, 85) gives 0 + 35 and is
    // inside; (64, 14) gives 36 + 36 and is outside, although the bounding box holds it.
    const Vec2 corners[4] = {{100, 10}, {140, 50}, {100, 90}, {60, 50}};
    beginFrame();
    renderer().drawQuad(*white, corners, kWhite, BlendFunc::normal(), "diamond");
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(100, 50), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(100, 85), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(65, 50), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(64, 14), kBlack, 0));
    EXPECT_TRUE(colorNear(worldPixel(135, 85), kBlack, 0));
}

struct TintCase {
    const char* name;
    Color4B color;     // tint in rgb, opacity in a
    Color4B expected;  // over a (60, 60, 60) background
};

TEST_F(SdlRendererTest, TintMultipliesThePictureAndOpacityMixesItWithTheBackground) {
    // The picture is (200, 100, 50). A tint of 128 gives 200 * 128 / 255, about 100. Opacity 128
    // gives 200 * 128 / 255 + 60 * 127 / 255, about 130 in red, and about 80 and 55 in the other
    // two channels. The tolerance of 3 below leaves room for rounding in these products.
    const TintCase cases[] = {
        {"untinted", {255, 255, 255, 255}, {200, 100, 50, 255}},
        {"tint 128 halves every colour", {128, 128, 128, 255}, {100, 50, 25, 255}},
        {"red tint keeps only red", {255, 0, 0, 255}, {200, 0, 0, 255}},
        {"half opacity", {255, 255, 255, 128}, {130, 80, 55, 255}},
        {"opacity 0 draws nothing", {255, 255, 255, 0}, {60, 60, 60, 255}},
    };
    RefPtr<Texture> t = picture(8, 8, Color4B(200, 100, 50, 255));
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame(Color4B(60, 60, 60, 255));
        quad(*t, Rect(50, 25, 100, 50), c.color);
        renderer().endFrame();
        EXPECT_TRUE(colorNear(worldPixel(100, 50), c.expected, 3));
        // Outside the quad the clear colour must be exact: neither tint nor opacity may leak into
        // the rest of the frame.
        EXPECT_TRUE(colorNear(worldPixel(10, 10), Color4B(60, 60, 60, 255), 0));
    }
}

// Picture and rectangle use different channels, so the result tells them apart: green shows how
// much of the picture arrived, red how much of the rectangle beneath survived.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    uint8_t vertexAlpha;
    Color4B expected;  // green picture over a (100, 0, 0) rectangle
};

TEST_F(SdlRendererTest, TriangleBatchBlendsAsAsked) {
    // Normal blending at alpha 128 keeps 100 * 127 / 255 of the red and adds 100 * 128 / 255 of
    // the green, about 50 each. Additive blending at the same alpha adds the same 50 of green but
    // leaves the red at 100.
    const BlendCase cases[] = {
        {"normal covers what lies beneath", BlendFunc::normal(), 255, {0, 100, 0, 255}},
        {"additive brightens what lies beneath", BlendFunc::additive(), 255, {100, 100, 0, 255}},
        {"additive scaled by vertex alpha", BlendFunc::additive(), 128, {100, 50, 0, 255}},
        {"normal at half alpha", BlendFunc::normal(), 128, {50, 50, 0, 255}},
    };
    RefPtr<Texture> green = picture(4, 4, Color4B(0, 100, 0, 255));
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        renderer().fillRect(Rect(0, 0, kWidth, kHeight), Color4B(100, 0, 0, 255));
        // The picture itself is opaque, so the vertex alpha alone decides how strongly it is
        // drawn.
        const Color4B vc(255, 255, 255, c.vertexAlpha);
        // Two triangles making the square (40, 20)-(120, 80), plus a stray vertex that does
        // not make a triangle and must be ignored.
        const Vertex v[7] = {{{40, 20}, {0, 1}, vc},  {{120, 20}, {1, 1}, vc},
                             {{120, 80}, {1, 0}, vc}, {{40, 20}, {0, 1}, vc},
                             {{120, 80}, {1, 0}, vc}, {{40, 80}, {0, 0}, vc},
                             {{0, 0}, {0, 0}, vc}};
        renderer().drawTriangles(*green, v, c.blend, "batch");
        renderer().endFrame();
        // (80, 50) lies on the diagonal the two triangles share, where pixels drawn twice would
        // come out too bright under additive blending. (45, 75) belongs to the second triangle
        // alone, so it shows that both were drawn.
        EXPECT_TRUE(colorNear(worldPixel(80, 50), c.expected, 3));
        EXPECT_TRUE(colorNear(worldPixel(45, 75), c.expected, 3));
        EXPECT_TRUE(colorNear(worldPixel(10, 90), Color4B(100, 0, 0, 255), 0));
    }
}

TEST_F(SdlRendererTest, OneTriangleFillsOnlyItsHalfOfTheSquare) {
    RefPtr<Texture> white = picture(4, 4, kWhite);
    // The right angle is at (40, 20). (45, 25) lies close to it, while (115, 75) is in the same
    // bounding box beyond the slanted side. Drawing the box instead of the triangle would turn
    // that second pixel white.
    const Vertex v[3] = {
        {{40, 20}, {0, 1}, kWhite}, {{120, 20}, {1, 1}, kWhite}, {{40, 80}, {0, 0}, kWhite}};
    beginFrame();
    renderer().drawTriangles(*white, v, BlendFunc::normal(), "triangle");
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(45, 25), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(115, 75), kBlack, 0));
}

TEST_F(SdlRendererTest, BlendModesMapToSdlsOwnWhereTheyExist) {
    EXPECT_EQ(SdlRenderer::blendModeFor(BlendFunc::normal()), SDL_BLENDMODE_BLEND);
    EXPECT_EQ(SdlRenderer::blendModeFor(BlendFunc::additive()), SDL_BLENDMODE_ADD);
    // These factors suit colours already multiplied by their alpha. SDL's own blend mode
    // multiplies by alpha once more, so mapping this pair to it would darken see-through pixels;
    // it needs a mode of its own.
    const SDL_BlendMode custom =
        SdlRenderer::blendModeFor({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
    EXPECT_NE(custom, SDL_BLENDMODE_BLEND);
    EXPECT_NE(custom, SDL_BLENDMODE_ADD);
    EXPECT_NE(custom, SDL_BLENDMODE_INVALID);
}

// Adding with both factors at One would give (100, 100, 0) here. Normal blending of the opaque
// green gives (0, 100, 0), which tells the fallback from the blend that was asked for. The log
// must hold one line after both frames, not one for each.
TEST_F(SdlRendererTest, BlendTheRendererRefusesFallsBackToNormalAndIsReportedOnce) {
    // SDL's software renderer knows only its own blend modes.
    RefPtr<Texture> green = picture(4, 4, Color4B(0, 100, 0, 255));
    // Capturing starts before the first frame, because the refusal can be reported as soon as that
    // frame is drawn.
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame();
        renderer().fillRect(Rect(0, 0, kWidth, kHeight), Color4B(100, 0, 0, 255));
        quad(*green, Rect(40, 20, 80, 60), kWhite, {BlendFactor::One, BlendFactor::One});
        renderer().endFrame();
        EXPECT_TRUE(colorNear(worldPixel(80, 50), Color4B(0, 100, 0, 255), 3));
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("normal blending"));
}

TEST_F(SdlRendererTest, FillRectBlendsItsColourOverTheFrame) {
    beginFrame(kWhite);
    // Black at alpha 128 leaves 255 * 127 / 255 = 127 of the white. The rectangle spans x 20 to 70
    // and y 10 to 40, so (69, 39) is its last pixel, and column 70 and row 40 must stay white.
    renderer().fillRect(Rect(20, 10, 50, 30), Color4B(0, 0, 0, 128));
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(20, 10), Color4B(127, 127, 127, 255), 3));
    EXPECT_TRUE(colorNear(worldPixel(69, 39), Color4B(127, 127, 127, 255), 3));
    EXPECT_TRUE(colorNear(worldPixel(70, 20), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(30, 40), kWhite, 0));
    // An opaque one is its colour exactly, over a picture, and keeps within a clip.
    RefPtr<Texture> grey = picture(4, 4, Color4B(90, 140, 200, 255));
    beginFrame(kWhite);
    quad(*grey, Rect(0, 0, kWidth, kHeight));
    // The clip ends at x = 100 while the rectangle runs on to 170. Column 99 therefore has the
    // fill's colour and column 100 still the picture's. Nothing is mixed for an opaque fill, so
    // these checks allow no difference.
    renderer().pushClip(Rect(0, 0, 100, kHeight));
    renderer().fillRect(Rect(20, 10, 150, 30), Color4B(30, 60, 9, 255));
    renderer().popClip();
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(20, 10), Color4B(30, 60, 9, 255), 0));
    EXPECT_TRUE(colorNear(worldPixel(99, 39), Color4B(30, 60, 9, 255), 0));
    EXPECT_TRUE(colorNear(worldPixel(100, 20), Color4B(90, 140, 200, 255), 0));
    EXPECT_TRUE(colorNear(worldPixel(30, 40), Color4B(90, 140, 200, 255), 0));
}

// Clips form a stack in world coordinates, and a new one narrows the current one rather than
// replacing it. The probes cover the overlap, the parts belonging to just one of the clips, and
// the state after each pop.
TEST_F(SdlRendererTest, NestedClipsIntersectAndPoppingRestoresTheOuterOne) {
    RefPtr<Texture> white = picture(4, 4, kWhite);
    const Rect all(0, 0, kWidth, kHeight);
    beginFrame();
    renderer().pushClip(Rect(20, 20, 60, 40));    // (20,20)-(80,60)
    renderer().pushClip(Rect(50, 30, 100, 100));  // meets the outer one in (50,30)-(80,60)
    renderer().fillRect(all, Color4B(255, 0, 0, 255));
    renderer().popClip();
    // (30, 40) lies left of the inner clip's edge at x = 50, so it can turn white only if the pop
    // really brought the outer clip back. The same quad is still cut at y = 60, which the black
    // pixel at (30, 70) shows.
    quad(*white, Rect(0, 0, 40, kHeight));  // only (20,20)-(40,60) of it is inside
    renderer().popClip();
    renderer().fillRect(Rect(190, 0, 10, 10), Color4B(0, 0, 255, 255));  // no clip any more
    renderer().endFrame();

    EXPECT_TRUE(colorNear(worldPixel(60, 45), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colorNear(worldPixel(79, 59), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colorNear(worldPixel(45, 45), kBlack, 0));   // outer only: red stayed out
    EXPECT_TRUE(colorNear(worldPixel(100, 45), kBlack, 0));  // inner only
    EXPECT_TRUE(colorNear(worldPixel(30, 40), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(30, 70), kBlack, 0));  // quad outside the outer clip
    EXPECT_TRUE(colorNear(worldPixel(10, 40), kBlack, 0));
    EXPECT_TRUE(colorNear(worldPixel(195, 5), Color4B(0, 0, 255, 255), 0));
}

// Two clips that do not overlap leave an empty area, which must mean "draw nothing" and must not
// be taken for "no clip". A quad, a fill and a triangle are tried, since each is a separate call
// into the renderer.
TEST_F(SdlRendererTest, ClipsThatDoNotMeetLetNothingThrough) {
    RefPtr<Texture> white = picture(4, 4, kWhite);
    beginFrame();
    renderer().pushClip(Rect(0, 0, 50, 50));
    renderer().pushClip(Rect(100, 60, 50, 30));
    quad(*white, Rect(0, 0, kWidth, kHeight));
    renderer().fillRect(Rect(0, 0, kWidth, kHeight), kWhite);
    const Vertex v[3] = {
        {{0, 0}, {0, 1}, kWhite}, {{200, 0}, {1, 1}, kWhite}, {{0, 100}, {0, 0}, kWhite}};
    renderer().drawTriangles(*white, v, BlendFunc::normal(), "triangle");
    renderer().popClip();
    renderer().popClip();
    renderer().popClip();  // one too many: ignored
    renderer().endFrame();
    // One point in the first clip, one in the second and one in neither. The quad and the fill
    // cover all three, so black here comes from clipping and not from draws that missed.
    for (Vec2 p : {Vec2(10, 10), Vec2(120, 70), Vec2(190, 90)})
        EXPECT_TRUE(colorNear(worldPixel(int(p.x), int(p.y)), kBlack, 0)) << p.x << "," << p.y;
}

// Every ordered comparison with NaN is false, so a plain range check can let such a coordinate
// through. A single bad corner has to drop the whole quad, and an infinite width the whole fill.
TEST_F(SdlRendererTest, GeometryWithoutFiniteCoordinatesIsSkipped) {
    RefPtr<Texture> white = picture(4, 4, kWhite);
    const float nan = std::nanf("");
    beginFrame();
    const Vec2 bad[4] = {{0, 0}, {nan, 0}, {100, 100}, {0, 100}};
    renderer().drawQuad(*white, bad, kWhite, BlendFunc::normal(), "bad");
    renderer().fillRect(Rect(0, 0, std::numeric_limits<float>::infinity(), 10), kWhite);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(10, 5), kBlack, 0));
    EXPECT_TRUE(colorNear(worldPixel(50, 50), kBlack, 0));
}

// The quarters picture, 256 pixels a side.
std::vector<uint8_t> bigQuarters() {
    // The size matters where this picture is stretched to 8000 points: one of its pixels is then
    // about 31 points wide. A pixel of the 8 by 8 quarters picture would be 1000 points wide, more
    // than the entire view, and any smoothing between pixels would blur all the probes.
    std::vector<uint8_t> px;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool top = y < 128, left = x < 128;
            const Color4B c = top ? (left ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                                  : (left ? Color4B(0, 0, 255, 255) : kWhite);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return px;
}

TEST_F(SdlRendererTest, GeometryReachingFarBeyondTheViewIsClippedAndKeepsItsPicture) {
    constexpr Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    RefPtr<Texture> t = picture(256, 256, kBlack, bigQuarters());
    // 8000 points a side, centred on the view: the view shows where the quarters meet.
    const float half = 4000.0f;
    beginFrame();
    // The quad runs from -3900 to 4100 across and from -3950 to 4050 up, which puts its middle at
    // (100, 50). If clipping moved the corners without adjusting the picture coordinates to match,
    // the whole picture would be squeezed into the view or shifted, and the quarters would no
    // longer meet there.
    quad(*t, Rect(100 - half, 50 - half, 2 * half, 2 * half));
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(10, 90), red, 8));
    EXPECT_TRUE(colorNear(worldPixel(190, 90), green, 8));
    EXPECT_TRUE(colorNear(worldPixel(10, 10), blue, 8));
    EXPECT_TRUE(colorNear(worldPixel(190, 10), kWhite, 8));

    // One triangle of a batch, its picture coordinates putting the picture's middle at the
    // view's middle.
    const float l = 5000.0f;
    // The corner is at (-9900, -9950) and both legs are 40000 points long. The view's middle is
    // 10000 points along each, a quarter of the way, so u = 2 / 4 = 0.5 and v = 1 - 2 / 4 = 0.5.
    // Coordinates outside 0 to 1 occur only far from the view.
    const Vec2 a(100 - 2 * l, 50 - 2 * l);
    const Vertex v[3] = {{a, {0, 1}, kWhite},
                         {a + Vec2(8 * l, 0), {2, 1}, kWhite},
                         {a + Vec2(0, 8 * l), {0, -1}, kWhite}};
    beginFrame();
    renderer().drawTriangles(*t, v, BlendFunc::normal(), "huge");
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(10, 90), red, 8));
    EXPECT_TRUE(colorNear(worldPixel(190, 90), green, 8));
    EXPECT_TRUE(colorNear(worldPixel(10, 10), blue, 8));
    EXPECT_TRUE(colorNear(worldPixel(190, 10), kWhite, 8));

    // Absurdly far still covers the view rather than vanishing.
    RefPtr<Texture> grey = picture(4, 4, Color4B(90, 90, 90, 255));
    beginFrame();
    // At 1e9 neighbouring floats are 64 apart, so exact edges cannot be expected at this distance.
    // The picture has one colour and the probes are two opposite corners and the middle, which
    // tests coverage alone.
    quad(*grey, Rect(-1e9f, -1e9f, 2e9f, 2e9f));
    renderer().endFrame();
    for (Vec2 p : {Vec2(0, 0), Vec2(199, 99), Vec2(100, 50)})
        EXPECT_TRUE(colorNear(worldPixel(int(p.x), int(p.y)), Color4B(90, 90, 90, 255), 0));
}

// The callback receives the fixture, the picture of the base frame and a second picture. It begins
// and ends its frames itself and may draw more than one.
struct RedrawCase {
    const char* name;
    std::function<void(SdlRendererTest&, Texture&, Texture&)> change;  // draws a changed frame
};

// The base frame: a quad, a triangle and a rectangle inside a clip.
void baseFrame(SdlRendererTest& t, Texture& white, Texture&, Color4B clear = kBlack) {
    t.renderer().beginFrame(Size(200, 100), clear);
    const Vec2 corners[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    t.renderer().drawQuad(white, corners, kWhite, BlendFunc::normal(), "quad");
    const Vertex v[3] = {
        {{100, 10}, {0, 1}, kWhite}, {{140, 10}, {1, 1}, kWhite}, {{100, 50}, {0, 0}, kWhite}};
    t.renderer().drawTriangles(white, v, BlendFunc::additive(), "triangle");
    t.renderer().pushClip(Rect(150, 0, 50, 100));
    // The fill starts at x = 140 but the clip at 150, so the clip changes what is seen and is not
    // just recorded.
    t.renderer().fillRect(Rect(140, 60, 40, 30), Color4B(0, 0, 255, 255));
    t.renderer().popClip();
    t.renderer().endFrame();
}

TEST_F(SdlRendererTest, FrameLikeTheOneOnScreenIsSkippedAndAnyChangeIsDrawn) {
    const RedrawCase cases[] = {
        {"clear colour", [](SdlRendererTest& t, Texture& w,
                            Texture& o) { baseFrame(t, w, o, Color4B(1, 0, 0, 255)); }},
        {"quad moved by a tenth of a point",
         [](SdlRendererTest& t, Texture& w, Texture&) {
             t.renderer().beginFrame(Size(200, 100), kBlack);
             const Vec2 corners[4] = {{20.1f, 20}, {60.1f, 20}, {60.1f, 60}, {20.1f, 60}};
             t.renderer().drawQuad(w, corners, kWhite, BlendFunc::normal(), "quad");
             t.renderer().endFrame();
         }},
        {"another picture", [](SdlRendererTest& t, Texture&, Texture& o) { baseFrame(t, o, o); }},
        {"one more draw",
         [](SdlRendererTest& t, Texture& w, Texture& o) {
             baseFrame(t, w, o);  // the base frame, then the same plus a rectangle
             t.renderer().beginFrame(Size(200, 100), kBlack);
             const Vec2 corners[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
             t.renderer().drawQuad(w, corners, kWhite, BlendFunc::normal(), "quad");
             t.renderer().fillRect(Rect(0, 0, 5, 5), kWhite);
             t.renderer().endFrame();
         }},
    };
    RefPtr<Texture> white = picture(4, 4, kWhite);
    RefPtr<Texture> other = picture(4, 4, Color4B(0, 255, 0, 255));
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This puts the base frame on screen whatever the previous case left there. The count is
        // read only afterwards, so the repeat that follows must not add to it.
        baseFrame(*this, *white, *other);
        const uint64_t before = sdl->renderer().presentedFrames();
        baseFrame(*this, *white, *other);
        EXPECT_EQ(sdl->renderer().presentedFrames(), before) << "the same frame was drawn again";
        // The count from before the repeat still serves, since the repeat has just been shown to
        // present nothing. The check asks for more rather than for exactly one more, as a change
        // may consist of several frames.
        c.change(*this, *white, *other);
        EXPECT_GT(sdl->renderer().presentedFrames(), before) << "a changed frame was not drawn";
    }
}

// The frame counter could be right while pixels were still touched, so this test looks at the
// surface itself. Foreign paint survives an identical frame and disappears once invalidate() has
// forced that same frame to be drawn.
TEST_F(SdlRendererTest, SkippedFrameLeavesTheScreenAsItWasUntilInvalidated) {
    RefPtr<Texture> white = picture(4, 4, kWhite);
    RefPtr<Texture> unused = picture(4, 4, kWhite);
    baseFrame(*this, *white, *unused);
    EXPECT_TRUE(colorNear(worldPixel(30, 30), kWhite, 0));
    // Paint over the frame behind the renderer's back: an identical frame leaves the paint...
    SDL_Surface* screen = sdl->frameSurface();
    // SDL_FillRect keeps to the clip rectangle of its surface. A leftover clip could keep the
    // paint away from (30, 30) and spoil the check that follows.
    SDL_SetClipRect(screen, nullptr);  // the renderer leaves its last clip on the surface
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 9, 9, 9));
    baseFrame(*this, *white, *unused);
    EXPECT_TRUE(colorNear(worldPixel(30, 30), Color4B(9, 9, 9, 255), 0));
    // ...until the screen is declared damaged.
    sdl->renderer().invalidate();
    baseFrame(*this, *white, *unused);
    EXPECT_TRUE(colorNear(worldPixel(30, 30), kWhite, 0));
}

TEST_F(SdlRendererTest, NewPictureWhereAFreedOneLivedIsDrawnAfresh) {
    auto frameWith = [&](Texture& t) {
        beginFrame();
        quad(t, Rect(20, 20, 40, 40));
        renderer().endFrame();
    };
    {
        // The only reference ends with this block, so the picture is gone before the green one is
        // made and its memory can be used again. Comparing frames by picture address alone could
        // then take the green frame for the red one and skip it.
        RefPtr<Texture> red = picture(4, 4, Color4B(255, 0, 0, 255));
        frameWith(*red);
    }
    // Likely at the very address of the red one; the frame must not pass for the last.
    RefPtr<Texture> green = picture(4, 4, Color4B(0, 255, 0, 255));
    frameWith(*green);
    EXPECT_TRUE(colorNear(worldPixel(30, 30), Color4B(0, 255, 0, 255), 0));
    // Pictures of two colours (one colour is drawn as a fill): the second, of the first's size,
    // may get the first's texture back, and shows its own pixels.
    auto halves = [&](Color4B left, Color4B right) {
        std::vector<uint8_t> rgba;
        // Each row has four pixels, so i % 4 below 2 picks the two left columns. Drawn over x 20
        // to 60, each column is 10 points wide: x = 24 falls in the first and x = 56 in the last,
        // away from the border at 40.
        for (int i = 0; i < 16; ++i) {
            const Color4B c = i % 4 < 2 ? left : right;
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
        return picture(4, 4, left, rgba);
    };
    {
        RefPtr<Texture> first = halves(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
        frameWith(*first);
    }
    RefPtr<Texture> second = halves(kWhite, Color4B(0, 255, 0, 255));
    frameWith(*second);
    EXPECT_TRUE(colorNear(worldPixel(24, 30), kWhite, 0));
    EXPECT_TRUE(colorNear(worldPixel(56, 30), Color4B(0, 255, 0, 255), 0));
}

// The textures of pictures gone are kept for the next picture of the same format and size (the
// test above shows the new one's pixels drawn): a few small ones, each given back once, the
// oldest dropped first, all of them with the renderer.
TEST(SdlRenderContextTest, SpareTexturesAreFewSmallGivenOnceAndGoWithTheRenderer) {
    constexpr Uint32 kArgb = SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, kArgb);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    SdlRenderContext context;
    context.attach(r, target);
    auto make = [&](int w, int h) {
        return SDL_CreateTexture(r, kArgb, SDL_TEXTUREACCESS_STREAMING, w, h);
    };
    SDL_Texture* kept = make(8, 8);
    ASSERT_TRUE(context.offerSpare(kept, kArgb, 8, 8));
    // Format and both sides have to match exactly; a texture one row short will not do. A request
    // that fails leaves the spare in place, as the matching one afterwards receives it.
    EXPECT_EQ(context.takeSpare(kArgb, 8, 9), nullptr);
    EXPECT_EQ(context.takeSpare(SDL_PIXELFORMAT_ABGR8888, 8, 8), nullptr);
    EXPECT_EQ(context.takeSpare(kArgb, 8, 8), kept);
    // A second request must come back empty, or two pictures would write their pixels into the
    // same texture.
    EXPECT_EQ(context.takeSpare(kArgb, 8, 8), nullptr);
    SDL_DestroyTexture(kept);

    SDL_Texture* large = make(512, 512);
    EXPECT_FALSE(context.offerSpare(large, kArgb, 512, 512));
    SDL_DestroyTexture(large);

    // The loop runs once more than there is room for. Each texture has a height of its own, from 4
    // upwards in the order offered, so a particular one can be asked for by size afterwards.
    for (int i = 0; i <= static_cast<int>(SdlRenderContext::kSpareTextures); ++i)
        ASSERT_TRUE(context.offerSpare(make(4, 4 + i), kArgb, 4, 4 + i));
    EXPECT_EQ(context.spareCount(), SdlRenderContext::kSpareTextures);
    EXPECT_EQ(context.takeSpare(kArgb, 4, 4), nullptr);  // the oldest, destroyed
    // The second one offered is still there, which shows that the extra texture pushed out just
    // the oldest and did not empty the store.
    SDL_Texture* second = context.takeSpare(kArgb, 4, 5);
    EXPECT_NE(second, nullptr);
    SDL_DestroyTexture(second);

    // Detaching comes while the renderer is still alive. SDL destroys a renderer's textures
    // together with it, so spares kept beyond that point would be dangling pointers.
    context.detach();
    EXPECT_EQ(context.spareCount(), 0u);
    SDL_Texture* late = make(8, 8);
    EXPECT_FALSE(context.offerSpare(late, kArgb, 8, 8));  // no renderer any more
    SDL_DestroyTexture(late);
    // The renderer goes before the surface it draws into.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST_F(SdlRendererTest, PictureDyingBeforeTheFrameEndsDrawsNothing) {
    RefPtr<Texture> keep = picture(4, 4, kWhite);
    RefPtr<Texture> doomed = picture(4, 4, Color4B(255, 0, 0, 255));
    beginFrame();
    quad(*doomed, Rect(20, 20, 40, 40));
    quad(*keep, Rect(100, 20, 40, 40));
    // Draws are recorded first and carried out by endFrame, so the picture disappears between the
    // two. Its draw has to be dropped without reaching for the freed texture, and the draw
    // recorded after it must still appear in its place.
    doomed.reset();
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(30, 30), kBlack, 0));
    EXPECT_TRUE(colorNear(worldPixel(110, 30), kWhite, 0));
}

// A handle some other back end made: the renderer must not take it for one of its own.
class ForeignHandle final : public TextureHandle {
  public:
    int marker = 0x5eed;
};

TEST_F(SdlRendererTest, PictureOfAnotherBackEndDrawsNothingOnEveryPath) {
    RefPtr<Texture> own = picture(4, 4, kWhite);
    LoadedTexture loaded;
    loaded.handle = std::make_unique<ForeignHandle>();
    // The size equals that of the renderer's own picture, so the kind of handle is what sets the
    // two apart.
    loaded.pixelWidth = loaded.pixelHeight = 4;
    RefPtr<Texture> foreign = adopt(new Texture("foreign.png", std::move(loaded), false));
    const Color4B w = kWhite;
    const Vertex v[6] = {{{40, 20}, {0, 1}, w}, {{80, 20}, {1, 1}, w}, {{80, 60}, {1, 0}, w},
                         {{40, 20}, {0, 1}, w}, {{80, 60}, {1, 0}, w}, {{40, 60}, {0, 0}, w}};
    const UprightQuad sprite{{40, 20}, {80, 60}, w};
    // Each entry is a different way into the renderer, and each has to turn the foreign handle
    // away. All three cover the square from (40, 20) to (80, 60), so one probe at its middle
    // serves them all.
    const std::function<void(const Texture&)> draws[] = {
        [&](const Texture& t) { quad(t, Rect(40, 20, 40, 40)); },
        [&](const Texture& t) { renderer().drawTriangles(t, v, BlendFunc::normal(), "batch"); },
        [&](const Texture& t) {
            renderer().drawUprightQuads(t, std::span(&sprite, 1), BlendFunc::normal(), "sprite");
        },
    };
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(testing::Message() << "draw " << i);
        beginFrame();
        draws[i](*foreign);
        renderer().endFrame();
        EXPECT_TRUE(colorNear(worldPixel(60, 40), kBlack, 0));
        // The same draw with the renderer's own picture shows it.
        beginFrame();
        // Without this counterpart a draw that missed the probe would also leave it black and pass
        // as a refusal.
        draws[i](*own);
        renderer().endFrame();
        EXPECT_TRUE(colorNear(worldPixel(60, 40), kWhite, 0));
    }
}

// A full-size view with a background picture as large as itself: the everyday case that
// SDL's software triangle rasteriser cannot draw (it overflows and crashes).
class SdlLargeViewTest : public sdltest::OffscreenTest {
  protected:
    SdlOptions options() const override {
        SdlOptions o = sdltest::OffscreenTest::options();
        o.width = 1024;
        o.height = 768;
        return o;
    }
    // Starts its own backend instead of calling the base SetUp, and checks that the view really
    // has the large size. When one of these assertions fails, GoogleTest does not run the test
    // body, so no test draws without a view.
    void SetUp() override {
        sdl = std::make_unique<SdlBackend>(options());
        ASSERT_TRUE(sdl->start());
        ASSERT_EQ(sdl->openView("large", ContextAttributes{}), Size(1024, 768));
    }
    // pixelAt counts rows from the top and the tests count from the bottom, so world row 0 is
    // frame row 767.
    Color4B at(int x, int y) { return sdl->pixelAt(x, 767 - y); }
};

struct LargeCase {
    const char* name;
    Vec2 corners[4];
};

TEST_F(SdlLargeViewTest, PicturesAsLargeAsTheViewDrawInEveryShape) {
    const float c = std::cos(0.5f), s = std::sin(0.5f);  // about 29 degrees
    // Turns a point about the view's middle (512, 384), which itself stays where it is. Applied to
    // all four corners, it keeps the picture's size and shape.
    auto turned = [&](float x, float y) {
        return Vec2(512 + (x - 512) * c - (y - 384) * s, 384 + (x - 512) * s + (y - 384) * c);
    };
    const LargeCase cases[] = {
        {"upright", {{0, 0}, {1024, 0}, {1024, 768}, {0, 768}}},
        {"mirrored", {{1024, 0}, {0, 0}, {0, 768}, {1024, 768}}},
        {"turned", {turned(0, 0), turned(1024, 0), turned(1024, 768), turned(0, 768)}},
        {"skewed", {{-200, 0}, {1024, 0}, {1224, 768}, {0, 768}}},
        {"twice the view", {{-512, -384}, {1536, -384}, {1536, 1152}, {-512, 1152}}},
    };
    Image img = solidImage(1024, 768, Color4B(30, 160, 90, 255));
    LoadedTexture lt;
    std::string error;
    ASSERT_TRUE(sdl->textures().loadImage(img, lt, error)) << error;
    Texture background("background", std::move(lt), false);
    for (const LargeCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        renderer().beginFrame(Size(1024, 768), Color4B(0, 0, 0, 255));
        renderer().drawQuad(background, lc.corners, Color4B(255, 255, 255, 255),
                            BlendFunc::normal(), "background");
        renderer().endFrame();
        // The turned picture leaves the view's corners bare, so the probes are the middle and a
        // point that lies inside all five shapes. The picture has one colour, so what counts is
        // that every shape is drawn there.
        EXPECT_TRUE(colorNear(at(512, 384), Color4B(30, 160, 90, 255), 2));
        EXPECT_TRUE(colorNear(at(300, 200), Color4B(30, 160, 90, 255), 2));
    }
}

TEST_F(SdlRendererTest, ScreenshotIsARealPngOfTheLastFrame) {
    sdltest::TempFolder dir;
    beginFrame(Color4B(10, 20, 30, 255));
    renderer().fillRect(Rect(0, 0, 100, 100), Color4B(250, 200, 0, 255));
    renderer().endFrame();
    const std::string path = dir.path("frame.png");
    ASSERT_TRUE(sdl->saveScreenshot(path));

    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, kWidth);
    EXPECT_EQ(png->h, kHeight);
    // RGBA32 puts the bytes in the order r, g, b, a on any machine, whatever layout the loader
    // chose. The reader below depends on that order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch and not by width times 4, because SDL may pad them.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // The fill covers the left 100 columns and the clear colour the rest, so these two pixels also
    // show that left and right are not swapped in the file. PNG loses nothing, hence the tolerance
    // of 0.
    EXPECT_TRUE(colorNear(at(50, 50), Color4B(250, 200, 0, 255), 0, true));
    EXPECT_TRUE(colorNear(at(150, 50), Color4B(10, 20, 30, 255), 0, true));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    // A folder that does not exist makes saving fail: the call returns false and leaves exactly
    // one line in the log.
    LogCapture log;
    EXPECT_FALSE(sdl->saveScreenshot(dir.path("no/such/folder/frame.png")));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SdlRendererTest, PixelsOutsideTheFrameReadAsTransparent) {
    beginFrame(kWhite);
    renderer().endFrame();
    // Valid columns end at kWidth - 1 and valid rows at kHeight - 1, so these are the nearest
    // positions beyond each of the four sides. The frame is opaque white, so a transparent result
    // cannot have been read from it.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {kWidth, 0}, {0, kHeight}})
        EXPECT_EQ(sdl->pixelAt(x, y), Color4B(0, 0, 0, 0));
    EXPECT_EQ(sdl->pixelAt(0, 0), kWhite);
}

}  // namespace
}  // namespace q2d
