#pragma once
// Which renderer a window gets. On a Linux desktop without a graphics device (a virtual
// machine, a remote or virtual display) OpenGL is Mesa drawing on the CPU; for this game SDL's
// own software renderer is faster there (it draws again only what changed) and far lighter:
// Mesa's rasteriser brings the LLVM compiler with it, some 60 MB resident, and compiles a
// shader in the middle of a frame when a new kind of draw first comes. A renderer the user
// names (SDL_RENDER_DRIVER) is kept, and other systems keep SDL's own choice.

#include <string>
#include <vector>

namespace q2d {

// What the choice looks at, gathered by probeRendererSetting() or made up by a test.
struct RendererSetting {
    std::string videoDriver;           // SDL's: "x11", "wayland", "offscreen", ...
    bool rendererNamed = false;        // the user named one (SDL_RENDER_DRIVER)
    std::vector<std::string> devices;  // the names in /dev/dri ("card0", "renderD128", ...)
    bool linuxDesktop = false;         // built for a Linux desktop (not Android)
};

// True when the window is to draw with SDL's software renderer rather than SDL's default.
bool prefersSoftwareRenderer(const RendererSetting& setting);

// The setting of this process (SDL's video driver must be initialised).
RendererSetting probeRendererSetting();

// Mesa's rasteriser on the CPU (llvmpipe) starts one thread for each core the process may run
// on. A frame is done when its last tile is, and a core lent to another thread for a moment
// (the game's own, the picture decoders, another program) stalls the tiles queued behind it:
// on two cores frames then took up to twice their usual time. Twice as many threads as cores
// keep each core busy with tiles meanwhile. The count for `allowedCores`, or 0 to leave Mesa
// its own (a single core, where Mesa rasterises on the drawing thread).
int rasterThreadsFor(int allowedCores);
// Sets LP_NUM_THREADS for this process unless the user set it. Before SDL starts, while no
// other thread runs.
void chooseRasterThreads();

}  // namespace q2d
