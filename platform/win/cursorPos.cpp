/*
 * Keeps one pointer position for the process, stored by SetCursorPos and copied out by
 * GetCursorPos.
 */
#include "win/cursorPos.h"

namespace {
CPoint g_cursor;
}  // namespace

int GetCursorPos(CPoint* out) {
    if (!out) return 0;
    *out = g_cursor;
    return 1;
}

int SetCursorPos(int x, int y) {
    g_cursor = CPoint(x, y);
    return 1;
}
