/*
 * Walks a source tree, picks out its #include lines by plain text scanning and turns each broken
 * dependency rule into a line of the report. `check` drives it: it gathers and sorts the files,
 * resolves quoted includes to paths relative to the root, and tests each includer and target pair
 * by path prefix against the constant tables. The same pass builds a graph of folder to folder
 * edges, which `cycles` examines once every file has been read. Paths are kept relative with
 * forward slashes throughout, since the prefix tests and the table entries depend on that form.
 */
#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace layercheck {

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string name;  // as written between the quotes or brackets
    // Only quoted includes are looked up in the project; a bracketed one is tested just for being
    // a platform header.
    bool quoted = false;
    size_t line = 0;
};

// The comparison is case-sensitive and takes the last extension only, so "A.H" and "a.c" are not
// read.
bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// `rfind(x, 0) == 0` is a prefix test, so "build", "build-web" and "builder" are all skipped. The
// empty test must come first because the next one reads `name[0]`.
bool skippedFolder(const std::string& name) {
    return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "node_modules";
}

// The #include lines of a file, in order.
std::vector<Include> includesOf(const fs::path& file) {
    std::vector<Include> out;
    // A file that cannot be opened gives an empty list, since the first `getline` fails.
    // Conditionals are not evaluated: includes in both branches of an #if are returned.
    std::ifstream in(file);
    std::string text;
    // The count goes up in the loop header so that lines left by `continue` still count and the
    // reported number matches the file, starting at 1.
    for (size_t n = 1; std::getline(in, text); ++n) {
        size_t i = text.find_first_not_of(" \t");
        if (i == std::string::npos || text[i] != '#')
            continue;
        // Searching again after the '#' accepts spaces there, as in "#  include".
        i = text.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || text.compare(i, 7, "include") != 0)
            continue;
        // Whatever follows the keyword must open a name, which drops `#include_next` and includes
        // given through a macro.
        i = text.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (text[i] != '"' && text[i] != '<'))
            continue;
        const char close = text[i] == '"' ? '"' : '>';
        const size_t end = text.find(close, i + 1);
        if (end == std::string::npos)
            continue;
        // For `#include "a/b.h"` the opening quote is at 9 and the closing one at 15, so the name
        // is the 5 characters from 10.
        out.push_back({text.substr(i + 1, end - i - 1), close == '"', n});
    }
    return out;
}

// "a/b" for root/a/b/c.h; "." for a file at the root.
std::string folderOf(const std::string& relative) {
    const std::string parent = fs::path(relative).parent_path().generic_string();
    return parent.empty() ? "." : parent;
}

// The added slash keeps "engineering/x.h" from counting as under "engine". The folder's own path
// is not under itself either.
bool under(const std::string& relative, const std::string& folder) {
    return relative.rfind(folder + "/", 0) == 0;
}

// The folders of the game's screens, which include nothing of one another.
constexpr const char* kScreenFolders[] = {"menus", "gameplay", "overlays"};

// The screen folder a path lies in, or null.
const char* screenFolderOf(const std::string& relative) {
    for (const char* folder : kScreenFolders) {
        if (under(relative, folder))
            return folder;
    }
    return nullptr;
}

// What the tools share with the game: the level table and the asset catalogue, which include
// nothing of the project outside their folder, and the command-line parser.
constexpr const char* kSharedWithTools = "shell/catalogue";
// One file rather than a folder, so it is compared whole and not with `under`.
constexpr const char* kToolOptions = "app/OptionTable.h";

// A header of the game (not of the engine, not of the tools) that a tool may not include.
bool closedToTools(const std::string& target) {
    return !under(target, "engine") && !under(target, "tools") &&
           !under(target, kSharedWithTools) && target != kToolOptions;
}

// The engine's layers as the README gives them, lowest first. A folder includes only folders
// of lower layers (and itself); folders of one layer include nothing of one another. A file
// lies in the folder of the longest entry its path starts with.
struct EngineLayer {
    const char* folder;
    int layer;
};
// The numbers are only compared with one another, and equal ones mark siblings. The order of the
// rows has no effect, because the lookup goes by the longest folder.
constexpr EngineLayer kEngineLayers[] = {
    {"engine/base", 0},
    {"engine/image", 1},
    {"engine/backends", 2},  // the interfaces a back end fills
    {"engine/render", 3},
    {"engine/scene", 4},
    {"engine/actions", 5},
    {"engine/input", 6},
    {"engine/scheduler", 7},
    {"engine/services", 8},
    {"engine/director", 9},
    {"engine/text", 10},
    {"engine/ui", 10},
    {"engine/particles", 10},
    {"engine/backends/sdl", 11},
    {"engine/backends/web", 11},
    {"engine/backends/headless", 11},
    {"engine/testing", 12},  // the headless test harness
};

// A file in "engine/backends/sdl" matches both "engine/backends" (15 characters) and
// "engine/backends/sdl" (19); the longer wins, giving layer 11 instead of 2. The result points
// into the table, so two files share a layer folder exactly when their pointers are equal. Null
// means no entry matches.
const EngineLayer* engineLayerOf(const std::string& relative) {
    const EngineLayer* best = nullptr;
    for (const EngineLayer& l : kEngineLayers) {
        if (under(relative, l.folder) &&
            (!best || std::string_view(l.folder).size() > std::string_view(best->folder).size()))
            best = &l;
    }
    return best;
}

// The headers of each platform, which only its back end's folder of the engine includes.
struct Platform {
    const char* name;
    const char* folder;
    // Takes the name as the include spells it, so it works for headers that are not found in the
    // project.
    bool (*owns)(const std::string& header);
};

// Testing the bare file name as well catches "SDL.h" and "SDL_image.h" whatever folder is written
// before them.
bool isSdlHeader(const std::string& name) {
    const std::string file = fs::path(name).filename().string();
    return name.rfind("SDL2/", 0) == 0 || file == "SDL.h" || file.rfind("SDL_", 0) == 0;
}

bool isBrowserHeader(const std::string& name) {
    for (const char* start : {"emscripten/", "GLES2/", "GLES3/", "EGL/"}) {
        if (name.rfind(start, 0) == 0)
            return true;
    }
    return name == "emscripten.h";
}

constexpr Platform kPlatforms[] = {
    {"SDL", "engine/backends/sdl", isSdlHeader},
    {"web", "engine/backends/web", isBrowserHeader},
};

// The project file a quoted include names, relative to the root, if there is one.
std::optional<std::string> resolve(const fs::path& root, const std::string& includer,
                                   const std::string& name) {
    // With an error code, a candidate that does not exist makes `is_regular_file` return false
    // instead of throwing.
    std::error_code ec;
    for (const fs::path& base : {root / fs::path(includer).parent_path(), root}) {
        // Folding ".." matters for the prefix tests: "../base/X.h" included from engine/render
        // must come out as "engine/base/X.h".
        const fs::path candidate = (base / name).lexically_normal();
        if (fs::is_regular_file(candidate, ec)) {
            const fs::path rel = candidate.lexically_relative(root);
            // A relative path starting with ".." has climbed out of the root, so the file found is
            // not the project's.
            if (!rel.empty() && *rel.begin() != "..")
                return rel.generic_string();
        }
    }
    return std::nullopt;
}

struct Edge {
    std::string from, to;
    bool operator<(const Edge& o) const { return std::tie(from, to) < std::tie(o.from, o.to); }
};

// Folders that reach each other (Tarjan's strongly connected components), each sorted; only
// components of two folders or more.
std::vector<std::vector<std::string>> cycles(
    const std::map<std::string, std::set<std::string>>& graph) {
    // `index` is the order in which folders were first visited; `low` is the smallest index known
    // to be reachable through folders still on the stack. With a -> b, b -> a and b -> c, a gets 0
    // and b gets 1, then b's low drops to 0 through a. c closes alone and is dropped; back at a,
    // low equals index, and b and a are popped as one component.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        // A folder that is included but includes no other folder has no key in the graph, hence
        // `find`.
        if (auto it = graph.find(v); it != graph.end()) {
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    // Only folders still on the stack count. One already popped belongs to a
                    // finished component, and taking its index would wrongly lower this one's.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        // Equality means nothing below v reaches an earlier folder, so everything above v on the
        // stack, and v itself, is one component.
        if (low[v] == index[v]) {
            std::vector<std::string> component;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                component.push_back(w);
            } while (w != v);
            if (component.size() > 1) {
                std::sort(component.begin(), component.end());
                out.push_back(std::move(component));
            }
        }
    };
    for (const auto& [v, targets] : graph) {
        if (!index.count(v))
            visit(v);
    }
    // Sorting makes the order of the report independent of the order of the search.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

Report check(const fs::path& rootIn) {
    // Both `resolve` and the walk take paths relative to this one, so it has to be absolute and
    // normalized before either runs.
    const fs::path root = fs::absolute(rootIn).lexically_normal();
    Report report;
    std::vector<std::string> files;
    std::error_code ec;
    // A root that cannot be opened sets `ec`, so the loop does not start and the report counts no
    // files.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory() && skippedFolder(it->path().filename().string())) {
            // `continue` alone would only pass over the entry; this call, made before the next
            // increment, keeps the walk from descending into it.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isSource(it->path()))
            files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory order is unspecified. Sorting puts the problems in path order and fixes which
    // include becomes the example of an edge.
    std::sort(files.begin(), files.end());
    report.files = files.size();

    std::set<std::string> folders;
    std::map<std::string, std::set<std::string>> graph;
    std::map<Edge, std::string> example;  // the first include that made each edge
    for (const std::string& file : files) {
        const std::string folder = folderOf(file);
        folders.insert(folder);
        const bool engine = under(file, "engine");
        const EngineLayer* layer = engineLayerOf(file);
        // Files directly in engine/ have no layer but are let through here; the layer comparison
        // below then skips them, since `layer` is null.
        if (engine && !layer && folder != "engine")
            report.problems.push_back(file + ": lies in no layer of the engine");
        for (const Include& inc : includesOf(root / file)) {
            const std::string where = file + ":" + std::to_string(inc.line) + ": ";
            const std::optional<std::string> target =
                inc.quoted ? resolve(root, file, inc.name) : std::nullopt;
            // Runs before unresolved includes are dropped, because platform headers normally come
            // from outside the project and have no target.
            for (const Platform& platform : kPlatforms) {
                if (engine && !under(file, platform.folder) && platform.owns(inc.name)) {
                    report.problems.push_back(where + "includes the " + platform.name + " header " +
                                              inc.name + " outside " + platform.folder + "/");
                }
            }
            if (!target)
                continue;
            const std::string ext = fs::path(*target).extension().string();
            if (ext == ".cpp" || ext == ".cc")
                report.problems.push_back(where + "includes the source file " + *target);
            if (engine && !under(*target, "engine")) {
                report.problems.push_back(where + "includes the game header " + *target);
            } else if (engine) {
                // Set when the back end rule has already reported this include, so the layer rule
                // does not report it again: a file in engine/base including one in
                // engine/backends/sdl would break both (11 >= 0). The headless back end is not in
                // the platform table and is held by the layer order alone.
                bool backEnd = false;
                for (const Platform& platform : kPlatforms) {
                    if (!under(file, platform.folder) && under(*target, platform.folder)) {
                        report.problems.push_back(where + "includes the " + platform.name +
                                                  " back end's " + *target);
                        backEnd = true;
                    }
                }
                const EngineLayer* to = engineLayerOf(*target);
                // Equal pointers mean the same layer folder, which is allowed. engine/scene (4)
                // may include engine/render (3), while engine/text and engine/ui, both 10, are
                // reported as siblings.
                if (!backEnd && layer && to && layer != to && to->layer >= layer->layer) {
                    report.problems.push_back(
                        where + "the layer " + layer->folder + " includes " + *target + " of " +
                        (to->layer == layer->layer ? "its sibling layer " : "the higher layer ") +
                        to->folder);
                }
            }
            if (under(file, kSharedWithTools) && !under(*target, kSharedWithTools)) {
                report.problems.push_back(where + "includes " + *target + " (" + kSharedWithTools +
                                          "/ is shared with the tools and includes nothing of "
                                          "the project outside itself)");
            }
            if (under(file, "tools") && closedToTools(*target)) {
                report.problems.push_back(where + "includes the game header " + *target +
                                          " (the tools share only " + kSharedWithTools + "/ and " +
                                          kToolOptions + " with the game)");
            }
            const char* screen = screenFolderOf(file);
            const char* targetScreen = screenFolderOf(*target);
            // Building a string makes this compare the text, not the two pointers.
            if (screen && targetScreen && std::string(screen) != targetScreen) {
                report.problems.push_back(where + "includes the screen header " + *target +
                                          " (screens open one another through the screen "
                                          "registry)");
            }
            const std::string to = folderOf(*target);
            // Includes within one folder add no edge, so a folder never points to itself in the
            // graph.
            if (to != folder) {
                graph[folder].insert(to);
                // `emplace` leaves an existing entry alone, which keeps the first include in path
                // and line order.
                example.emplace(Edge{folder, to}, where + "includes " + *target);
            }
        }
    }
    report.folders = folders.size();

    for (const std::vector<std::string>& component : cycles(graph)) {
        std::string names;
        for (const std::string& f : component)
            names += (names.empty() ? "" : ", ") + f;
        std::string problem = "folders in a cycle: " + names;
        const std::set<std::string> members(component.begin(), component.end());
        for (const std::string& f : component) {
            // Lists every edge inside the component, not just one loop, and the membership test
            // drops those leading out of it. Each such edge has an example, as the two maps are
            // filled together.
            for (const std::string& t : graph[f]) {
                if (members.count(t))
                    problem += "\n  " + f + " -> " + t + ": " + example[{f, t}];
            }
        }
        report.problems.push_back(std::move(problem));
    }
    return report;
}

}  // namespace layercheck
