/*
 * Checks that installing a HeadlessBackend points the engine's shared backend() at its parts, and
 * that destroying the installed one empties those pointers again. Because backend() is shared,
 * each test that installs keeps the object local, so leaving the test takes its pointers away. The
 * window system is also tried alone, without being installed.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"

namespace {

TEST(HeadlessBackendTest, InstallHandsItsPartsToTheEngine) {
    q2d::HeadlessBackend headless;
    EXPECT_FALSE(headless.isInstalled());
    headless.install();
    ASSERT_TRUE(headless.isInstalled());
    const q2d::Backend& b = q2d::backend();
    EXPECT_EQ(b.renderer, &headless.renderer());
    EXPECT_EQ(b.textures, &headless.textures());
    EXPECT_EQ(b.fonts, &headless.fonts());
    EXPECT_EQ(b.audio, &headless.audio());
    EXPECT_EQ(b.platform, &headless.platform());
    EXPECT_EQ(b.windows, &headless.windows());
}

TEST(HeadlessBackendTest, ANewBackendReplacesTheOldAndNoPointerOutlivesIt) {
    auto first = std::make_unique<q2d::HeadlessBackend>();
    first->install();
    q2d::HeadlessBackend second;
    second.install();
    EXPECT_FALSE(first->isInstalled());
    first.reset();  // not installed: leaves the second one alone
    EXPECT_TRUE(second.isInstalled());

    auto third = std::make_unique<q2d::HeadlessBackend>();
    third->install();
    // Destroying the back end that is installed clears the shared pointers, unlike the reset of
    // the replaced one above.
    third.reset();
    EXPECT_EQ(q2d::backend().renderer, nullptr);
    EXPECT_EQ(q2d::backend().audio, nullptr);
    EXPECT_EQ(q2d::backend().platform, nullptr);
}

TEST(HeadlessBackendTest, EngineLogLinesReachThePlatformLog) {
    q2d::HeadlessBackend headless;
    headless.install();
    q2d::logLine("texture", "cannot load picture 'x.png'");
    ASSERT_EQ(headless.platform().logLines().size(), 1u);
    EXPECT_EQ(headless.platform().logLines()[0].tag, "texture");
    // logged() finds a part of a line: "x.png" sits inside the longer message.
    EXPECT_TRUE(headless.platform().logged("x.png"));
    EXPECT_FALSE(headless.platform().logged("y.png"));
}

TEST(HeadlessBackendTest, WindowSystemGivesTheConfiguredSize) {
    q2d::HeadlessWindowSystem windows;
    EXPECT_EQ(windows.openView("Quillory", {}), q2d::Size(1024, 768));
    windows.setViewSize({480, 320});
    q2d::ContextAttributes attributes;
    attributes.depthBits = 16;
    // The size comes from the last setViewSize(), while title and attributes are only recorded.
    EXPECT_EQ(windows.openView("Second", attributes), q2d::Size(480, 320));
    ASSERT_EQ(windows.openedViews().size(), 2u);
    EXPECT_EQ(windows.openedViews()[0], "Quillory");
    EXPECT_EQ(windows.lastAttributes(), attributes);

    EXPECT_EQ(windows.frameInterval(), 0.0);
    windows.setFrameInterval(1.0 / 60);
    windows.setFrameInterval(1.0 / 30);
    // Both intervals stay in the list in order, and frameInterval() gives the latest, 1/30. Before
    // the first call it gave 0.
    ASSERT_EQ(windows.frameIntervals().size(), 2u);
    EXPECT_DOUBLE_EQ(windows.frameInterval(), 1.0 / 30);
}

}  // namespace
