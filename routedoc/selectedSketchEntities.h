#pragma once
#include "sketch/sgEntHandle.h"

#include <vector>

class uiSelectionMan_c;

// The sketch entities a selection stands for, each once at its first
// occurrence (latest selected first): the selected sketch segments, then,
// when asked, the segments of the selected contours in contour order.
std::vector<sgEntHandle> selectedSketchEntities(const uiSelectionMan_c* selection, bool withContours);
