#pragma once
// The layering rules of the source tree, checked from its #include lines:
// - a file under engine/ includes no header of the game's folders (only engine/ and outside
//   libraries);
// - the engine's folders keep the layer order of the README (base, image, backends, render,
//   scene, actions, input, scheduler, services, director, then text, ui and particles, then
//   the sdl, web and headless back ends, then testing): a folder includes only folders of
//   lower layers, never a higher one nor another of its own layer, and every engine file lies
//   in one of them;
// - a platform's headers (SDL's; the browser's: Emscripten, GLES2) and its back end's own are
//   included only in its back end's folder (engine/backends/sdl/, engine/backends/web/);
// - the screens' folders (menus/, gameplay/, overlays/) include nothing of one another: screens
//   open each other through the screen registry;
// - shell/catalogue/ (the level table and the asset catalogue, which the tools share with the
//   game) includes nothing of the project outside itself, and the tools (tools/) include of the
//   game only shell/catalogue/ and app/OptionTable.h;
// - no file includes a source file (.cpp, .cc);
// - the folders form no cycle: if a file in folder A includes one in B, nothing in B leads
//   back to A, however many folders lie between.
//
// A quoted include is looked for beside the including file first, then under the root; one
// found there is the project's own, anything else an outside library's.

#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

struct Report {
    size_t files = 0;
    size_t folders = 0;
    // One per problem, "path:line: what", in path order; then each cycle, with one include
    // for each of its steps on lines of their own.
    std::vector<std::string> problems;
};

// Reads every .h, .hpp, .cpp and .cc file under `root`, leaving out hidden folders, build
// folders (build*) and node_modules.
Report check(const std::filesystem::path& root);

}  // namespace layercheck
