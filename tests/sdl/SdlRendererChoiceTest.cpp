// The renderer a window gets: SDL's software renderer on a Linux desktop with no graphics
// device and no renderer named by the user; SDL's own choice everywhere else.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/sdl/SdlRendererChoice.h"

namespace q2d {
namespace {

struct ChoiceCase {
    const char* name;
    RendererSetting setting;
    bool software;
};

TEST(SdlRendererChoice, SoftwareOnlyOnADesktopWithoutAGraphicsDevice) {
    const ChoiceCase cases[] = {
        {"X11, no /dev/dri", {"x11", false, {}, true}, true},
        {"Wayland, no /dev/dri", {"wayland", false, {}, true}, true},
        {"X11, /dev/dri without a card (by-path only)", {"x11", false, {"by-path"}, true}, true},
        {"X11, a card", {"x11", false, {"by-path", "card0"}, true}, false},
        {"Wayland, a render node only", {"wayland", false, {"renderD128"}, true}, false},
        {"X11, no device, a renderer named", {"x11", true, {}, true}, false},
        {"offscreen video", {"offscreen", false, {}, true}, false},
        {"dummy video", {"dummy", false, {}, true}, false},
        {"no video driver", {"", false, {}, true}, false},
        {"not a Linux desktop", {"x11", false, {}, false}, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefersSoftwareRenderer(c.setting), c.software);
    }
}

// Mesa's CPU rasteriser gets two threads a core it may use, within Mesa's own limit; on one core
// it keeps drawing on the drawing thread.
TEST(SdlRendererChoice, RasterThreadsAreTwiceTheCoresAllowed) {
    const struct {
        int cores, threads;
    } cases[] = {{0, 0}, {1, 0}, {2, 4}, {3, 6}, {8, 16}, {15, 16}, {64, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cores) + " cores");
        EXPECT_EQ(rasterThreadsFor(c.cores), c.threads);
    }
}

}  // namespace
}  // namespace q2d
