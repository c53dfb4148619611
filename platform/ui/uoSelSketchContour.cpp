/*
 * Defines the contour item's run-time class, derived from the plain selection item's.
 */
#include "ui/uoSelSketchContour.h"

IMPLEMENT_DYNAMIC(uoSelSketchContour_c, uoSelectedObj_c)
