/*
 * Gathers pointers to its own members into a Backend and installs that for the engine, so the
 * object must outlive the engine's use of it.
 */
#include "engine/backends/headless/HeadlessBackend.h"

namespace q2d {

HeadlessBackend::~HeadlessBackend() {
    if (isInstalled())
        uninstallBackend();
}

Backend HeadlessBackend::interfaces() {
    Backend b;
    b.renderer = &renderer_;
    b.textures = &textures_;
    b.fonts = &fonts_;
    b.audio = &audio_;
    b.platform = &platform_;
    b.windows = &windows_;
    b.files = &files_;
    return b;
}

void HeadlessBackend::install() {
    installBackend(interfaces());
}

// The renderer's address is enough to tell this instance from another, as each owns its own.
bool HeadlessBackend::isInstalled() const {
    return hasBackend() && backend().renderer == &renderer_;
}

}  // namespace q2d
