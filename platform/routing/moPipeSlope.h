#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <memory>
#include <vector>

class moComponent_c;
class moCompSketchEntHandle_c;
class moPlaneRef_w;
class moVisualProperties_c;

// Slope details of a sloped route line: where a pipe on it penetrates
// another part of the route (none when it does not).
struct moPipeSlopeDetails_s {
    double slope = 0.0;  // rise over run
    std::unique_ptr<sgPointHandle> penetration;
    moComponent_c* penetrated = nullptr;
    // The spool the plain pipe of the line was filed in, for the sloped
    // pipe made over the line in its place (kept for one rebuild).
    CString spool;
    void deletePenetrationPoint() {
        penetration.reset();
        penetrated = nullptr;
    }
};

// A relation kept by a slope while its run is turned: its type and the
// entities it tied (one to three).
struct moPipeSlopeRelation_s {
    int type = 0;
    std::vector<sgEntHandle> geoms;
    // The sketch relation it was taken from (its index), -1 when unknown.
    int relation = -1;
};

// One slope of a route, keyed by its sloped line: the eleven roles of the
// run (lines and points of the route sketch), the plane, the slope and the
// transform that turned the run, and what the slope keeps for its removal.
class QMLAPI moPipeSlope_c : public moPipeSlopeDetails_s {
public:
    moPipeSlope_c() = default;
    moPipeSlope_c(const moPipeSlope_c& o) { *this = o; }
    moPipeSlope_c& operator=(const moPipeSlope_c& o);

    // All eleven roles there and of the right kind.
    int isComplete() const;
    const CString& getSlopeValueString() const { return slopeText; }
    const mgXform_c& getXform() const { return rotation; }

    sgLineHandle selectedFixedLine, slopedLine;
    // The selected and the sloped line as the route's component shows them
    // (what the mates on them hold): each direction of the mates' move
    // takes the reference from one and makes the other afresh.
    std::shared_ptr<moCompSketchEntHandle_c> selectedLineHandle, slopedLineHandle;
    std::shared_ptr<moPlaneRef_w> plane;
    sgPointHandle pivotPoint, moveableSplitPoint, fixedPoint, moveablePoint;
    sgLineHandle fixedStubLine, moveableStubLine, fixedRunLine, moveableRunLine;
    double rise = 0.0, run = 0.0;
    mgXform_c rotation;
    CString slopeText;
    int intMember = 0;
    // Relations taken off the run (kept) and moved onto a stub (transferred).
    std::vector<moPipeSlopeRelation_s> kept1, kept2, kept3, transferred2, transferred3;
    // Relations the slope put on its stubs that were not there before (an
    // axis, the stubs parallel): its removal takes these and no others.
    std::vector<moPipeSlopeRelation_s> added;
    // The construction lines of the rise-over-run triangle.
    std::vector<sgLineHandle> referenceLines;
    // How the fixed end's fitting was shown when the slope was made (null:
    // not known).
    std::shared_ptr<moVisualProperties_c> visualProperties;
};
