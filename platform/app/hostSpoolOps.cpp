/*
 * Keeps one process-wide pointer, null until installed; replacing it deletes nothing.
 */
#include "app/hostSpoolOps.h"

namespace {
hostSpoolOps_c* g_ops = nullptr;
}

hostSpoolOps_c::~hostSpoolOps_c() = default;

hostSpoolOps_c* hostSpoolOps_c::installed() {
    return g_ops;
}

void hostSpoolOps_c::install(hostSpoolOps_c* ops) {
    g_ops = ops;
}
