// The renderer's quick ways of drawing on SDL's software renderer give the pixels SDL gives when
// asked plainly: scaled pictures (stretched once and kept), pictures of one colour (filled
// rectangles), solid pictures (copied without blending) and frames whose clear is hidden under
// a solid picture. Each case is drawn twice, by the renderer and by a plain SDL program, and
// compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/image/PngEncoder.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

constexpr int kW = 200, kH = 100;
constexpr Color4B kBackground(40, 90, 160, 255);

// A picture with something to see everywhere: colour ramps and a ramp of transparency.
Image pattern(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.rgba.insert(
                img.rgba.end(),
                {uint8_t(x * 255 / std::max(1, w - 1)), uint8_t(y * 255 / std::max(1, h - 1)),
                 uint8_t((x * 7 + y * 13) % 256), uint8_t(60 + (x + y) % 196)});
        }
    }
    return img;
}

// The plain program: SDL's software renderer on a surface of its own, pictures handed over as
// they are, quads copied with SDL_RenderCopyF.
class PlainSdl {
  public:
    PlainSdl() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~PlainSdl() {
        for (SDL_Texture* t : textures_)
            SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Texture* texture(const Image& img) {
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32, img.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, argb);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(rgba);
        textures_.push_back(t);
        return t;
    }
    void clear(Color4B c) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }
    // A world rectangle (origin lower-left) as the renderer's quads give it.
    void copy(SDL_Texture* t, const Rect& world, Color4B color = Color4B(255, 255, 255, 255),
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        const SDL_FRect dst{world.minX(), kH - world.maxY(), world.size.width, world.size.height};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }
    SDL_Surface* finish() {
        SDL_RenderPresent(renderer_);
        return surface_;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

// The largest difference of any colour channel between the two frames.
int largestDifference(SDL_Surface* a, SDL_Surface* b) {
    int worst = 0;
    for (int y = 0; y < kH; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int i = 0; i < kW * 4; ++i) {
            if (i % 4 != 3)  // blue, green, red of ARGB8888; the screen's alpha does not show
                worst = std::max(worst, std::abs(int(ra[i]) - int(rb[i])));
        }
    }
    return worst;
}

class SdlRendererMatchesSdlTest : public sdltest::OffscreenTest {
  public:
    using sdltest::OffscreenTest::quad;  // for the cases' drawing functions
    using sdltest::OffscreenTest::renderer;

  protected:
    RefPtr<Texture> picture(const Image& img) {
        LoadedTexture lt;
        std::string error;
        EXPECT_TRUE(sdl->textures().loadImage(img, lt, error)) << error;
        return adopt(new Texture("picture", std::move(lt), false));
    }
    Color4B screen(int x, int y) { return worldPixel(x, y); }
};

struct ScaledCase {
    const char* name;
    Rect first, second;  // where the picture goes in two frames (or twice in one)
    bool sameFrame;
};

TEST_F(SdlRendererMatchesSdlTest, ScaledPicturesMatchSdlsOwnScalingFrameAfterFrame) {
    const Image img = pattern(24, 16);
    const ScaledCase cases[] = {
        {"halved, then at its own size", Rect(10, 10, 12, 8), Rect(30, 20, 24, 16), false},
        {"enlarged at fractions of a point", Rect(20.4f, 10.7f, 41.3f, 27.6f),
         Rect(20.4f, 10.7f, 41.3f, 27.6f), false},
        {"growing from frame to frame", Rect(50, 30, 30, 20), Rect(50, 30, 36, 24), false},
        {"shrinking from frame to frame", Rect(50, 30, 36, 24), Rect(50, 30, 30, 20), false},
        {"reaching past the left and top edges", Rect(-15, 70, 60, 45), Rect(-15, 70, 60, 45),
         false},
        {"two sizes in one frame", Rect(10, 10, 48, 32), Rect(120, 40, 18, 12), true},
    };
    RefPtr<Texture> ours = picture(img);
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlainSdl plain;
        SDL_Texture* theirs = plain.texture(img);
        auto both = [&](const std::vector<Rect>& where) {
            beginFrame(kBackground);
            plain.clear(kBackground);
            for (const Rect& r : where) {
                quad(*ours, r);
                plain.copy(theirs, r);
            }
            renderer().endFrame();
            EXPECT_EQ(largestDifference(sdl->frameSurface(), plain.finish()), 0);
        };
        if (c.sameFrame) {
            both({c.first, c.second});
            both({c.second, c.first});
        } else {
            both({c.first});
            both({c.second});
            both({c.first});  // back to the first size: the kept copy must be that size's
        }
    }
}

TEST_F(SdlRendererMatchesSdlTest, ScaledPictureKeepsItsTintAndOpacity) {
    const Image img = pattern(20, 20);
    RefPtr<Texture> ours = picture(img);
    PlainSdl plain;
    SDL_Texture* theirs = plain.texture(img);
    const Color4B tint(128, 200, 255, 150);
    beginFrame(kBackground);
    plain.clear(kBackground);
    quad(*ours, Rect(30, 20, 50, 50), tint);
    plain.copy(theirs, Rect(30, 20, 50, 50), tint);
    quad(*ours, Rect(100, 20, 50, 50), tint, BlendFunc::additive());
    plain.copy(theirs, Rect(100, 20, 50, 50), tint, SDL_BLENDMODE_ADD);
    renderer().endFrame();
    EXPECT_EQ(largestDifference(sdl->frameSurface(), plain.finish()), 0);
}

struct UniformCase {
    const char* name;
    Color4B pixel;  // every pixel of the picture
    Rect where;
    Color4B color;  // tint and opacity
    BlendFunc blend;
};

TEST_F(SdlRendererMatchesSdlTest, PictureOfOneColourDrawsAsSdlWouldCopyIt) {
    const UniformCase cases[] = {
        // The overlays' dimmer: a small dark picture scaled by the view's height.
        {"dimmer over the whole view",
         {0, 0, 0, 150},
         Rect(100 - 200, 50 - 50, 400, 100),
         {255, 255, 255, 255},
         BlendFunc::normal()},
        {"dimmer pressed (tinted)",
         {20, 20, 20, 150},
         Rect(-100, 0, 400, 100),
         {128, 128, 128, 255},
         BlendFunc::normal()},
        {"half the view",
         {200, 30, 30, 255},
         Rect(100, 0, 300, 100),
         {255, 255, 255, 255},
         BlendFunc::normal()},
        {"faded",
         {200, 30, 30, 255},
         Rect(20, 10, 60, 40),
         {255, 255, 255, 100},
         BlendFunc::normal()},
        {"additive glow",
         {90, 60, 10, 255},
         Rect(20, 10, 160, 80),
         {255, 255, 255, 200},
         BlendFunc::additive()},
    };
    for (const UniformCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = solidImage(4, 1, c.pixel);
        RefPtr<Texture> ours = picture(img);
        PlainSdl plain;
        SDL_Texture* theirs = plain.texture(img);
        beginFrame(kBackground);
        plain.clear(kBackground);
        quad(*ours, c.where, c.color, c.blend);
        plain.copy(theirs, c.where, c.color,
                   c.blend == BlendFunc::additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        renderer().endFrame();
        // SDL rounds a fill's blend and a copy's blend its own ways: one step at most.
        EXPECT_LE(largestDifference(sdl->frameSurface(), plain.finish()), 1);
    }
}

TEST_F(SdlRendererMatchesSdlTest, TransparentPixelsOfOtherwiseSolidPicturesShowWhatLiesBeneath) {
    Image img = solidImage(8, 8, Color4B(250, 250, 250, 255));
    img.rgba[(3 * 8 + 3) * 4 + 3] = 0;  // one hole
    RefPtr<Texture> ours = picture(img);
    beginFrame(Color4B(255, 0, 0, 255));
    quad(*ours, Rect(0, 0, 8, 8));
    renderer().endFrame();
    EXPECT_TRUE(sdltest::colorNear(screen(3, 4), Color4B(255, 0, 0, 255), 0));  // y up: row 4
    EXPECT_TRUE(sdltest::colorNear(screen(4, 4), Color4B(250, 250, 250, 255), 0));
}

TEST_F(SdlRendererMatchesSdlTest, TurnedSolidPictureLeavesTheCornersOfItsBoundsAlone) {
    RefPtr<Texture> solid = picture(solidImage(40, 40, Color4B(0, 200, 0, 255)));
    const float c = std::cos(0.5f), s = std::sin(0.5f);  // about 29 degrees
    auto turned = [&](float x, float y) { return Vec2(100 + x * c - y * s, 50 + x * s + y * c); };
    const Vec2 corners[4] = {turned(-20, -20), turned(20, -20), turned(20, 20), turned(-20, 20)};
    beginFrame(Color4B(255, 0, 0, 255));
    renderer().drawQuad(*solid, corners, Color4B(255, 255, 255, 255), BlendFunc::normal(),
                        "turned");
    renderer().endFrame();
    EXPECT_TRUE(sdltest::colorNear(screen(100, 50), Color4B(0, 200, 0, 255), 0));
    // The corners of the turned square's bounding box show what lies beneath.
    EXPECT_TRUE(sdltest::colorNear(screen(75, 25), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(sdltest::colorNear(screen(125, 75), Color4B(255, 0, 0, 255), 0));
}

struct CoverCase {
    const char* name;
    std::function<void(SdlRendererMatchesSdlTest&, Texture& solid, Texture& holed)> draw;
    Vec2 probe;         // a pixel that must show the clear colour
    Vec2 coveredProbe;  // a pixel that must show the solid picture
};

TEST_F(SdlRendererMatchesSdlTest, ClearIsLeftOutOnlyUnderAPictureThatHidesTheWholeView) {
    constexpr Color4B kClear(0, 0, 255, 255), kStale(255, 255, 0, 255), kSolid(0, 200, 0, 255);
    const CoverCase cases[] = {
        {"one column left uncovered",
         [](auto& t, Texture& solid, Texture&) { t.quad(solid, Rect(1, 0, kW - 1, kH)); },
         {0, 50},
         {100, 50}},
        {"whole view, but inside a clip",
         [](auto& t, Texture& solid, Texture&) {
             t.renderer().pushClip(Rect(20, 0, kW - 20, kH));
             t.quad(solid, Rect(0, 0, kW, kH));
             t.renderer().popClip();
         },
         {10, 50},
         {100, 50}},
        {"whole view, with a hole",
         [](auto& t, Texture&, Texture& holed) { t.quad(holed, Rect(0, 0, kW, kH)); },
         {0, kH - 1},
         {100, 50}},
        {"whole view, faded",
         [](auto& t, Texture& solid, Texture&) {
             t.quad(solid, Rect(0, 0, kW, kH), Color4B(255, 255, 255, 254));
         },
         {-1, -1},
         {-1, -1}},
    };
    RefPtr<Texture> solid = picture(solidImage(kW, kH, kSolid));
    Image holedImage = solidImage(kW, kH, kSolid);
    holedImage.rgba[3] = 0;  // the top-left pixel
    RefPtr<Texture> holed = picture(holedImage);
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Something else on screen before, which a left-out clear would leave showing.
        beginFrame(kStale);
        renderer().endFrame();
        beginFrame(kClear);
        c.draw(*this, *solid, *holed);
        renderer().endFrame();
        if (c.probe.x >= 0) {
            EXPECT_TRUE(sdltest::colorNear(screen(int(c.probe.x), int(c.probe.y)), kClear, 0));
            EXPECT_TRUE(sdltest::colorNear(screen(int(c.coveredProbe.x), int(c.coveredProbe.y)),
                                           kSolid, 0));
        } else {
            // 254 of 255 over the clear colour: the clear was made.
            const Color4B p = screen(100, 50);
            EXPECT_LE(p.b, 2);
            EXPECT_GE(p.b, 1);
        }
    }
    // A solid picture over the whole view, then more on top: all of it shows, nothing of the
    // last frame does.
    beginFrame(kClear);
    renderer().fillRect(Rect(0, 0, 50, 50), kStale);
    quad(*solid, Rect(0, 0, kW, kH));
    renderer().fillRect(Rect(150, 50, 20, 20), Color4B(255, 255, 255, 255));
    renderer().endFrame();
    EXPECT_TRUE(sdltest::colorNear(screen(10, 10), kSolid, 0));
    EXPECT_TRUE(sdltest::colorNear(screen(160, 60), Color4B(255, 255, 255, 255), 0));
}

}  // namespace
}  // namespace q2d
