#pragma once
#include "afx/CPoint.h"
#include "qmlexport.h"

// Where the mouse pointer is on the screen, in pixels; a script or test
// moves it.
QMLAPI int GetCursorPos(CPoint* out);
QMLAPI int SetCursorPos(int x, int y);
