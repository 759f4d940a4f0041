// Frames drawn from a snapshot of the draws they begin with (see SdlRenderer) against the same
// frames drawn whole. Snapshots are made on renderers other than the software one; forced here,
// on the offscreen software renderer with partial redraw off, so that every frame is drawn whole
// and its pixels can be read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

// The largest difference of one colour channel between two frames, and where.
struct Difference {
    int most = 0;
    size_t at = 0;
};

Difference difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
            if (d > out.most)
                out = Difference{d, i};
        }
    }
    return out;
}

// Detail everywhere, so that a misplaced, stale or missing draw shows.
std::vector<uint8_t> backdropPixels(int w, int h) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 5), uint8_t(y * 7), uint8_t(x ^ y), 255});
    }
    return rgba;
}

// What a frame of a sequence draws, given its index.
using FrameFn = std::function<void(int frame)>;

struct SnapshotCase {
    const char* name;
    int frames;
    FrameFn draw;
    int tolerance;       // per channel, against the frame drawn whole
    bool usesSnapshots;  // some frame must have come from a snapshot
};

class SdlRendererSnapshotsTest : public sdltest::OffscreenTest {
  protected:
    SdlRenderer& sdlRenderer() { return sdl->renderer(); }

    void SetUp() override {
        OffscreenTest::SetUp();
        sdlRenderer().setPartialRedraw(false);
        sdlRenderer().setSnapshotFrameViews(100);  // any frame may make one
        back = picture(kWidth, kHeight, {}, backdropPixels(kWidth, kHeight));
        veil = picture(kWidth, kHeight, Color4B(40, 90, 200, 120));  // half see-through, all over
        veil2 = picture(kWidth, kHeight, Color4B(200, 60, 20, 90));
        spot = picture(30, 20, Color4B(250, 250, 40, 200));
    }

    // The still scene: more than a view and a fifth of pixels.
    void scene(Color4B veilTint = Color4B(255, 255, 255, 255)) {
        quad(*back, Rect(0, 0, kWidth, kHeight));
        quad(*veil, Rect(0, 0, kWidth, kHeight), veilTint);
    }

    std::vector<std::vector<uint32_t>> play(const SnapshotCase& c, SdlRenderer::Snapshots mode) {
        sdlRenderer().setSnapshots(mode);
        std::vector<std::vector<uint32_t>> out;
        for (int i = 0; i < c.frames; ++i) {
            sdlRenderer().invalidate();  // drawn even when like the last
            beginFrame();
            c.draw(i);
            renderer().endFrame();
            out.push_back(pixelsOf(sdl->frameSurface()));
        }
        return out;
    }

    RefPtr<Texture> back, veil, veil2, spot;
};

TEST_F(SdlRendererSnapshotsTest, FramesFromASnapshotLookLikeFramesDrawnWhole) {
    const Rect view(0, 0, kWidth, kHeight);
    const SnapshotCase cases[] = {
        {"a fade to black over a still scene", 8,
         [&](int i) {
             scene();
             renderer().fillRect(view, Color4B(0, 0, 0, uint8_t(i * 36)));
         },
         1, true},
        {"a fade to a colour over a still scene", 6,
         [&](int i) {
             scene();
             renderer().fillRect(view, Color4B(255, 255, 255, uint8_t(i * 50)));
         },
         0, true},
        {"a panel moving over a still scene", 6,
         [&](int i) {
             scene();
             quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
         },
         0, true},
        {"the scene beneath changes after its snapshot", 6,
         [&](int i) {
             scene(i < 3 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 60));
             quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
         },
         0, true},
        {"a draw is added to the scene beneath", 6,
         [&](int i) {
             scene();
             if (i >= 3)
                 quad(*veil2, view);
             quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
         },
         0, true},
        {"a clip opened in the scene closes after the moving draw", 6,
         [&](int i) {
             quad(*back, view);
             renderer().pushClip(Rect(20, 10, 120, 70));
             quad(*veil, view);
             quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
             quad(*veil2, view);
             renderer().popClip();
             quad(*veil, view);
         },
         0, false},
        {"a solid picture over the view after the still draws", 5,
         [&](int i) {
             scene();
             quad(*back, view);
             quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
         },
         0, false},
        {"a changing solid cover over the still draws, then gone", 6,
         [&](int i) {
             scene();
             if (i < 3)
                 quad(*back, view, Color4B(uint8_t(120 + 40 * i), 255, 255, 255));
             quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
         },
         0, true},
    };
    for (const SnapshotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = sdlRenderer().snapshotFrames();
        const auto quick = play(c, SdlRenderer::Snapshots::Forced);
        const uint64_t fromSnapshots = sdlRenderer().snapshotFrames() - before;
        const auto whole = play(c, SdlRenderer::Snapshots::Off);
        EXPECT_EQ(sdlRenderer().snapshotFrames() - before, fromSnapshots);  // Off makes none
        if (c.usesSnapshots) {
            EXPECT_GT(fromSnapshots, 0u);
        }
        for (int i = 0; i < c.frames; ++i) {
            const Difference d = difference(quick[size_t(i)], whole[size_t(i)]);
            EXPECT_LE(d.most, c.tolerance)
                << "frame " << i << ", pixel (" << d.at % kWidth << ", " << d.at / kWidth << ")";
        }
    }
}

// A picture held in the snapshot goes away: the frames after it no longer show it.
TEST_F(SdlRendererSnapshotsTest, APictureThatDiesLeavesTheSnapshot) {
    sdlRenderer().setSnapshots(SdlRenderer::Snapshots::Forced);
    RefPtr<Texture> mortal = picture(kWidth, kHeight, Color4B(10, 200, 10, 150));
    const Rect view(0, 0, kWidth, kHeight);
    auto frame = [&](int i, bool withMortal) {
        sdlRenderer().invalidate();
        beginFrame();
        quad(*back, view);
        if (withMortal)
            quad(*mortal, view);
        quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
        renderer().endFrame();
        return pixelsOf(sdl->frameSurface());
    };
    for (int i = 0; i < 3; ++i)
        frame(i, true);
    ASSERT_GT(sdlRenderer().snapshotFrames(), 0u);
    // Recorded, then gone before the frame is drawn: its draw shows nothing.
    sdlRenderer().invalidate();
    beginFrame();
    quad(*back, view);
    quad(*mortal, view);
    quad(*spot, Rect(70, 30, 30, 20));
    mortal.reset();
    renderer().endFrame();
    const std::vector<uint32_t> after = pixelsOf(sdl->frameSurface());
    sdlRenderer().setSnapshots(SdlRenderer::Snapshots::Off);
    const std::vector<uint32_t> expected = frame(3, false);
    const Difference d = difference(after, expected);
    EXPECT_EQ(d.most, 0) << "pixel (" << d.at % kWidth << ", " << d.at / kWidth << ")";
}

// The automatic choice leaves the software renderer to its changed regions.
TEST_F(SdlRendererSnapshotsTest, NoSnapshotsOnTheSoftwareRendererUnlessForced) {
    sdlRenderer().setSnapshots(SdlRenderer::Snapshots::Auto);
    const Rect view(0, 0, kWidth, kHeight);
    for (int i = 0; i < 5; ++i) {
        sdlRenderer().invalidate();
        beginFrame();
        scene();
        renderer().fillRect(view, Color4B(0, 0, 0, uint8_t(i * 40)));
        renderer().endFrame();
    }
    EXPECT_EQ(sdlRenderer().snapshotsMade(), 0u);
    EXPECT_EQ(sdlRenderer().snapshotFrames(), 0u);
}

// Only a frame that stays among the cheaper ones makes a snapshot: the draws into it, its copy
// and the draws after it at most kSnapshotFrameViews views.
TEST_F(SdlRendererSnapshotsTest, ASnapshotIsMadeOnlyWhereItsFrameStaysWithinBudget) {
    sdlRenderer().setSnapshotFrameViews(SdlRenderer::kSnapshotFrameViews);
    const struct {
        const char* name;
        Rect veil;  // over the still backdrop
        bool made;
    } cases[] = {
        {"a view and a half, still, under a small moving draw", Rect(0, 0, kWidth, kHeight / 2.0f),
         true},
        {"two views, still, under a small moving draw", Rect(0, 0, kWidth, kHeight), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = sdlRenderer().snapshotsMade();
        play({c.name, 4,
              [&](int i) {
                  quad(*back, Rect(0, 0, kWidth, kHeight));
                  quad(*veil, c.veil);
                  quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
              },
              0, c.made},
             SdlRenderer::Snapshots::Forced);
        EXPECT_EQ(sdlRenderer().snapshotsMade() > before, c.made);
    }
}

// Translucent black over the whole view folded into the draws beneath it (forced here, as the
// snapshots are) against the same frames with every such draw made.
TEST_F(SdlRendererSnapshotsTest, FoldedDimmersDarkenWhatLiesBeneathAsDrawingThemWould) {
    const Rect view(0, 0, kWidth, kHeight);
    const Color4B white(255, 255, 255, 255);
    RefPtr<Texture> dark = picture(4, 1, Color4B(0, 0, 0, 170));  // the panels' dimmer
    RefPtr<Texture> spark = picture(8, 8, Color4B(250, 200, 90, 160));
    const BlendFunc byColour{BlendFactor::DstColor, BlendFactor::Zero};
    // Draws that blend linearly: an opaque copy, a blended picture, a fill.
    auto beneath = [&] {
        quad(*back, view);
        quad(*veil, Rect(20, 10, 120, 60));
        renderer().fillRect(Rect(150, 60, 30, 30), Color4B(30, 200, 90, 128));
    };
    // A spark added over the bright backdrop saturates: no dimmer above it folds into it.
    auto sparks = [&] {
        quad(*spark, Rect(60, 30, 40, 40), Color4B(255, 255, 255, 200), BlendFunc::additive());
    };
    const struct {
        const char* name;
        Color4B clear;
        std::function<void()> draw;
        uint64_t folded;
        int fills;  // black fills drawn in their stead
    } cases[] = {
        {"the panels' dimmer, a picture of one colour, a panel above it", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             quad(*dark, view);
             quad(*spot, Rect(70, 40, 30, 20));
         },
         1, 0},
        {"a fade to black over the dimmer and the panel", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             quad(*dark, view);
             quad(*spot, Rect(70, 40, 30, 20));
             renderer().fillRect(view, Color4B(0, 0, 0, 100));
         },
         2, 0},
        {"a dimmer over the clear alone", Color4B(90, 160, 230, 255),
         [&] {
             renderer().fillRect(Rect(-10, -10, kWidth + 20, kHeight + 20), Color4B(0, 0, 0, 90));
         },
         1, 0},
        {"a dimmer beneath draws that saturate or blend by colour", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             renderer().fillRect(view, Color4B(0, 0, 0, 150));
             sparks();
             quad(*spark, Rect(30, 20, 50, 50), white, byColour);
         },
         1, 0},
        {"a dimmer and a fade over sparks: one fill after the sparks", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             sparks();
             quad(*veil2, Rect(40, 20, 100, 50));
             quad(*dark, view);
             quad(*spot, Rect(70, 40, 30, 20));
             renderer().fillRect(view, Color4B(0, 0, 0, 100));
         },
         2, 1},
        {"sparks in a clip: the fill after the clip closes", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             renderer().pushClip(Rect(50, 20, 60, 60));
             sparks();
             quad(*veil2, view);
             renderer().popClip();
             quad(*dark, view);
             renderer().fillRect(view, Color4B(0, 0, 0, 100));
         },
         2, 1},
        {"one dimmer over sparks is drawn", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             sparks();
             quad(*dark, view);
         },
         0, 0},
        {"a dimmer inside a clip is drawn", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             renderer().pushClip(Rect(10, 10, 80, 50));
             renderer().fillRect(view, Color4B(0, 0, 0, 150));
             renderer().popClip();
         },
         0, 0},
        {"grey over the view, or black over part of it, is drawn", Color4B(0, 0, 0, 255),
         [&] {
             beneath();
             renderer().fillRect(view, Color4B(40, 40, 40, 150));
             quad(*dark, Rect(0, 0, kWidth - 1, kHeight));
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = [&](SdlRenderer::Dimming mode) {
            sdlRenderer().setDimming(mode);
            sdlRenderer().invalidate();
            beginFrame(c.clear);
            c.draw();
            renderer().endFrame();
            return pixelsOf(sdl->frameSurface());
        };
        const uint64_t before = sdlRenderer().foldedDimmers();
        const auto folded = frame(SdlRenderer::Dimming::Forced);
        EXPECT_EQ(sdlRenderer().foldedDimmers() - before, c.folded);
        const uint32_t draws = sdlRenderer().lastFrameCost().draws;
        const auto drawn = frame(SdlRenderer::Dimming::Off);
        EXPECT_EQ(sdlRenderer().foldedDimmers() - before, c.folded);  // Off folds none
        EXPECT_EQ(sdlRenderer().lastFrameCost().draws - draws, c.folded - uint64_t(c.fills));
        const Difference d = difference(folded, drawn);
        EXPECT_LE(d.most, c.folded == 0 ? 0 : 2)
            << "pixel (" << d.at % kWidth << ", " << d.at / kWidth << ")";
    }
    // A fade to black over a still scene with its dimmer: the snapshot's copy darkened.
    const SnapshotCase fade{"a fade over a dimmed scene", 6,
                            [&](int i) {
                                beneath();
                                quad(*dark, view);
                                quad(*spot, Rect(10.0f + 20 * i, 30, 30, 20));
                                renderer().fillRect(view, Color4B(0, 0, 0, uint8_t(i * 45)));
                            },
                            2, true};
    sdlRenderer().setDimming(SdlRenderer::Dimming::Forced);
    const uint64_t frames = sdlRenderer().snapshotFrames();
    const auto quick = play(fade, SdlRenderer::Snapshots::Forced);
    EXPECT_GT(sdlRenderer().snapshotFrames(), frames);
    sdlRenderer().setDimming(SdlRenderer::Dimming::Off);
    const auto whole = play(fade, SdlRenderer::Snapshots::Off);
    for (int i = 0; i < fade.frames; ++i) {
        const Difference d = difference(quick[size_t(i)], whole[size_t(i)]);
        EXPECT_LE(d.most, fade.tolerance)
            << "frame " << i << ", pixel (" << d.at % kWidth << ", " << d.at / kWidth << ")";
    }
}

}  // namespace
}  // namespace q2d
