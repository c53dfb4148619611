/*
 * Holds one process-wide pointer, null until install; a later install replaces it without
 * deleting.
 */
#include "app/hostSlopeOps.h"

namespace {
hostSlopeOps_c* g_ops = nullptr;
}

hostSlopeOps_c::~hostSlopeOps_c() = default;

hostSlopeOps_c* hostSlopeOps_c::installed() {
    return g_ops;
}

void hostSlopeOps_c::install(hostSlopeOps_c* ops) {
    g_ops = ops;
}
