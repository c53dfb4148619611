// Splines of flexible routes: leaving and entering along the port geometry,
// and through the inner points of a guideline when there is one.
#include "app/messageBox.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "routeservices/sketchEntityId.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>
#include <vector>

namespace {
// Point type of the temporary points that set a spline's end directions.
constexpr int kTangentPointType = 4;

// The first usable entity of a type at the point; an empty handle when none.
sgEntHandle firstUsable(sgPointHandle& point, int type) {
    suDynamicArray<sgEntHandle> ents;
    point.getEntitiesUsingPoint(type, 0, isRouteSketchEntityUsable, &ents);
    for (const sgEntHandle& e : ents)
        if (e.isValid()) return e;
    return sgEntHandle();
}

// The spline leaves or enters the point along dir, and keeps touching ref.
void makeEndTangent(sgSketch* sk, sgSplineHandle& spline, const sgEntHandle& ref, const mgVector_c& dir,
                    const sgPointHandle& at) {
    spline.addTangencyCondition(at, dir);
    sgEntHandle r(ref.getSketch(), ref.getIndex(), ref.getType());
    sk->addConstraint(sgConstraintTangent, &spline, &r);
}

// A new spline must be valid, permanent and have a curve; otherwise it goes
// and the user is told (message 18260). A spline the sketch refused (index
// -1) is told the same way.
sgSplineHandle* keepIfSound(sgSketch* sk, int index) {
    sgSplineHandle spline(sk, index);
    if (spline.isValid() && !spline.isNotPermanent() && spline.getLength() > mgVector_c::kZeroLength)
        return new sgSplineHandle(spline);
    spline.doDelete();
    ui_MessageBoxId(18260, MB_ICONEXCLAMATION);
    return nullptr;
}
}  // namespace

mgVector_c uiAutoRouteGenerator::getLineDirectionAtPoint(sgLineHandle* line, sgPointHandle* point) {
    if (!line || !line->getSketch() || !point) return mgVector_c();
    mgVector_c v;
    if (point->getIndex() == line->getStartPointHandle().getIndex())
        v = line->getLineStartPoint() - line->getLineEndPoint();
    else if (point->getIndex() == line->getEndPointHandle().getIndex())
        v = line->getLineEndPoint() - line->getLineStartPoint();
    else return mgVector_c();
    if (v.isZero()) {
        mgUnitVector_c dir;
        line->getRay(nullptr, &dir);
        return dir;
    }
    return v;
}

sgSplineHandle* uiAutoRouteGenerator::findSplineAtPoint(sgSplineHandle* outSpline, sgPointHandle* point,
                                                        int* splineCount, int* otherCount) {
    int splines = 0, others = 0;
    if (outSpline) *outSpline = sgSplineHandle();
    if (point) {
        suDynamicArray<sgEntHandle> ents;
        point->getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
        for (const sgEntHandle& e : ents) {
            if (!e.isValid()) continue;
            if (e.getType() == sgEntHandle::typeSpline) {
                ++splines;
                if (outSpline) *outSpline = sgSplineHandle(e);
            } else {
                ++others;
            }
        }
    }
    if (splineCount) *splineCount = splines;
    if (otherCount) *otherCount = others;
    return outSpline;
}

int uiAutoRouteGenerator::needsEndTangency(sgPointHandle point, sgEntHandle* ref, int allowSeveralLines) {
    if (!point.isValid() || !ref || !ref->isValid()) return 0;
    suDynamicArray<sgEntHandle> ents;
    point.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
    int n = 0, lines = 0;
    for (const sgEntHandle& e : ents) {
        if (e.isExternal(1)) continue;
        ++n;
        if (e.getType() == sgEntHandle::typeLine) ++lines;
    }
    int result = ref->getType() == sgEntHandle::typeLine ? 1 : n < 2 ? 1 : 0;
    if (lines >= 2 && !allowSeveralLines) result = 0;
    // A spline that may be changed takes the tangency; an outside spline and
    // one held fixed cannot turn to meet the new one. A spline of the older
    // kind holds one tangency per end: an end that has one takes no other.
    if (ref->getType() == sgEntHandle::typeSpline && n < 2) {
        const bool modifiable = ref->isModifiableSpline() != 0;
        result = modifiable ? 1 : 0;
        const sgSplineHandle spline(*ref);
        if (modifiable && spline.isOldSpline())
            result = spline.getEndTanConstraint(spline.getStartPointHandle() == point ? 0 : 1) == -2 ? 1 : 0;
    }
    return result;
}

sgSplineHandle* uiAutoRouteGenerator::createSplineBetweenPorts(sgSegmentHandle* endPort, sgPointHandle* end,
                                                               int useEndPort, int* outSplineIndex,
                                                               sgPointHandle* start, int guideSpline) {
    if (!start || !end) return nullptr;
    sgSketch* sk = end->getSketch();
    if (!sk) return nullptr;
    sgPointHandle s(sk, start->getIndex()), e(sk, end->getIndex());
    if (!s.isValid() || !e.isValid()) return nullptr;
    mgPoint_c ps = s.getPoint(), pe = e.getPoint();

    // The end's geometry and the direction that runs into it.
    suDynamicArray<sgEntHandle> atEnd;
    if (!e.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &atEnd)) return nullptr;
    sgEntHandle endRef;
    if (useEndPort && endPort && endPort->isValid() && endPort->getType() == sgEntHandle::typeLine)
        endRef = sgEntHandle(endPort->getSketch(), endPort->getIndex(), endPort->getType());
    if (!endRef.isValid()) endRef = firstUsable(e, sgEntHandle::typeLine);
    if (!endRef.isValid()) endRef = firstUsable(e, sgEntHandle::typeSpline);
    if (!endRef.isValid()) return nullptr;
    mgVector_c vecEnd;
    if (endRef.getType() == sgEntHandle::typeLine) {
        sgLineHandle l(endRef);
        vecEnd = -getLineDirectionAtPoint(&l, &e);
    } else {
        sgSplineHandle sp(endRef);
        if (sp.getStartPointHandle().getIndex() == e.getIndex()) vecEnd = sp.getDirectionAtEnd(0);
        else vecEnd = -sp.getDirectionAtEnd(1);
    }

    // The start's geometry and the direction that leaves it.
    sgEntHandle startRef;
    mgVector_c vecStart;
    sgLineHandle startLine;
    findLineAtPoint(&startLine, &s, nullptr, nullptr);
    if (startLine.isValid()) {
        startRef = startLine;
        vecStart = getLineDirectionAtPoint(&startLine, &s);
    } else {
        sgSplineHandle sp;
        findSplineAtPoint(&sp, &s, nullptr, nullptr);
        if (sp.isValid()) {
            startRef = sp;
            if (sp.getStartPointHandle().getIndex() == s.getIndex()) vecStart = -sp.getDirectionAtEnd(0);
            else vecStart = sp.getDirectionAtEnd(1);
        }
    }
    if (startRef.isValid() && endRef.getType() == startRef.getType() && endRef.getIndex() == startRef.getIndex()) {
        ui_MessageBoxId(17571, MB_ICONEXCLAMATION);
        return nullptr;
    }

    int startTangent = needsEndTangency(s, startRef.isValid() ? &startRef : nullptr, 0);
    int endTangent = needsEndTangency(e, &endRef, useEndPort);
    if ((startTangent && vecStart.isZero()) || (endTangent && vecEnd.isZero())) {
        ui_MessageBoxId(17571, MB_ICONEXCLAMATION);
        return nullptr;
    }
    mgUnitVector_c uStart(vecStart), uEnd(vecEnd);

    // Two points just inside the ends set the end directions; they must lie
    // in order along the chord.
    mgVector_c chord = pe - ps;
    mgPoint_c hs, he;
    bool placed = false;
    for (double step : {0.005, 0.001}) {
        hs = ps + uStart * step;
        he = pe - uEnd * step;
        if ((he - hs).dot(chord) >= 0) {
            placed = true;
            break;
        }
    }
    if (!placed) return nullptr;
    sgPointHandle hsPoint = sk->addNewPointH(hs, 1), hePoint = sk->addNewPointH(he, 1);
    hsPoint.setType(kTangentPointType);
    hePoint.setType(kTangentPointType);

    std::vector<int> list{s.getIndex()};
    if (startTangent) list.push_back(hsPoint.getIndex());
    if (guideSpline >= 0) {
        sgSplineHandle guide(sk, guideSpline);
        suDynamicArray<sgPointHandle> pts;
        guide.getPointList(&pts);
        std::vector<int> inner;
        for (int i = 1; i + 1 < pts.count(); ++i) inner.push_back(pts[i].getIndex());
        // A guideline drawn from the end to the start is followed from the
        // start, so the route does not run back and forth along it.
        if (pts.count() > 0 && pts[0].getIndex() == e.getIndex()) std::reverse(inner.begin(), inner.end());
        list.insert(list.end(), inner.begin(), inner.end());
    }
    if (endTangent) list.push_back(hePoint.getIndex());
    list.push_back(e.getIndex());

    int index = sk->addSpline(list, 0);
    if (index < 0) {
        hsPoint.doDelete();
        hePoint.doDelete();
        return keepIfSound(sk, index);
    }
    if (outSplineIndex) *outSplineIndex = index;
    sgSplineHandle spline(sk, index);
    spline.makeSelfPermanent();
    sgUpdateSplineCurve(spline);
    if (endTangent) makeEndTangent(sk, spline, endRef, uEnd, e);
    if (startTangent) makeEndTangent(sk, spline, startRef, uStart, s);
    // The end directions are kept by the tangency; the points go.
    if (endTangent) spline.removeSplinePoint(hePoint);
    if (startTangent) spline.removeSplinePoint(hsPoint);
    // Relations that kept the ends from flipping while the chain was only
    // lines would now pin the new spline's ends.
    sk->removeRoutingChainNonFlipConstraints(spline.getStartPointHandle(), spline.getEndPointHandle());
    spline.reParameterise();
    // Its shape is the routing's own: the host need not check its handles.
    spline.setNeedsManipulatorCheck(0);
    hsPoint.doDelete();
    hePoint.doDelete();
    return keepIfSound(sk, index);
}

sgSplineHandle* uiAutoRouteGenerator::createTwoPointSpline(sgPointHandle* p1, sgPointHandle* p2, int) {
    if (!p1 || !p2 || !p1->getSketch() || p2->getSketch() != p1->getSketch()) return nullptr;
    sgSketch* sk = p1->getSketch();
    int index = sk->addSpline({p1->getIndex(), p2->getIndex()}, 0);
    if (index < 0) return keepIfSound(sk, index);
    sgSplineHandle spline(sk, index);
    spline.makeSelfPermanent();
    sgUpdateSplineCurve(spline);
    spline.reParameterise();
    return keepIfSound(sk, index);
}
