/*
 * Checks the records that the headless renderer keeps in place of drawing. Calls between
 * beginFrame() and endFrame() add DrawRecords to the current frame, and endFrame() turns that
 * frame into the last one. The fixture opens a frame before each test, so a test can draw at once
 * and look at the records through draws(). Clips form a stack, and the clip in force is stored
 * with each draw.
 */
#include "engine/backends/headless/HeadlessRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backends/headless/HeadlessTextureLoader.h"
#include "engine/render/Texture.h"

using q2d::BlendFunc;
using q2d::Color4B;
using q2d::DrawRecord;
using q2d::Rect;
using q2d::Vec2;

namespace {

// Builds a texture without any file: the path is only a label, which shows up later as the
// record's name. The handle moves into the texture, and adopt() takes over the new object, so the
// returned pointer owns it.
q2d::RefPtr<q2d::Texture> makeTexture(const char* path, int w, int h, bool placeholder = false) {
    q2d::LoadedTexture loaded;
    loaded.handle = std::make_unique<q2d::HeadlessTexture>(w, h);
    loaded.pixelWidth = w;
    loaded.pixelHeight = h;
    return q2d::adopt(new q2d::Texture(path, std::move(loaded), placeholder));
}

class HeadlessRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { renderer_.beginFrame({1024, 768}, {0, 0, 0, 255}); }
    // Refers to the frame still being recorded, so the contents change with each draw and start
    // again with beginFrame().
    const std::vector<DrawRecord>& draws() const { return renderer_.currentFrame().draws; }

    q2d::HeadlessRenderer renderer_;
    q2d::RefPtr<q2d::Texture> picture_ = makeTexture("Final_Images/Mainscreen/Play.png", 40, 20);
};

TEST_F(HeadlessRendererTest, QuadBoundsCoverItsCorners) {
    struct Case {
        const char* name;
        Vec2 corners[4];
        Rect bounds;
    };
    // The bounds run from the smallest to the largest corner coordinate, whatever the order of the
    // corners. Turned by 45 degrees, x goes from -10 to 10 and y from 0 to 20, which gives origin
    // (-10, 0) and size 20 by 20.
    const std::vector<Case> cases = {
        {"axis aligned", {{10, 20}, {50, 20}, {50, 40}, {10, 40}}, {10, 20, 40, 20}},
        {"turned a quarter", {{10, 20}, {10, 60}, {-10, 60}, {-10, 20}}, {-10, 20, 20, 40}},
        {"turned by 45 degrees", {{0, 0}, {10, 10}, {0, 20}, {-10, 10}}, {-10, 0, 20, 20}},
        {"mirrored", {{50, 40}, {10, 40}, {10, 20}, {50, 20}}, {10, 20, 40, 20}},
        {"collapsed to a point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting a new frame drops the draw of the case before, so exactly one record is
        // expected each time.
        renderer_.beginFrame({1024, 768}, {});
        renderer_.drawQuad(*picture_, c.corners, {}, BlendFunc::normal(), "");
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].worldRect, c.bounds);
    }
}

TEST_F(HeadlessRendererTest, RecordsWhatEachDrawWas) {
    const Vec2 corners[4] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    // One colour is split in the record: red, green and blue become the tint, and alpha 128
    // becomes the opacity.
    renderer_.drawQuad(*picture_, corners, {255, 0, 0, 128}, BlendFunc::additive(), "");
    // The default colour is fully opaque, hence the 255 expected below, and a name that is not
    // empty takes the place of the texture's path.
    renderer_.drawQuad(*picture_, corners, {}, BlendFunc::normal(), "Level 7");
    renderer_.fillRect({0, 0, 1024, 768}, {0, 0, 0, 100});
    // The vertices differ in colour on purpose: the record takes tint and opacity from the first
    // one, (10, 20, 30) and 40, not from the white ones. The bounds span x from 5 to 25 and y from
    // -5 to 5, so the size is 20 by 10.
    const std::vector<q2d::Vertex> vertices = {
        {{5, 5}, {0, 0}, {10, 20, 30, 40}},
        {{25, 5}, {1, 0}, {255, 255, 255, 255}},
        {{15, -5}, {0, 1}, {255, 255, 255, 255}},
    };
    renderer_.drawTriangles(*picture_, vertices, BlendFunc::additive(), "Particles/Touch.plist");

    ASSERT_EQ(draws().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(draws()[i].order, i);

    const DrawRecord& tinted = draws()[0];
    EXPECT_EQ(tinted.kind, DrawRecord::Quad);
    EXPECT_EQ(tinted.name, "Final_Images/Mainscreen/Play.png") << "falls back to the path";
    EXPECT_EQ(tinted.opacity, 128);
    EXPECT_EQ(tinted.tint, q2d::Color3B(255, 0, 0));
    EXPECT_EQ(tinted.blend, BlendFunc::additive());
    EXPECT_EQ(tinted.vertexCount, 4u);
    EXPECT_EQ(tinted.textureSize, q2d::Size(40, 20));
    EXPECT_FALSE(tinted.placeholder);

    EXPECT_EQ(draws()[1].name, "Level 7");
    EXPECT_EQ(draws()[1].opacity, 255);

    const DrawRecord& fill = draws()[2];
    EXPECT_EQ(fill.kind, DrawRecord::Fill);
    EXPECT_TRUE(fill.name.empty());
    EXPECT_EQ(fill.worldRect, Rect(0, 0, 1024, 768));
    EXPECT_EQ(fill.opacity, 100);
    EXPECT_EQ(fill.tint, q2d::Color3B(0, 0, 0));
    EXPECT_EQ(fill.blend, BlendFunc::normal());

    const DrawRecord& triangles = draws()[3];
    EXPECT_EQ(triangles.kind, DrawRecord::Triangles);
    EXPECT_EQ(triangles.name, "Particles/Touch.plist");
    EXPECT_EQ(triangles.worldRect, Rect(5, -5, 20, 10));
    EXPECT_EQ(triangles.vertexCount, 3u);
    EXPECT_EQ(triangles.opacity, 40);
    EXPECT_EQ(triangles.tint, q2d::Color3B(10, 20, 30));
}

TEST_F(HeadlessRendererTest, PlaceholderPicturesAreMarked) {
    const auto missing = makeTexture("Final_Images/missing.png", 16, 16, true);
    const Vec2 corners[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    renderer_.drawQuad(*missing, corners, {}, BlendFunc::normal(), "");
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_TRUE(draws()[0].placeholder);
    EXPECT_EQ(draws()[0].name, "Final_Images/missing.png");
}

TEST_F(HeadlessRendererTest, ClipsNestAsIntersections) {
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto draw = [&] { renderer_.drawQuad(*picture_, corners, {}, BlendFunc::normal(), ""); };
    draw();
    renderer_.pushClip({0, 0, 100, 100});
    draw();
    // This clip covers x 50 to 150 and y -20 to 80. Cut by the one outside it, x 50 to 100 and y 0
    // to 80 remain, recorded as (50, 0, 50, 80).
    renderer_.pushClip({50, -20, 100, 100});
    draw();
    renderer_.pushClip({500, 500, 10, 10});  // outside: nothing visible
    draw();
    renderer_.popClip();
    renderer_.popClip();
    draw();
    renderer_.popClip();
    draw();

    ASSERT_EQ(draws().size(), 6u);
    EXPECT_FALSE(draws()[0].clip.has_value());
    EXPECT_EQ(draws()[1].clip, Rect(0, 0, 100, 100));
    EXPECT_EQ(draws()[2].clip, Rect(50, 0, 50, 80));
    // An empty intersection is still a clip, of size zero. Were it recorded as no clip, the draw
    // would look fully visible. The check also has to come before the -> below, which needs a
    // value.
    ASSERT_TRUE(draws()[3].clip.has_value());
    EXPECT_EQ(draws()[3].clip->size, q2d::Size(0, 0));
    // After two pops the first clip is back unchanged, so the stack must keep the earlier results.
    EXPECT_EQ(draws()[4].clip, Rect(0, 0, 100, 100));
    EXPECT_FALSE(draws()[5].clip.has_value());
    EXPECT_EQ(renderer_.clipErrors(), 0);
}

TEST_F(HeadlessRendererTest, UnbalancedClipsAreCounted) {
    // Two kinds of imbalance add to the same count: a pop with nothing pushed, and a clip still
    // open when the frame ends.
    renderer_.popClip();
    EXPECT_EQ(renderer_.clipErrors(), 1);
    renderer_.pushClip({0, 0, 10, 10});
    renderer_.endFrame();
    EXPECT_EQ(renderer_.clipErrors(), 2);

    renderer_.beginFrame({1024, 768}, {});
    renderer_.fillRect({0, 0, 1, 1}, {});
    EXPECT_FALSE(draws()[0].clip.has_value()) << "a new frame starts unclipped";
}

TEST_F(HeadlessRendererTest, FramesAreKeptApart) {
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    renderer_.drawQuad(*picture_, corners, {}, BlendFunc::normal(), "first");
    renderer_.drawQuad(*picture_, corners, {}, BlendFunc::normal(), "second");
    // A frame counts only once endFrame() has run; until then the last frame is empty, although
    // two draws are already recorded in the current one.
    EXPECT_EQ(renderer_.frameCount(), 0u);
    EXPECT_TRUE(renderer_.lastFrame().draws.empty());
    renderer_.endFrame();
    EXPECT_EQ(renderer_.frameCount(), 1u);

    renderer_.beginFrame({480, 320}, {1, 2, 3, 4});
    renderer_.drawQuad(*picture_, corners, {}, BlendFunc::normal(), "third");
    EXPECT_EQ(draws().size(), 1u);
    // The order number starts again at 0 in each frame.
    EXPECT_EQ(draws()[0].order, 0);
    ASSERT_EQ(renderer_.lastFrame().draws.size(), 2u) << "the last frame stays readable";
    EXPECT_EQ(renderer_.lastFrame().draws[1].name, "second");
    renderer_.endFrame();

    const q2d::FrameRecord& last = renderer_.lastFrame();
    EXPECT_EQ(renderer_.frameCount(), 2u);
    // The index is counted from 1, so the second finished frame has index 2, equal to
    // frameCount().
    EXPECT_EQ(last.index, 2u);
    EXPECT_EQ(last.visibleSize, q2d::Size(480, 320));
    EXPECT_EQ(last.clearColor, Color4B(1, 2, 3, 4));
    ASSERT_EQ(last.draws.size(), 1u);
    EXPECT_EQ(last.draws[0].name, "third");
}

TEST_F(HeadlessRendererTest, EmptyTriangleListIsStillRecorded) {
    // With no vertices there is no first corner or colour to read, so the record must fall back to
    // an empty rectangle instead of touching the list.
    renderer_.drawTriangles(*picture_, {}, BlendFunc::normal(), "nothing");
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].vertexCount, 0u);
    EXPECT_EQ(draws()[0].worldRect, Rect());
}

}  // namespace
