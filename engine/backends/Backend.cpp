#include "engine/backends/Backend.h"

#include "engine/backends/RegularAssetFiles.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {
Backend g_backend;
bool g_installed = false;
}  // namespace

void installBackend(const Backend& b) {
    g_backend = b;
    g_installed = true;
    // The engine's log goes to the platform's from now on.
    if (PlatformServices* platform = b.platform) {
        setLogSink(
            [platform](std::string_view tag, std::string_view line) { platform->log(tag, line); });
    } else {
        setLogSink(nullptr);
    }
}

void uninstallBackend() {
    g_backend = Backend{};
    g_installed = false;
    setLogSink(nullptr);
}

const Backend& backend() {
    return g_backend;
}

bool hasBackend() {
    return g_installed;
}

AssetFiles& assetFiles() {
    if (g_installed && g_backend.files)
        return *g_backend.files;
    static RegularAssetFiles plain;
    return plain;
}

}  // namespace q2d
