/*
 * Keeps one process-wide integer, 0 at start, as last set.
 */
#include "app/appSaveFlag.h"

namespace {
int g_saveFlag = 0;
}

int am_GetSaveFlag() {
    return g_saveFlag;
}

void am_SetSaveFlag(int on) {
    g_saveFlag = on;
}
