/*
 * Holds the one installed back end and supplies the fallbacks used without one. Installing copies
 * the table of pointers, not the services behind them, so these must outlive the installation.
 */
#include "engine/backends/Backend.h"

#include "engine/backends/RegularAssetFiles.h"
#include "engine/base/Log.h"

namespace q2d {

void appendUprightTriangles(std::span<const UprightQuad> sprites, std::vector<Vertex>& out) {
    out.reserve(out.size() + sprites.size() * 6);
    for (const UprightQuad& s : sprites) {
        // World y grows upwards while v grows downwards, so the bottom corners get v = 1.
        const Vertex bl{s.min, {0.0f, 1.0f}, s.color};
        const Vertex br{{s.max.x, s.min.y}, {1.0f, 1.0f}, s.color};
        const Vertex tr{s.max, {1.0f, 0.0f}, s.color};
        const Vertex tl{{s.min.x, s.max.y}, {0.0f, 0.0f}, s.color};
        out.insert(out.end(), {bl, br, tr, bl, tr, tl});
    }
}

void Renderer::drawUprightQuads(const Texture& texture, std::span<const UprightQuad> sprites,
                                BlendFunc blend, std::string_view debugName) {
    if (sprites.empty())
        return;
    std::vector<Vertex> vertices;
    appendUprightTriangles(sprites, vertices);
    drawTriangles(texture, vertices, blend, debugName);
}

namespace {
Backend g_backend;
bool g_installed = false;
}  // namespace

void installBackend(const Backend& b) {
    g_backend = b;
    g_installed = true;
    // The engine's log goes to the platform's from now on.
    if (PlatformServices* platform = b.platform) {
        // The sink captures the platform pointer itself, so uninstalling has to reset the sink or
        // later log lines would go through a stale pointer.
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
    // Built on first use and kept for the rest of the run, so the returned reference stays valid.
    static RegularAssetFiles plain;
    return plain;
}

}  // namespace q2d
