#pragma once
// What the sketch keeps with some of its entities beyond their geometry:
// the description of a point, and the curve last computed for a spline.
#include "afx/CString.h"
#include "qmlexport.h"

class sgEntHandle;
class sgSplineHandle;

// The text the host keeps with a sketch point (an olet's construction line
// ends at points described "OLet_ConstructionLine"); empty for any other
// entity. Setting it on anything but a live point answers 0. Saved with the
// sketch and undone with it.
QMLAPI CString sgGetDescription(const sgEntHandle& h);
QMLAPI int sgSetDescription(const sgEntHandle& h, const CString& text);

// The sketch keeps the curve it last computed for a spline: a new spline
// has none, and moving a defining point or changing an end tangent leaves
// the kept one stale until sgUpdateSplineCurve computes it again. Readers
// of the shape compute from the points as they are.
QMLAPI int sgUpdateSplineCurve(const sgSplineHandle& s);
// 1 when the kept curve is that of the spline's points and tangents now.
QMLAPI int sgIsSplineCurveCurrent(const sgSplineHandle& s);
