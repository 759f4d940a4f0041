// The layering check on small source trees: each case plants one kind of mistake in a tree that
// is otherwise clean, and the check must name it (and nothing else).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/layercheck/LayerCheck.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // relative path -> content

// Writes a map of files out as a real folder tree, since the check reads from disk. The folder
// lives exactly as long as the object, so the check has to run while its Tree is still in scope.
class Tree {
  public:
    // Takes paths relative to the new root, such as "engine/base/Ref.h". The folders they need are
    // made on the way, so a case lists files only.
    explicit Tree(const Files& files) {
        // The six X's must end the name: mkdtemp replaces them in place with characters that make
        // it unique, so tests running at the same time get separate folders. That is why the path
        // is held in a writable string.
        std::string tmpl = (fs::temp_directory_path() / "layer-check-XXXXXX").string();
        // mkdtemp creates the folder and returns the same buffer, now holding the real name, or
        // null on failure. root_ takes its own copy, because tmpl ends with the constructor.
        if (char* made = mkdtemp(tmpl.data()))
            root_ = made;
        for (const auto& [path, content] : files) {
            // An ofstream does not create folders, so the parents come first. Folders that already
            // exist, as for the second file in engine/scene, are no error here.
            fs::create_directories((root_ / path).parent_path());
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the content is on disk before the check opens the file.
            std::ofstream(root_ / path) << content;
        }
    }
    ~Tree() {
        // The overload with an error code reports a failed removal through ec instead of throwing
        // a filesystem error. An exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

// A tree that keeps every rule: the engine in layers, game folders on top, an SDL back end with
// SDL headers, a game tool with SDL too, and an outside header vendored beside its user.
const Files kClean = {
    {"engine/base/Ref.h", "#pragma once\n#include <cstddef>\n"},
    {"engine/scene/Node.h", "#include \"engine/base/Ref.h\"\n"},
    {"engine/scene/Node.cpp", "#include \"engine/scene/Node.h\"\n#include <vector>\n"},
    {"engine/backends/sdl/Sdl.cpp", "#include <SDL.h>\n#include \"engine/scene/Node.h\"\n"},
    {"engine/backends/web/Zip.cpp", "#include \"zlib/zlib.h\"\n"},
    {"engine/backends/web/zlib/zlib.h", "#pragma once\n"},
    {"engine/backends/web/Gl.cpp",
     "#include <GLES2/gl2.h>\n#include <emscripten.h>\n#include <emscripten/html5.h>\n"
     "#include \"engine/scene/Node.h\"\n"},
    {"engine/services/Store.h", "#pragma once\n#include \"engine/base/Ref.h\"\n"},
    {"engine/director/Director.h",
     "#include \"engine/services/Store.h\"\n#include \"engine/scene/Node.h\"\n"},
    {"engine/text/Label.h", "#include \"engine/director/Director.h\"\n"},
    {"engine/backends/headless/Recorder.h", "#include \"engine/base/Ref.h\"\n"},
    {"engine/testing/Harness.cpp",
     "#include \"engine/backends/headless/Recorder.h\"\n#include \"engine/text/Label.h\"\n"},
    {"shell/GameState.h", "#pragma once\n"},
    {"menus/Menu.cpp", "#include \"engine/scene/Node.h\"\n#include \"shell/GameState.h\"\n"},
    {"menus/Level.cpp", "#include \"menus/Menu.h\"\n"},  // within one screen folder
    {"app/Check.cpp", "#include <SDL_image.h>\n#include \"menus/Menu.h\"\n"},
    {"menus/Menu.h", "#pragma once\n"},
    {"shell/catalogue/Levels.h", "#pragma once\n#include <array>\n"},
    {"shell/catalogue/Assets.h", "#include \"shell/catalogue/Levels.h\"\n"},
    {"app/OptionTable.h", "#pragma once\n"},
    {"tools/gen/Paint.h", "#pragma once\n"},
    {"tools/gen/main.cpp",
     "#include \"app/OptionTable.h\"\n#include \"engine/base/Ref.h\"\n"
     "#include \"shell/catalogue/Assets.h\"\n#include \"tools/gen/Paint.h\"\n"},
    // Build folders are not the project's sources: this one would break a rule.
    {"build/Unity.cpp", "#include \"menus/Menu.cpp\"\n"},
};

// Takes the map by value, so kClean stays as it is and each case starts from the same clean tree.
// Calls nest to plant several files: with(with(kClean, a, x), b, y) is the clean tree plus a and
// b.
Files with(Files files, const std::string& path, const std::string& content) {
    // Adds the file, or replaces its content if the tree already has that path.
    files[path] = content;
    return files;
}

TEST(LayerCheck, ACleanTreePasses) {
    Tree tree(kClean);
    const layercheck::Report report = layercheck::check(tree.root());
    // One less than the map, because build/Unity.cpp must be skipped: 23 entries give 22 files
    // read. The count also keeps the test from passing when the walk finds no files, as then there
    // would be no problems either. Another file added under build/ needs this number lowered
    // again.
    EXPECT_EQ(report.files, kClean.size() - 1);
    // The message shows the first problem only. The conditional keeps front() from being called on
    // an empty list, which would be undefined.
    EXPECT_TRUE(report.problems.empty())
        << (report.problems.empty() ? "" : report.problems.front());
}

TEST(LayerCheck, EachPlantedMistakeIsNamed) {
    struct Case {
        const char* what;
        // The whole tree to check, already merged by with(), unlike the cycle test below, whose
        // cases hold only the added files.
        Files files;
        std::string problem;
    };
    // Where kClean lacks the project header that a case includes, the case plants that header too,
    // as with SdlBackend.h, WebInput.h and Pause.h. Several cases put an allowed include first, so
    // that the reported line must be the offending one. The relative include "../../menus/Menu.h"
    // in engine/scene is expected under its resolved name, menus/Menu.h.
    const Case cases[] = {
        {"an engine file includes a game header",
         with(kClean, "engine/scene/Layer.cpp",
              "#include <vector>\n#include \"shell/GameState.h\"\n"),
         "engine/scene/Layer.cpp:2: includes the game header shell/GameState.h"},
        {"an engine header includes a game header through a relative path",
         with(kClean, "engine/scene/Layer.h", "#include \"../../menus/Menu.h\"\n"),
         "engine/scene/Layer.h:1: includes the game header menus/Menu.h"},
        {"the engine core includes SDL",
         with(kClean, "engine/scene/Sprite.cpp", "#include <SDL2/SDL_render.h>\n"),
         "engine/scene/Sprite.cpp:1: includes the SDL header SDL2/SDL_render.h outside "
         "engine/backends/sdl/"},
        {"the engine core includes the SDL back end",
         with(with(kClean, "engine/backends/sdl/SdlBackend.h", "#include <SDL.h>\n"),
              "engine/scene/Sprite.cpp", "#include \"engine/backends/sdl/SdlBackend.h\"\n"),
         "engine/scene/Sprite.cpp:1: includes the SDL back end's engine/backends/sdl/SdlBackend.h"},
        {"a lower layer of the engine includes a higher one",
         with(kClean, "engine/scene/Sprite.cpp",
              "#include \"engine/scene/Node.h\"\n#include \"engine/services/Store.h\"\n"),
         "engine/scene/Sprite.cpp:2: the layer engine/scene includes engine/services/Store.h of "
         "the higher layer engine/services"},
        {"the renderer includes the director",
         with(kClean, "engine/render/Batch.h", "#include \"engine/director/Director.h\"\n"),
         "engine/render/Batch.h:1: the layer engine/render includes engine/director/Director.h "
         "of the higher layer engine/director"},
        {"a layer includes another of its own rank",
         with(kClean, "engine/ui/Button.cpp", "#include \"engine/text/Label.h\"\n"),
         "engine/ui/Button.cpp:1: the layer engine/ui includes engine/text/Label.h of its "
         "sibling layer engine/text"},
        {"the interfaces of the back ends include a back end",
         with(kClean, "engine/backends/Backend.h",
              "#include \"engine/backends/headless/Recorder.h\"\n"),
         "engine/backends/Backend.h:1: the layer engine/backends includes "
         "engine/backends/headless/Recorder.h of the higher layer engine/backends/headless"},
        {"an engine folder outside the layers",
         with(kClean, "engine/physics/Body.cpp", "#include \"engine/base/Ref.h\"\n"),
         "engine/physics/Body.cpp: lies in no layer of the engine"},
        {"the engine core includes a browser header",
         with(kClean, "engine/render/Gl.cpp", "#include <vector>\n#include <GLES2/gl2.h>\n"),
         "engine/render/Gl.cpp:2: includes the web header GLES2/gl2.h outside "
         "engine/backends/web/"},
        {"the SDL back end includes Emscripten",
         with(kClean, "engine/backends/sdl/Loop.cpp", "#include <emscripten.h>\n"),
         "engine/backends/sdl/Loop.cpp:1: includes the web header emscripten.h outside "
         "engine/backends/web/"},
        {"the web back end includes SDL",
         with(kClean, "engine/backends/web/Audio.cpp", "#include <SDL_mixer.h>\n"),
         "engine/backends/web/Audio.cpp:1: includes the SDL header SDL_mixer.h outside "
         "engine/backends/sdl/"},
        {"the SDL back end includes the web back end",
         with(with(kClean, "engine/backends/web/WebInput.h", "#pragma once\n"),
              "engine/backends/sdl/Input.cpp", "#include \"engine/backends/web/WebInput.h\"\n"),
         "engine/backends/sdl/Input.cpp:1: includes the web back end's "
         "engine/backends/web/WebInput.h"},
        {"a screen includes another",
         with(with(kClean, "overlays/Pause.h", "#pragma once\n"), "gameplay/Play.cpp",
              "#include \"shell/GameState.h\"\n#include \"overlays/Pause.h\"\n"),
         "gameplay/Play.cpp:2: includes the screen header overlays/Pause.h (screens open one "
         "another through the screen registry)"},
        {"the shared catalogue includes a screen's shared code",
         with(kClean, "shell/catalogue/Assets.cpp", "#include \"shell/GameState.h\"\n"),
         "shell/catalogue/Assets.cpp:1: includes shell/GameState.h (shell/catalogue/ is shared "
         "with the tools and includes nothing of the project outside itself)"},
        {"the shared catalogue includes the engine",
         with(kClean, "shell/catalogue/Levels.cpp",
              "#include <string>\n#include \"engine/base/Ref.h\"\n"),
         "shell/catalogue/Levels.cpp:2: includes engine/base/Ref.h (shell/catalogue/ is shared "
         "with the tools and includes nothing of the project outside itself)"},
        {"a tool includes a screen",
         with(kClean, "tools/gen/Scene.cpp", "#include \"menus/Menu.h\"\n"),
         "tools/gen/Scene.cpp:1: includes the game header menus/Menu.h (the tools share only "
         "shell/catalogue/ and app/OptionTable.h with the game)"},
        {"a tool includes the screens' shared code",
         with(kClean, "tools/gen/Scene.cpp",
              "#include \"tools/gen/Paint.h\"\n#include \"shell/GameState.h\"\n"),
         "tools/gen/Scene.cpp:2: includes the game header shell/GameState.h (the tools share "
         "only shell/catalogue/ and app/OptionTable.h with the game)"},
        {"a source file includes another",
         with(kClean, "app/Unit.cpp", "#include \"menus/Menu.cpp\"\n"),
         "app/Unit.cpp:1: includes the source file menus/Menu.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew in each round and removed at its end, so one case's planted files never reach
        // the next.
        Tree tree(c.files);
        const layercheck::Report report = layercheck::check(tree.root());
        // Compares whole strings, so a change to the wording in the check must be made in the
        // table too. The place in the list does not matter. EXPECT rather than ASSERT lets the
        // remaining cases run after a failure.
        EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), c.problem),
                  report.problems.end())
            << (report.problems.empty() ? "no problem found" : report.problems.front());
    }
}

// Cycles of two and of three folders, among the game's folders (where no layer order says
// which way an include may go): each is one problem naming its folders, with an include for
// each step.
TEST(LayerCheck, AFolderCycleIsNamedWithAnIncludeForEachStep) {
    struct Case {
        const char* what;
        // Only the files added to kClean; the loop below merges them in.
        Files planted;
        // The first line of the problem, with the folders in alphabetical order rather than in the
        // order of the cycle.
        std::string names;
        // One entry for each step, as "from -> to: file:line", where the file lies in the first
        // folder and includes a header of the second.
        std::vector<std::string> steps;
    };
    // In the second case audio includes shell, shell includes overlays and overlays includes
    // audio, which closes the ring, while the names are still listed as audio, overlays, shell. No
    // single include here breaks another rule; only the ring they form is a problem.
    const Case cases[] = {
        {"two folders",
         {{"audio/Music.h", "#include \"shell/GameState.h\"\n"},
          {"shell/Sound.cpp", "#include \"audio/Music.h\"\n"}},
         "folders in a cycle: audio, shell",
         {"audio -> shell: audio/Music.h:1", "shell -> audio: shell/Sound.cpp:1"}},
        {"three folders",
         {{"audio/Music.h", "#include \"shell/GameState.h\"\n"},
          {"shell/Start.cpp", "#include \"overlays/Panel.h\"\n"},
          {"overlays/Panel.h", "#include \"audio/Music.h\"\n"}},
         "folders in a cycle: audio, overlays, shell",
         {"overlays -> audio: overlays/Panel.h:1", "audio -> shell: audio/Music.h:1",
          "shell -> overlays: shell/Start.cpp:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files files = kClean;
        for (const auto& [path, content] : c.planted)
            files[path] = content;
        Tree tree(files);
        const layercheck::Report report = layercheck::check(tree.root());
        // Exactly one problem: a cycle must not be reported again for each folder or include in
        // it. This has to be an ASSERT, since front() below needs a list that is not empty; a
        // failure leaves the test, and the cases after it do not run.
        ASSERT_EQ(report.problems.size(), 1u)
            << (report.problems.empty() ? "no problem found" : report.problems.front());
        const std::string& cycle = report.problems.front();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The added newline marks the end of the list: "audio, shell" would otherwise
        // also accept a longer cycle whose names begin the same way.
        EXPECT_EQ(cycle.rfind(c.names + "\n", 0), 0u) << cycle;
        for (const std::string& step : c.steps) {
            // Looks for each step anywhere in the text, so the test does not fix the folder from
            // which the check starts walking the ring.
            EXPECT_NE(cycle.find(step), std::string::npos) << step << "\n" << cycle;
        }
    }
}

}  // namespace
