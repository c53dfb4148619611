#pragma once
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"

#include <vector>

class utStatus_c;

// The measure of one route segment of fixed length: the sketch entities of
// the segment, their summed length, and the change of that length through
// the segment's spline (the first one among its entities), whose length
// dimension is made driving and set so that the whole segment measures the
// length asked for.
class QMLAPI rtFixedLengthRouteSegmentHelper {
public:
    // The int is the host's and not used.
    rtFixedLengthRouteSegmentHelper(const std::vector<sgEntHandle>& entities, int);

    // The segment's length now (metres).
    double getActualLength() const;
    // The bend radius the changed spline should keep (metres; kept for the
    // host's checks).
    void setMinBendRadius(double r) { m_minBendRadius = r; }
    double getMinBendRadius() const { return m_minBendRadius; }
    // Changes the segment's length to the value: 1 done, 0 when the segment
    // has no spline or its spline cannot take the length (nothing changed).
    // The status and the int are the host's and not used.
    int iChangeRouteSegmentLengthTo(double length, utStatus_c* status, int);

private:
    std::vector<sgEntHandle> m_entities;
    double m_minBendRadius = 0.0;
};
