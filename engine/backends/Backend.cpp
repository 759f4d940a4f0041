#include "engine/backends/Backend.h"

#include <cstdio>

namespace q2d {

namespace {
Backend g_backend;
bool g_installed = false;
}  // namespace

void installBackend(const Backend& b) {
    g_backend = b;
    g_installed = true;
}

void uninstallBackend() {
    g_backend = Backend{};
    g_installed = false;
}

const Backend& backend() {
    return g_backend;
}

bool hasBackend() {
    return g_installed;
}

}  // namespace q2d
