#pragma once

// A position on the screen, in pixels from the corner of a view's client
// area (x right, y up).
struct CPoint {
    long x = 0;
    long y = 0;
    CPoint() = default;
    CPoint(long px, long py) : x(px), y(py) {}
};
