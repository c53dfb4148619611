#pragma once
#include "geom/mgPlane.h"
#include "sketch/sgEntHandle.h"

// A plane of the model brought into a 3D sketch (sgSketch::addPlane).
class QMLAPI sg3DPlaneHandle : public sgEntHandle {
    DECLARE_DYNAMIC(sg3DPlaneHandle)
public:
    sg3DPlaneHandle() { m_type = typePlane; }
    sg3DPlaneHandle(const sgSketch* sketch, int index) : sgEntHandle(sketch, index, typePlane) {}
    // The same entity when h names a plane; an invalid plane otherwise.
    explicit sg3DPlaneHandle(const sgEntHandle& h);

    // The plane's point and unit normal; the origin and (0, 0, 1) for an
    // invalid handle.
    mgPoint_c origin() const;
    mgUnitVector_c normal() const;
    mgPlane_c getPlane() const { return mgPlane_c(origin(), normal()); }
};
