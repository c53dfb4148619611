// Joining route points by lines and finishing every bend with a fillet of
// the route's bend radius.
#include "app/messageBox.h"
#include "autoroute/rtFixedConstraintGuard.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiModelDoc.h"

#include <memory>
#include <vector>

namespace {
// The new line from `far` to `to` takes over from the one from `far` to
// `from`: the length dimensions of the old line now measure the new one.
void carryLengthDimensions(sgSketch& sketch, const sgPointHandle& far, const sgPointHandle& from,
                           const sgPointHandle& to) {
    std::vector<int> dims;
    sketch.getDisplayDims(from, &dims);
    for (int d : dims) {
        const sgDimension_s* rec = sketch.getDisplayDim(d);
        if (!rec || rec->entCount != 2) continue;
        const bool firstIsFrom = rec->ents[0].isPoint() && rec->ents[0].getIndex() == from.getIndex();
        const sgEntHandle& other = firstIsFrom ? rec->ents[1] : rec->ents[0];
        if (other.getType() != sgEntHandle::typePoint || other.getIndex() != far.getIndex()) continue;
        if (sketch.substituteDimGeom(d, from, to)) sketch.setDimValue(d, sketch.measureDim(d));
    }
}

// The line, seen from its end `at`, points at target: target lies straight
// ahead of it beyond that end.
bool runsTowards(uiAutoRouteGenerator& g, sgLineHandle& line, sgPointHandle* at, const mgPoint_c& target) {
    mgPoint_c p = at->getPoint(), far = p;
    g.getOtherEndPosition(&line, at, &far);
    return (target - p).isSameDirection(p - far) != 0;
}
}  // namespace

int uiAutoRouteGenerator::addLineBetweenPoints(sgPointHandle* from, sgPointHandle* to, sgLineHandle* outLine,
                                               int makePermanent) {
    if (!from || !to || !outLine || !sketch) return 0;
    mgPoint_c p1 = from->getPoint(), p2 = to->getPoint();
    mgVector_c d = p2 - p1;

    sgLineHandle l1, l2;
    int a1 = findSingleLineAtPoint(from, &l1);
    int a2 = findSingleLineAtPoint(to, &l2);
    bool sameDir1 = false, oppDir2 = false;
    int s1 = 0, s2 = 0;
    if (a1) {
        mgPoint_c q1 = p1;
        getOtherEndPosition(&l1, from, &q1);
        mgVector_c v1 = p1 - q1;
        // The line would run back over the port line.
        if (d.isOppositeDirection(v1)) return 0;
        sameDir1 = d.isSameDirection(v1) != 0;
        s1 = l1.getConstraintStatus();
    }
    if (a2) {
        mgPoint_c q2 = p2;
        getOtherEndPosition(&l2, to, &q2);
        mgVector_c v2 = p2 - q2;
        // The line would run into the port line over its length.
        if (d.isSameDirection(v2)) return 0;
        oppDir2 = d.isOppositeDirection(v2) != 0;
        s2 = l2.getConstraintStatus();
    }
    bool free1 = s1 == 0 || s1 == 1, free2 = s2 == 0 || s2 == 1;

    // Continuing a port line wins over replacing it; a new line comes last.
    if (a1 && free1 && l2.isValid() && sameDir1) {
        *outLine = l1;
        return mergePoints(from, to);
    }
    if (a2 && free2 && l2.isValid() && oppDir2) {
        *outLine = l2;
        return mergePoints(from, to);
    }
    if (a1 && sameDir1) {
        // The port line points at `to` but cannot reach it: one line from its
        // far end replaces it.
        sgPointHandle t;
        int found = routeDoc ? routeDoc->getOtherEndPoint(&l1, from, &t) : 0;
        if (!found) t = l1.getOtherEndPointHandle(*from);
        if (!t.isValid()) return 0;
        int i = sketch->addLine(t, *to);
        if (i < 0) return 0;
        l1.makeConstructGeom();
        *outLine = sgLineHandle(sketch, i);
        if (makePermanent) outLine->makeSelfPermanent();
        carryLengthDimensions(*sketch, t, *from, *to);
        return 1;
    }
    if (a2 && oppDir2) {
        *outLine = l2;
        return mergePoints(from, to);
    }
    int i = sketch->addLine(*from, *to);
    if (i < 0) return 0;
    *outLine = sgLineHandle(sketch, i);
    if (makePermanent) outLine->makeSelfPermanent();
    return 1;
}

int uiAutoRouteGenerator::mergePoints(sgPointHandle* from, sgPointHandle* to) {
    if (!from || !to || !from->isValid() || !to->isValid()) return 0;
    // Joins are made in the sketch being edited, which must have an owner.
    if (!assemblyDoc || !assemblyDoc->isAnySketchAvailable() || !sketch || !sketch->getOwner()) return 0;
    if (from->getSketch() != sketch || to->getSketch() != sketch) return 0;

    // The sketch moves a joined point together with what is built on it.
    // So that the legs already laid stay where they are, a port line that
    // points at the other point is the one that grows: its free end moves.
    // Otherwise the port line at `to` is held while `from` joins it.
    sgLineHandle fromLine, toLine;
    int fromSingle = findSingleLineAtPoint(from, &fromLine);
    int toSingle = findSingleLineAtPoint(to, &toLine);
    bool growToLine = !(fromSingle && runsTowards(*this, fromLine, from, to->getPoint())) && toSingle &&
                      runsTowards(*this, toLine, to, from->getPoint());
    std::unique_ptr<rtFixedConstraintGuard_c> hold;
    if (toSingle && !growToLine) hold = std::make_unique<rtFixedConstraintGuard_c>(toLine, sketch);

    // Route editing reacts to every sketch change; not to this one.
    int editState = route ? route->updateSuspendKind() : 0;
    if (route) route->suspendUpdate(0, 0);
    int done = growToLine ? sketch->addConstraint(sgConstraintMergePoints, to, from)
                          : sketch->addConstraint(sgConstraintMergePoints, from, to);
    hold.reset();
    if (route) route->suspendUpdate(editState, 0);
    return done ? 1 : 0;
}

sgPointHandle* uiAutoRouteGenerator::findCommonPoint(sgSegmentHandle* seg1, sgSegmentHandle* seg2) {
    if (!seg1 || !seg2 || !seg1->isValid() || !seg2->isValid()) return nullptr;
    sgPointHandle s1 = seg1->getStartPointHandle(), e1 = seg1->getEndPointHandle();
    int s2 = seg2->getStartPointHandle().getIndex(), e2 = seg2->getEndPointHandle().getIndex();
    if (s1.getIndex() == s2 || s1.getIndex() == e2) return new sgPointHandle(s1);
    if (e1.getIndex() == s2 || e1.getIndex() == e2) return new sgPointHandle(e1);
    return nullptr;
}

int uiAutoRouteGenerator::isFilletNeeded(sgSegmentHandle* seg1, sgSegmentHandle* seg2, sgPointHandle* corner) {
    if (!seg1 || !seg2 || !corner) return 0;
    suDynamicArray<sgEntHandle> ents;
    corner->getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
    if (ents.count() < 2) return 0;
    int lines = 0;
    bool seen1 = false, seen2 = false;
    for (const sgEntHandle& e : ents) {
        if (!e.isValid()) continue;
        if (e.getType() == sgEntHandle::typeLine) {
            ++lines;
            if (e.getType() == seg1->getType() && e.getIndex() == seg1->getIndex()) seen1 = true;
            if (e.getType() == seg2->getType() && e.getIndex() == seg2->getIndex()) seen2 = true;
        } else {
            // An arc or spline is at the corner already.
            return 0;
        }
    }
    if (!seen1 || !seen2 || lines != 2) return 0;
    return getLineVector(sgLineHandle(*seg1)).isParallelTo(getLineVector(sgLineHandle(*seg2))) ? 0 : 1;
}

int uiAutoRouteGenerator::isLongerThan(double length, sgSegmentHandle* segment) {
    if (!segment || !segment->isValid()) return 0;
    return segment->getStartPoint().distance(segment->getEndPoint()) > length ? 1 : 0;
}

int uiAutoRouteGenerator::addBendFillet(sgSegmentHandle* seg1, sgSegmentHandle* seg2, int reportErrors,
                                        int findCorner) {
    if (!seg1 || !seg2) return 0;
    if (findCorner) {
        std::unique_ptr<sgPointHandle> corner(findCommonPoint(seg1, seg2));
        if (!corner) return 0;
        if (!isFilletNeeded(seg1, seg2, corner.get())) return 1;
    }
    double r = bendRadius();
    if (!isLongerThan(r, seg1) && !isLongerThan(secondRadius(), seg2) && !isLongerThan(r, seg2)) {
        if (reportErrors) ui_MessageBoxId(17579, MB_ICONEXCLAMATION);
        return 0;
    }
    sgSketch* sk = seg1->getSketch();
    if (sk && sk->addFillet(*seg1, *seg2, r, 1, nullptr, nullptr, nullptr, 0, 0).isOk()) return 1;
    if (reportErrors) ui_MessageBoxId(17579, MB_ICONEXCLAMATION);
    return 0;
}
