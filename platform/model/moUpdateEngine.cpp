/*
 * Keeps one process-wide count that rises with each construction and falls with each destruction.
 */
#include "model/moUpdateEngine.h"

namespace {
int g_open = 0;
}  // namespace

moUpdateEngine_c::moUpdateEngine_c() {
    ++g_open;
}

moUpdateEngine_c::~moUpdateEngine_c() {
    --g_open;
}

int moUpdateEngine_c::openCount() {
    return g_open;
}
