#pragma once
#include "geom/mgVector.h"
#include "qmlexport.h"
#include "sketch/sgPointHandle.h"

#include <map>

// The lightweight routing splines that meet at a junction point, each with
// its tangent at the junction: the curve's tangent at its junction end,
// pointing away from the junction. Its direction is what the junction's
// arrows show; its length stays when the direction changes.
struct QMLAPI junctionSplineTangents_s {
    explicit junctionSplineTangents_s(const sgEntHandle* junctionPoint);
    ~junctionSplineTangents_s();
    junctionSplineTangents_s(const junctionSplineTangents_s&) = delete;
    junctionSplineTangents_s& operator=(const junctionSplineTangents_s&) = delete;

    // Records every valid lightweight routing spline that uses the point.
    void collectSplines();
    // Re-makes each recorded spline through its two end points with its
    // recorded tangent at the junction end, then updates the sketch.
    void refitSplines();

    // The junction point (a copy of the handle given: the selection that
    // named it may go while the triad is up).
    sgPointHandle junctionPoint;
    std::map<int, mgVector_c>* tangents = nullptr;  // owned; by spline id
};
