#pragma once

// A rectangle on the screen, in pixels; right and bottom lie just outside.
struct CRect {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
    CRect() = default;
    CRect(long l, long t, long r, long b) : left(l), top(t), right(r), bottom(b) {}
    long Width() const { return right - left; }
    long Height() const { return bottom - top; }
};
