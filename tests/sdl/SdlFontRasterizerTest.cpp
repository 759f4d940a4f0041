// Text through SDL_ttf: labels put white text pixels on screen that the tint colours, sizes
// grow with the text, fonts open once per size, and bad fonts say why.
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlFontRasterizer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

using sdltest::colorNear;
using sdltest::kDejaVu;

class SdlFontRasterizerTest : public sdltest::OffscreenTest {
  protected:
    void SetUp() override {
        // Skipping inside SetUp also keeps the test body from running, so no test here has to
        // check for the font itself.
        if (!std::filesystem::exists(kDejaVu))
            GTEST_SKIP() << "the DejaVu Sans font is not installed at " << kDejaVu;
        sdltest::OffscreenTest::SetUp();
    }
    SdlFontRasterizer& fonts() { return sdl->fonts(); }

    // Counts the pixels in a world rectangle whose colour passes `pred`.
    template <class Pred>
    int countPixels(const Rect& r, Pred pred) {
        // The edges are cut to whole pixels and the upper ones are left out: Rect(0, 0, 20, 100)
        // looks at x 0..19 and y 0..99, which is 2000 pixels.
        int n = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                n += pred(worldPixel(x, y)) ? 1 : 0;
        return n;
    }
};

// Takes the full way a game's text goes: the label gets its texture, the scene holds the label,
// one pass of the main loop draws it, and the pixels are read back.
TEST_F(SdlFontRasterizerTest, LabelInTheRunningSceneDrawsTextPixelsInItsColour) {
    Director& director = Director::getInstance();
    // The director is one object for the whole process, so what an earlier test left in it is
    // dropped before the view and the scene are set.
    director.reset();
    director.setView(View::create("labels"));
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Label> label = Label::create("Quillory", kDejaVu, 24);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->texture(), nullptr);
    label->setPosition({100, 50});
    label->setColor({255, 0, 0});
    scene->addChild(label);
    director.runWithScene(scene);
    director.mainLoop(0.0);

    const Size s = label->contentSize();
    EXPECT_GT(s.width, 60.0f);
    EXPECT_GT(s.height, 20.0f);
    // The label's position is its centre, so the corner lies half its size away. A label of 80 x
    // 28 would span (60, 36) to (140, 64).
    const Rect box(100 - s.width / 2, 50 - s.height / 2, s.width, s.height);
    const int red = countPixels(box, [](Color4B c) { return c.r > 200 && c.g < 40 && c.b < 40; });
    // Black background and the darker red of smoothed edges both stay under these limits, so a
    // pixel counted here could only come from text that was not fully tinted.
    const int other = countPixels(box, [](Color4B c) { return c.g > 40 || c.b > 40; });
    EXPECT_GT(red, 100);  // the strokes of eight letters
    EXPECT_EQ(other, 0);  // white text tinted red leaves no other colour
    // Nothing is drawn beyond the label.
    EXPECT_EQ(countPixels(Rect(0, 0, 20, 100), [](Color4B c) { return c.r > 0; }), 0);
    // Lets go of the scene and its label texture while the back end that made the texture still
    // exists.
    director.reset();
}

TEST_F(SdlFontRasterizerTest, RenderedTextIsWhiteOnTransparentAtTheMeasuredSize) {
    Size measured;
    std::string error;
    // measure() and render() are separate calls that must agree exactly, since the size of a text
    // can be asked for without drawing it.
    ASSERT_TRUE(fonts().measure(kDejaVu, 20, "Hello", measured, error)) << error;
    LoadedTexture lt;
    Size points;
    ASSERT_TRUE(fonts().render(kDejaVu, 20, "Hello", lt, points, error)) << error;
    EXPECT_EQ(points, measured);
    // Offscreen the density is 1: a point is a pixel.
    EXPECT_EQ(lt.pixelWidth, int(points.width));
    EXPECT_EQ(lt.pixelHeight, int(points.height));
    // The texture takes over the picture here, so lt must not be read afterwards; its size is
    // checked above for that reason.
    Texture t("Hello", std::move(lt), false);

    // A blue background tells the two halves of the rule apart: strokes must come out nearly
    // white, and clear parts must leave the blue exactly as it was.
    beginFrame(Color4B(0, 0, 255, 255));
    quad(t, Rect(10, 10, points.width, points.height));
    renderer().endFrame();
    const Rect box(10, 10, points.width, points.height);
    EXPECT_GT(countPixels(box, [](Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 20);
    // Between the letters the blue background shows through untouched.
    EXPECT_GT(countPixels(box, [](Color4B c) { return c == Color4B(0, 0, 255, 255); }), 20);
}

TEST_F(SdlFontRasterizerTest, MeasuredSizeGrowsWithTextAndFontSize) {
    std::string error;
    Size hi, hello, helloBig, empty;
    ASSERT_TRUE(fonts().measure(kDejaVu, 20, "Hi", hi, error)) << error;
    ASSERT_TRUE(fonts().measure(kDejaVu, 20, "Hello", hello, error)) << error;
    ASSERT_TRUE(fonts().measure(kDejaVu, 40, "Hello", helloBig, error)) << error;
    // Empty text is valid input: it measures as zero wide but keeps the height of a line.
    ASSERT_TRUE(fonts().measure(kDejaVu, 20, "", empty, error)) << error;
    EXPECT_GT(hello.width, hi.width);
    EXPECT_EQ(hello.height, hi.height);  // one line of the same font
    // Twice the font size gives only about twice the width, because letter advances are rounded at
    // each size. If the small text is 50 points wide, the big one may be 92.5 to 107.5.
    EXPECT_NEAR(helloBig.width, 2 * hello.width, 0.15 * hello.width);
    EXPECT_GT(helloBig.height, 1.8f * hello.height);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, hello.height);
}

TEST_F(SdlFontRasterizerTest, EachFontFileAndSizeIsOpenedOnce) {
    std::string error;
    Size s;
    LoadedTexture lt;
    // Six calls with three texts share one file and one size, so a single font is opened. The text
    // plays no part in the count, but the new size 30 below adds a second one.
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_TRUE(fonts().measure(kDejaVu, 18, text, s, error));
        ASSERT_TRUE(fonts().render(kDejaVu, 18, text, lt, s, error));
    }
    EXPECT_EQ(fonts().openedCount(), 1u);
    ASSERT_TRUE(fonts().measure(kDejaVu, 30, "one", s, error));
    EXPECT_EQ(fonts().openedCount(), 2u);
}

TEST_F(SdlFontRasterizerTest, EmptyTextRendersAnEmptyPictureOfOneLineHeight) {
    LoadedTexture lt;
    Size points;
    std::string error;
    ASSERT_TRUE(fonts().render(kDejaVu, 20, "", lt, points, error)) << error;
    // A handle even for empty text sets this result apart from a failure, which leaves the handle
    // null.
    EXPECT_NE(lt.handle, nullptr);
    EXPECT_EQ(points.width, 0.0f);
    EXPECT_GT(points.height, 10.0f);
}

// One request that must fail, with a piece of the error text it must give.
struct BadFontCase {
    const char* name;
    std::string path;  // "@" means a text file written for the case
    float size;
    std::string text;
    const char* reason;
};

TEST_F(SdlFontRasterizerTest, BadFontsAndSizesFailWithAClearReason) {
    sdltest::TempFolder dir;
    const std::string notAFont = dir.write("notes.ttf", std::string("plain text, no glyphs"));
    // NaN has a row of its own because every ordered comparison with it is false, so a test like
    // size <= 0 alone would let it through. The last two rows are different limits: one byte more
    // than the text may have, and a text whose picture would be too big.
    const BadFontCase cases[] = {
        {"missing file", dir.path("absent.ttf"), 20, "x", "not found"},
        {"not a font", notAFont, 20, "x", "not a usable font"},
        {"zero size", kDejaVu, 0, "x", "size"},
        {"negative size", kDejaVu, -5, "x", "size"},
        {"absurd size", kDejaVu, 1e6f, "x", "size"},
        {"not a number", kDejaVu, std::nanf(""), "x", "size"},
        {"text too long", kDejaVu, 20, std::string(SdlFontRasterizer::kMaxTextBytes + 1, 'a'),
         "longer"},
        {"text too wide to draw", kDejaVu, 1000, std::string(2000, 'W'), "too large"},
    };
    for (const BadFontCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Preparing the text ahead is as harmless, and leaves render() its reason.
        fonts().prepare(c.path, c.size, c.text);
        // Fresh results for each case, so the null handle checked below cannot be left over from
        // the one before.
        LoadedTexture lt;
        Size points;
        std::string error;
        EXPECT_FALSE(fonts().render(c.path, c.size, c.text, lt, points, error));
        // Looks for a fragment only, so the rest of the message may be reworded without breaking
        // the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(lt.handle, nullptr);
    }
}

}  // namespace
}  // namespace q2d
