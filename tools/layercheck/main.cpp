// layer_check: the layering rules of the source tree (tools/layercheck/LayerCheck.h).
//
//   layer_check SOURCE_ROOT
//
// Prints one line per problem and exits 1 if there is any; otherwise one line and exit 0.

#include <cstdio>

#include "tools/layercheck/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layer_check SOURCE_ROOT\n");
        return 2;
    }
    const layercheck::Report report = layercheck::check(argv[1]);
    if (report.files == 0) {
        std::fprintf(stderr, "layer_check: no source file under '%s'\n", argv[1]);
        return 2;
    }
    for (const std::string& problem : report.problems) {
        std::printf("%s\n", problem.c_str());
    }
    if (!report.problems.empty()) {
        std::printf("layer_check: %zu %s in %zu files\n", report.problems.size(),
                    report.problems.size() == 1 ? "problem" : "problems", report.files);
        return 1;
    }
    std::printf("layer_check: %zu files in %zu folders keep the layers\n", report.files,
                report.folders);
    return 0;
}
