#pragma once
#include "afx/CPoint.h"
#include "afx/CString.h"
#include "qmlexport.h"

class uiBaseView_c;

// A part dropped on a view at a screen point, as the view's drop does it:
// the part (a moModel_c, as the programming interface hands it) lands on
// the route sketch point under the screen point (within three pixels of
// the ray), which is selected, and the route being edited adds it there
// as a splice named by the text. 0 when the drop was accepted, 1 when it
// was refused (no route, no part, no point under the screen point, or the
// route refused). The data and the empty string are the host's. Logged as
// "part dropped at <x> <y> answered <n>".
QMLAPI int hostDropPartAtScreenPoint(uiBaseView_c* view, void* part, const CPoint& screen, void* data,
                                     const CString& empty, const CString& text);
