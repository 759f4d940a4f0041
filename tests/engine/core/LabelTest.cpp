// Text pictures are shared while labels show them and go when none does: a label that shows a
// new text every second for an hour holds one picture, not 3600.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"
#include "tests/engine/support/PictureFolder.h"

namespace q2d {
namespace {

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pics.addFile("fonts/font.ttf", std::string("\0\1\0\0a font", 10));
        Harness::Options o;
        o.resourceRoot = pics.root();
        h = std::make_unique<Harness>(o);
    }
    RefPtr<Label> label(const std::string& text) {
        return Label::create(text, "fonts/font.ttf", 20);
    }

    test::PictureFolder pics;
    std::unique_ptr<Harness> h;
};

TEST_F(LabelTest, APictureLastsAsLongAsALabelShowsIt) {
    RefPtr<Label> clock = label("00:00");
    RefPtr<Label> copy = label("00:00");
    ASSERT_NE(clock->texture(), nullptr);
    EXPECT_EQ(clock->texture(), copy->texture());  // shared
    EXPECT_EQ(Label::cachedPictureCount(), 1u);

    // An hour of a clock: one picture at a time, besides the one the copy still shows.
    char text[16];
    for (int s = 1; s <= 3600; ++s) {
        std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
        clock->setString(text);
    }
    EXPECT_EQ(clock->string(), "60:00");
    EXPECT_NE(clock->texture(), nullptr);
    EXPECT_EQ(Label::cachedPictureCount(), 2u);
    EXPECT_EQ(copy->texture()->path(), "00:00");

    // Back to a text another label shows: shared again, nothing new made.
    clock->setString("00:00");
    EXPECT_EQ(clock->texture(), copy->texture());
    EXPECT_EQ(Label::cachedPictureCount(), 1u);

    // Labels that go take their pictures with them.
    clock.reset();
    EXPECT_EQ(Label::cachedPictureCount(), 1u);
    copy.reset();
    EXPECT_EQ(Label::cachedPictureCount(), 0u);
}

}  // namespace
}  // namespace q2d
