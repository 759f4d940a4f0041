// Two quick ways of the software renderer checked against the plain ones: upright particles
// drawn as copies stretched once per size (against two triangles each), and frames drawn again
// only where they changed (against the whole frame drawn afresh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlTexture.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

struct Psnr {
    double frame = std::numeric_limits<double>::infinity();    // over every pixel
    double changed = std::numeric_limits<double>::infinity();  // over the pixels that differ
    size_t differing = 0;
};

Psnr psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double squared = 0;
    Psnr out;
    for (size_t i = 0; i < a.size(); ++i) {
        double here = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = double((a[i] >> shift) & 0xff) - double((b[i] >> shift) & 0xff);
            here += d * d;
        }
        squared += here;
        out.differing += here > 0;
    }
    auto db = [](double mse) {
        return mse == 0 ? std::numeric_limits<double>::infinity()
                        : 10.0 * std::log10(255.0 * 255.0 / mse);
    };
    out.frame = db(squared / (3.0 * double(a.size())));
    if (out.differing > 0)
        out.changed = db(squared / (3.0 * double(out.differing)));
    return out;
}

// A soft white spark like the game's: a disc whose alpha falls off to the rim.
Image spark(int side) {
    Image img;
    img.width = img.height = side;
    const float centre = (side - 1) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (side * 0.5f);
            const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
            img.rgba.insert(img.rgba.end(), {255, 255, 255, uint8_t(std::lround(t * t * 255))});
        }
    }
    return img;
}

// A background with detail everywhere, so that a misplaced or missing draw shows.
Image backdrop(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(), {uint8_t(x * 5), uint8_t(y * 7), uint8_t(x ^ y), 255});
    }
    return img;
}

class SdlRendererRegionsTest : public sdltest::OffscreenTest {
  public:
    SdlRenderer& sdlRenderer() { return sdl->renderer(); }

  protected:
    RefPtr<Texture> picture(const Image& img) {
        LoadedTexture lt;
        std::string error;
        EXPECT_TRUE(sdl->textures().loadImage(img, lt, error)) << error;
        return adopt(new Texture("picture", std::move(lt), false));
    }
    // A cloud of `count` particles as a seeded generator places them: fractional positions,
    // sizes from 3 to 40 points, colours and opacities of every kind.
    std::vector<UprightQuad> cloud(int count, unsigned seed, float minSize = 3, float maxSize = 40,
                                   Size view = Size(kWidth, kHeight)) {
        uint32_t state = seed * 2654435761u + 1;
        auto next = [&state](float lo, float hi) {
            state = state * 1664525u + 1013904223u;
            return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
        };
        std::vector<UprightQuad> out;
        for (int i = 0; i < count; ++i) {
            const float size = next(minSize, maxSize);
            const Vec2 at{next(-10, view.width + 10), next(-10, view.height + 10)};
            const UprightQuad q{{at.x - size / 2, at.y - size / 2},
                                {at.x + size / 2, at.y + size / 2},
                                Color4B(uint8_t(next(80, 255)), uint8_t(next(80, 255)),
                                        uint8_t(next(80, 255)), uint8_t(next(0, 255)))};
            out.push_back(q);
        }
        return out;
    }
};

// The game's own view, for frames as crowded as the game's busiest.
class SdlRendererGameViewTest : public SdlRendererRegionsTest {
  protected:
    static constexpr int kViewW = 1024, kViewH = 768;
    SdlOptions options() const override {
        SdlOptions o = SdlRendererRegionsTest::options();
        o.width = kViewW;
        o.height = kViewH;
        return o;
    }
    void SetUp() override {
        sdl = std::make_unique<SdlBackend>(options());
        ASSERT_TRUE(sdl->start());
        ASSERT_EQ(sdl->openView("game", ContextAttributes{}), Size(kViewW, kViewH));
    }
};

struct ParticleCase {
    const char* name;
    BlendFunc blend;
    int count;
    int pictureSide;
    float minSize, maxSize;
};

// The copies stand on whole pixels and are stretched smoothly, where the triangles sample the
// picture at each pixel (a little off its centre). With as many particles as the game's busiest
// frame shows, the frames differ by far less than a player could see; the particles' own
// pixels differ more, and are checked too, so that a wrong colour or place shows.
TEST_F(SdlRendererGameViewTest, UprightParticlesAsCopiesLookLikeTheirTriangles) {
    const ParticleCase cases[] = {
        {"additive sparks, as the hint's", BlendFunc::additive(), 90, 32, 6, 40},
        {"blended sparks", BlendFunc::normal(), 90, 32, 6, 40},
        {"small sparks of a large picture", BlendFunc::additive(), 150, 64, 3, 14},
        {"sparks larger than their picture", BlendFunc::normal(), 40, 16, 20, 60},
    };
    RefPtr<Texture> back = picture(backdrop(kViewW, kViewH));
    const Rect view(0, 0, kViewW, kViewH);
    auto frame = [&](const std::function<void()>& particles) {
        sdlRenderer().invalidate();
        renderer().beginFrame(Size(kViewW, kViewH), Color4B(0, 0, 0, 255));
        quad(*back, view);
        particles();
        renderer().endFrame();
        return pixelsOf(sdl->frameSurface());
    };
    const std::vector<uint32_t> none = frame([] {});
    for (const ParticleCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> dot = picture(spark(c.pictureSide));
        const std::vector<UprightQuad> quads =
            cloud(c.count, 7, c.minSize, c.maxSize, Size(kViewW, kViewH));
        auto draw = [&](bool copies) {
            sdlRenderer().setSpriteCopies(copies);
            return frame([&] { renderer().drawUprightQuads(*dot, quads, c.blend, "particles"); });
        };
        const std::vector<uint32_t> triangles = draw(false);
        const std::vector<uint32_t> copies = draw(true);
        const Psnr p = psnr(triangles, copies);
        RecordProperty("psnr_frame_db", std::to_string(p.frame));
        RecordProperty("psnr_changed_db", std::to_string(p.changed));
        std::printf("%s: %.1f dB over the frame, %.1f dB over the %zu pixels that differ\n", c.name,
                    p.frame, p.changed, p.differing);
        EXPECT_GE(p.frame, 40.0);
        EXPECT_GE(p.changed, 25.0) << p.differing << " pixels differ";
        // The particles were drawn at all, and about as much as by the triangles.
        const Psnr drawn = psnr(none, copies), drawnBefore = psnr(none, triangles);
        EXPECT_LT(drawn.frame, p.frame - 5.0);
        EXPECT_NEAR(double(drawn.differing), double(drawnBefore.differing),
                    0.15 * double(drawnBefore.differing));
    }
    sdlRenderer().setSpriteCopies(true);
}

struct DirectCase {
    const char* name;
    BlendFunc blend;
    Color4B tint;
    bool clipped;  // inside a clip that cuts the particles
};

// Copies blended straight onto the screen give SDL's own pixels, to the last bit: every
// picture alpha and colour against every tint, over a background of every colour.
TEST_F(SdlRendererRegionsTest, ParticlesBlendedDirectlyGiveSdlsOwnPixels) {
    const DirectCase cases[] = {
        {"additive, tinted and faded", BlendFunc::additive(), Color4B(255, 200, 80, 170), false},
        {"additive, white, opaque", BlendFunc::additive(), Color4B(255, 255, 255, 255), false},
        {"additive, tinted, clipped", BlendFunc::additive(), Color4B(90, 180, 255, 200), true},
        {"blended, tinted", BlendFunc::normal(), Color4B(200, 120, 255, 230), false},
        {"blended, tinted and faded, clipped", BlendFunc::normal(), Color4B(30, 255, 90, 60), true},
    };
    // A picture holding every alpha and many colours, and a background of every colour.
    Image img;
    img.width = img.height = 16;
    for (int i = 0; i < 256; ++i)
        img.rgba.insert(img.rgba.end(),
                        {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13), uint8_t(i)});
    RefPtr<Texture> dot = picture(img);
    RefPtr<Texture> back = picture(backdrop(kWidth, kHeight));
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UprightQuad> quads;
        for (int k = 0; k < 12; ++k) {  // own size and stretched, some past the view's edges
            const float side = k % 3 == 0 ? 16.0f : 9.0f + 3.0f * k;
            const Vec2 at{-8.0f + 19.0f * k, -6.0f + 9.0f * (k % 5)};
            quads.push_back({at, {at.x + side, at.y + side}, c.tint});
        }
        auto draw = [&](bool direct) {
            sdlRenderer().setDirectBlits(direct);
            sdlRenderer().invalidate();
            beginFrame();
            quad(*back, Rect(0, 0, kWidth, kHeight));
            if (c.clipped)
                renderer().pushClip(Rect(23.5f, 11.2f, 130, 60));
            renderer().drawUprightQuads(*dot, quads, c.blend, "particles");
            if (c.clipped)
                renderer().popClip();
            quad(*dot, Rect(150, 50, 16, 16));  // drawn by SDL after them
            renderer().endFrame();
            return pixelsOf(sdl->frameSurface());
        };
        const std::vector<uint32_t> bySdl = draw(false);
        const std::vector<uint32_t> direct = draw(true);
        size_t differ = 0;
        for (size_t i = 0; i < direct.size(); ++i)
            differ += direct[i] != bySdl[i];
        EXPECT_EQ(differ, 0u);
        // And the quick way was taken, for every sprite that shows.
        const uint64_t before = sdlRenderer().directBlitCount();
        draw(true);
        EXPECT_GE(sdlRenderer().directBlitCount() - before, c.clipped ? 4u : 10u);
    }
    sdlRenderer().setDirectBlits(true);
}

TEST_F(SdlRendererRegionsTest, ParticleCopiesAreKeptPerSizeWithinTheirLimit) {
    RefPtr<Texture> dot = picture(spark(32));
    auto* handle = dynamic_cast<SdlTexture*>(dot->handle());
    ASSERT_NE(handle, nullptr);
    beginFrame();
    std::vector<UprightQuad> quads;
    for (int side = 4; side < 24; ++side) {  // twenty sizes, each twice
        for (int twice = 0; twice < 2; ++twice)
            quads.push_back({{10, 10}, {10.0f + side, 10.0f + side}, Color4B(255, 255, 255, 255)});
    }
    renderer().drawUprightQuads(*dot, quads, BlendFunc::additive(), "particles");
    renderer().endFrame();
    EXPECT_EQ(handle->sizedCopyCount(), 20u);
    SDL_Texture* ten = handle->sizedCopy(10, 10);
    EXPECT_EQ(handle->sizedCopy(10, 10), ten);  // kept, not made again
    EXPECT_EQ(handle->sizedCopyCount(), 20u);
    // The picture's own size is the picture.
    EXPECT_EQ(handle->sizedCopy(32, 32), handle->gpuTexture());
    // Far more sizes than the limit holds: those used longest ago go.
    for (int side = 30; side < 128; side += 2) {
        ASSERT_NE(handle->sizedCopy(side, side), nullptr) << side;
        EXPECT_LE(handle->sizedCopyPixels(), SdlTexture::kMaxSizedCopyPixels);
    }
    EXPECT_LT(handle->sizedCopyCount(), 20u + 49u);
    // Larger than a quarter of the limit: not kept at all (the caller draws triangles).
    EXPECT_EQ(handle->sizedCopy(300, 300), nullptr);
    SDL_Texture* last = handle->sizedCopy(126, 126);
    EXPECT_EQ(handle->sizedCopy(126, 126), last);
}

// One frame of a scene that changes from frame to frame in the ways the game's do.
struct Scene {
    float spriteX = 20;        // a picture that moves
    bool label = true;         // a picture that comes and goes
    float clipWidth = 60;      // a clip that grows, holding a picture
    Color4B fill{0, 0, 0, 0};  // a dimmer that fades in
    unsigned particles = 1;    // the particles' seed; 0 for none
};

TEST_F(SdlRendererRegionsTest, FramesDrawnOnlyWhereTheyChangedMatchFramesDrawnWhole) {
    RefPtr<Texture> back = picture(backdrop(kWidth, kHeight));
    RefPtr<Texture> dot = picture(spark(32));
    RefPtr<Texture> tile = picture(backdrop(24, 16));
    auto draw = [&](const Scene& s) {
        beginFrame();
        quad(*back, Rect(0, 0, kWidth, kHeight));
        quad(*tile, Rect(s.spriteX, 30, 24, 16));
        if (s.label)
            quad(*tile, Rect(150, 70, 30, 12), Color4B(255, 200, 200, 180));
        renderer().pushClip(Rect(100, 10, s.clipWidth, 40));
        quad(*tile, Rect(90, 5, 90, 50));
        renderer().popClip();
        if (s.particles)
            renderer().drawUprightQuads(*dot, cloud(6, s.particles, 4, 12, Size(50, 40)),
                                        BlendFunc::additive(), "particles");
        if (s.fill.a)
            renderer().fillRect(Rect(0, 0, kWidth, kHeight), s.fill);
        renderer().endFrame();
    };
    std::vector<Scene> frames;
    Scene s;
    frames.push_back(s);
    for (int i = 0; i < 6; ++i) {  // moving, with the particles changing every frame
        s.spriteX += 3.5f;
        s.particles = s.particles % 5 + 1;
        frames.push_back(s);
    }
    s.label = false;  // a draw gone from the middle of the frame
    frames.push_back(s);
    s.label = true;
    frames.push_back(s);
    s.particles = 0;  // one gone from the end
    frames.push_back(s);
    s.clipWidth = 90;
    frames.push_back(s);
    s.fill = Color4B(0, 0, 0, 40);  // over the whole view: drawn whole
    frames.push_back(s);
    s.fill = Color4B(0, 0, 0, 80);
    frames.push_back(s);
    frames.push_back(s);  // the same again: nothing drawn

    int drawnInPart = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        sdlRenderer().setPartialRedraw(true);
        draw(frames[i]);
        if (sdlRenderer().lastRedrawnPixels() < long(kWidth) * kHeight)
            ++drawnInPart;
        const std::vector<uint32_t> part = pixelsOf(sdl->frameSurface());
        sdlRenderer().setPartialRedraw(false);
        sdlRenderer().invalidate();
        draw(frames[i]);
        const std::vector<uint32_t> whole = pixelsOf(sdl->frameSurface());
        const Psnr p = psnr(whole, part);
        EXPECT_EQ(p.differing, 0u);
    }
    // The moves, the label and the clip were drawn in part; the dimmer's frames whole.
    EXPECT_GE(drawnInPart, 9);
    sdlRenderer().setPartialRedraw(true);
}

struct WholeCase {
    const char* name;
    std::function<void(SdlRendererRegionsTest&)> before;  // between the two frames
    Color4B secondClear;
    bool drawnInPart;
};

// A pixel written behind the renderer's back, far from the change, shows whether the second
// frame was drawn in part or whole.
TEST_F(SdlRendererRegionsTest, OnlyAScreenHoldingTheLastFrameIsDrawnInPart) {
    const WholeCase cases[] = {
        {"a small change", nullptr, Color4B(10, 20, 30, 255), true},
        {"another clear colour", nullptr, Color4B(11, 20, 30, 255), false},
        {"the screen invalidated", [](SdlRendererRegionsTest& t) { t.sdlRenderer().invalidate(); },
         Color4B(10, 20, 30, 255), false},
    };
    RefPtr<Texture> tile = picture(backdrop(24, 16));
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.name);
        sdlRenderer().invalidate();
        beginFrame(Color4B(10, 20, 30, 255));
        quad(*tile, Rect(10, 10, 24, 16));
        renderer().endFrame();
        SDL_Surface* s = sdl->frameSurface();
        auto* far =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + 90 * s->pitch) + 190;
        *far = 0xff00ff00u;
        if (c.before)
            c.before(*this);
        beginFrame(c.secondClear);
        quad(*tile, Rect(12, 10, 24, 16));
        renderer().endFrame();
        EXPECT_EQ(*far == 0xff00ff00u, c.drawnInPart);
        EXPECT_EQ(sdlRenderer().lastRedrawnPixels() < long(kWidth) * kHeight, c.drawnInPart);
        // Everywhere else the frame is the one drawn whole.
        std::vector<uint32_t> shown = pixelsOf(s);
        sdlRenderer().invalidate();
        beginFrame(c.secondClear);
        quad(*tile, Rect(12, 10, 24, 16));
        renderer().endFrame();
        std::vector<uint32_t> whole = pixelsOf(s);
        shown[90 * kWidth + 190] = whole[90 * kWidth + 190];
        EXPECT_EQ(psnr(whole, shown).differing, 0u);
    }
}

// Turned particles as the particle system hands them over: two triangles a particle, turned
// about its centre, the picture's corners at the quad's.
struct Turned {
    Vec2 centre;
    float size;
    float degrees;
    Color4B color;
};

std::vector<Vertex> turnedTriangles(const std::vector<Turned>& particles) {
    std::vector<Vertex> out;
    for (const Turned& p : particles) {
        const float half = p.size * 0.5f;
        const float a = -p.degrees * 3.14159265f / 180.0f;
        const float c = std::cos(a), s = std::sin(a);
        auto corner = [&](float x, float y) {
            return Vec2{p.centre.x + x * c - y * s, p.centre.y + x * s + y * c};
        };
        const Vertex bl{corner(-half, -half), {0, 1}, p.color};
        const Vertex br{corner(half, -half), {1, 1}, p.color};
        const Vertex tr{corner(half, half), {1, 0}, p.color};
        const Vertex tl{corner(-half, half), {0, 0}, p.color};
        out.insert(out.end(), {bl, br, tr, bl, tr, tl});
    }
    return out;
}

struct TurnedCase {
    const char* name;
    BlendFunc blend;
    int count;
    int pictureSide;
    float minSize, maxSize;
};

// Turned particles drawn by our own triangle blitter against SDL's triangle rasteriser, as
// many as the game's busiest frame shows, turned every way, over a detailed background.
TEST_F(SdlRendererGameViewTest, TurnedParticlesDrawnDirectlyLookLikeSdlsTriangles) {
    const TurnedCase cases[] = {
        {"additive sparks, as the touches'", BlendFunc::additive(), 120, 32, 6, 48},
        {"blended sparks", BlendFunc::normal(), 120, 32, 6, 48},
        {"small sparks of a large picture", BlendFunc::additive(), 200, 64, 2, 12},
        {"sparks larger than their picture", BlendFunc::normal(), 40, 16, 30, 110},
    };
    RefPtr<Texture> back = picture(backdrop(kViewW, kViewH));
    for (const TurnedCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> dot = picture(spark(c.pictureSide));
        std::vector<Turned> particles;
        const std::vector<UprightQuad> places =
            cloud(c.count, 11, c.minSize, c.maxSize, Size(kViewW, kViewH));
        for (size_t i = 0; i < places.size(); ++i) {
            const UprightQuad& q = places[i];
            particles.push_back({{(q.min.x + q.max.x) / 2, (q.min.y + q.max.y) / 2},
                                 q.max.x - q.min.x,
                                 -180.0f + 360.0f * float(i) / c.count,
                                 q.color});
        }
        const std::vector<Vertex> triangles = turnedTriangles(particles);
        auto draw = [&](bool direct) {
            sdlRenderer().setDirectBlits(direct);
            sdlRenderer().invalidate();
            renderer().beginFrame(Size(kViewW, kViewH), Color4B(0, 0, 0, 255));
            quad(*back, Rect(0, 0, kViewW, kViewH));
            renderer().drawTriangles(*dot, triangles, c.blend, "particles");
            renderer().endFrame();
            return pixelsOf(sdl->frameSurface());
        };
        const std::vector<uint32_t> bySdl = draw(false);
        const uint64_t before = sdlRenderer().directTriangleCount();
        const std::vector<uint32_t> direct = draw(true);
        const Psnr p = psnr(bySdl, direct);
        RecordProperty("psnr_frame_db", std::to_string(p.frame));
        std::printf("%s: %.1f dB over the frame, %zu pixels differ\n", c.name, p.frame,
                    p.differing);
        EXPECT_GE(p.frame, 40.0);
        EXPECT_EQ(p.differing, 0u);
        // Our own way was taken, for (nearly) every triangle.
        EXPECT_GE(sdlRenderer().directTriangleCount() - before, triangles.size() / 3 * 9 / 10);
    }
    sdlRenderer().setDirectBlits(true);
}

struct TurnedEdgeCase {
    const char* name;
    std::vector<Turned> particles;
    BlendFunc blend;
    bool clipped;        // inside a clip that cuts them
    bool drawsAnything;  // whether the frame differs from the background alone
};

// What a blitter gets wrong: the screen's edges and a clip, a particle wholly outside, no
// size, no and nearly no opacity, additive light saturating over a bright background.
TEST_F(SdlRendererRegionsTest, TurnedParticlesDrawnDirectlyAtTheEdgesGiveSdlsPixels) {
    const Color4B warm(255, 210, 120, 200);
    const TurnedEdgeCase cases[] = {
        {"across every edge of the screen",
         {{{-3, 50}, 30, 33, warm},
          {{kWidth + 4.5f, 40}, 26, -71, warm},
          {{90, -6}, 28, 140, warm},
          {{120, kHeight + 2.7f}, 34, -179, warm},
          {{0, 0}, 40, 45, warm},
          {{kWidth, kHeight}, 40, 10, warm}},
         BlendFunc::additive(),
         false,
         true},
        {"blended, across the edges",
         {{{-3, 50}, 30, 33, warm}, {{kWidth + 4.5f, 40}, 26, -71, warm}},
         BlendFunc::normal(),
         false,
         true},
        {"cut by a clip",
         {{{60, 40}, 40, 20, warm}, {{95, 55}, 30, -60, warm}, {{150, 20}, 25, 75, warm}},
         BlendFunc::additive(),
         true,
         true},
        {"wholly outside",
         {{{-60, 50}, 30, 30, warm}, {{100, kHeight + 80.0f}, 30, 60, warm}},
         BlendFunc::additive(),
         false,
         false},
        {"no size",
         {{{50, 50}, 0, 30, warm}, {{80.4f, 40.6f}, 0, 0, warm}},
         BlendFunc::additive(),
         false,
         false},
        {"no opacity",
         {{{50, 50}, 30, 30, Color4B(255, 255, 255, 0)}},
         BlendFunc::normal(),
         false,
         false},
        {"opacity 1, too faint to change a pixel",
         {{{50, 50}, 30, 30, Color4B(255, 0, 0, 1)}, {{120, 50}, 30, 100, Color4B(0, 255, 9, 1)}},
         BlendFunc::normal(),
         false,
         false},
        {"saturating",
         {{{100, 50}, 60, 15, Color4B(255, 255, 255, 255)},
          {{104, 52}, 60, -35, Color4B(255, 255, 255, 255)}},
         BlendFunc::additive(),
         false,
         true},
    };
    // A picture holding every alpha and many colours.
    Image img;
    img.width = img.height = 16;
    for (int i = 0; i < 256; ++i)
        img.rgba.insert(img.rgba.end(),
                        {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13), uint8_t(i)});
    RefPtr<Texture> dot = picture(img);
    RefPtr<Texture> back = picture(backdrop(kWidth, kHeight));
    Image light;
    light.width = kWidth;
    light.height = kHeight;
    for (int i = 0; i < kWidth * kHeight; ++i)
        light.rgba.insert(light.rgba.end(), {230, 240, 250, 255});
    RefPtr<Texture> bright = picture(light);
    for (const TurnedEdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool saturating = std::string(c.name) == "saturating";
        const Texture& under = saturating ? *bright : *back;
        const std::vector<Vertex> triangles = turnedTriangles(c.particles);
        auto draw = [&](bool direct, bool particles) {
            sdlRenderer().setDirectBlits(direct);
            sdlRenderer().invalidate();
            beginFrame();
            quad(under, Rect(0, 0, kWidth, kHeight));
            if (c.clipped)
                renderer().pushClip(Rect(55.5f, 30.2f, 60, 35));
            if (particles)
                renderer().drawTriangles(*dot, triangles, c.blend, "particles");
            if (c.clipped)
                renderer().popClip();
            renderer().endFrame();
            return pixelsOf(sdl->frameSurface());
        };
        const std::vector<uint32_t> none = draw(true, false);
        const std::vector<uint32_t> bySdl = draw(false, true);
        const std::vector<uint32_t> direct = draw(true, true);
        const Psnr p = psnr(bySdl, direct);
        EXPECT_EQ(p.differing, 0u) << p.frame << " dB";
        EXPECT_EQ(psnr(none, direct).differing > 0, c.drawsAnything);
        if (saturating) {
            // White light over a bright background: every covered pixel at full white.
            size_t white = 0;
            for (uint32_t px : direct)
                white += (px & 0xffffffu) == 0xffffffu;
            EXPECT_GT(white, 1500u);
        }
        if (c.clipped) {
            // Nothing outside the clip changed.
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = x >= 56 && x < 116 && y >= kHeight - 65 && y < kHeight - 30;
                    if (!inside) {
                        ASSERT_EQ(direct[y * kWidth + x], none[y * kWidth + x]) << x << "," << y;
                    }
                }
            }
        }
    }
    sdlRenderer().setDirectBlits(true);
}

}  // namespace
}  // namespace q2d
