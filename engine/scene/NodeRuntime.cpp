/*
 * Keeps the current runtime in one global pointer, which install() replaces without owning.
 */
#include "engine/scene/NodeRuntime.h"

namespace q2d {

namespace {
NodeRuntime* g_runtime = nullptr;
}

NodeRuntime* NodeRuntime::current() {
    return g_runtime;
}

void NodeRuntime::install(NodeRuntime* runtime) {
    g_runtime = runtime;
}

}  // namespace q2d
