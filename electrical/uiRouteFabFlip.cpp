// Flipping splines through clips: a spline that arrives at one end of a
// clip line is made to end at the line's other end, passing through the clip.
#include "electrical/uiRouteFabHarnessIds.h"
#include "geom/mgLine.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// Moves the ends of splines from one end point of a clip line to the other, so that each moved
// spline runs through the clip. The picked sketch lines and points are gathered first, then
// handled one by one. A line in a discrete bundle goes through prepareWireDataThroughClip, which
// flips the lines it shares the clip with and notes them as processed; other lines go straight to
// iFlipSplineAtClip. That method exchanges the splines at both ends of the line and leaves the
// reshaping of an ordinary spline to setupSplineThroughClip. Wire data of a bundle must be taken
// before its flips and handed back after them.
void uiRouteFab_c::flipSplinePassingThroughClip() {
    uiAssemblyDoc_c* top = getParentDoc() ? uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!top || !route) return;
    std::vector<sgEntHandle> picked;
    if (uiSelectionMan_c* sel = top->getSelectionMan())
        for (uoSelectedObj_c* o : sel->getSelectedObjects(-1)) {
            if (o->getSelType() != uoSelType_sketchPoint && o->getSelType() != uoSelType_sketchSegment) continue;
            CObject* obj = o->getObject();
            if (obj && obj->IsKindOf(RUNTIME_CLASS(sgEntHandle))) picked.push_back(*static_cast<sgEntHandle*>(obj));
        }
    // One undo entry covers the whole selection and goes on the stack before the first flip.
    // Without an edit target model the flips still run, but with no undo entry.
    if (top->getEditTargetModel())
        top->getUndoStack()->push(new routingSketchUndoObject(
            top, top->getEditTargetModel(), uiUndoObject_c::nameOfString(kStrFlipUndo), route->getRouteSketch()));
    // Indices of bundle lines already flipped. If two picked lines share a bundle, the first flips
    // both; flipping again for the second would send the splines back to where they started.
    std::vector<int> processed;
    for (const sgEntHandle& e : picked) {
        if (!e.isValid()) continue;
        if (e.getType() == sgEntHandle::typeLine) {
            if (e.isConstructionGeom()) continue;
            sgLineHandle line(e);
            if (route->isEntityInDiscreteBundle(&line)) {
                if (std::find(processed.begin(), processed.end(), line.getIndex()) == processed.end())
                    prepareWireDataThroughClip(&line, &processed);
            } else {
                iFlipSplineAtClip(&line, true);
            }
        } else if (e.isPoint()) {
            suDynamicArray<sgEntHandle> users;
            sgPointHandle(e).getEntitiesUsingPoint(-1, 0, nullptr, &users);
            int lines = 0;
            sgEntHandle only;
            for (const sgEntHandle& u : users)
                if (u.isValid() && !u.isConstructionGeom() && u.getType() == sgEntHandle::typeLine &&
                    !u.isExternal(1)) {
                    ++lines;
                    only = u;
                }
            // A point stands for a clip only when exactly one ordinary, non-external line uses it.
            // With two lines meeting there the choice would be ambiguous, so nothing is flipped.
            if (lines == 1) {
                sgLineHandle line(only);
                iFlipSplineAtClip(&line, true);
            }
        }
    }
}

int uiRouteFab_c::iFlipSplineAtClip(const sgLineHandle* line, bool repairBendRadius) {
    if (!line || !line->isValid() || line->isConstructionGeom() || !line->getSketch()) return 0;
    sgSketch* sk = line->getSketch();
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    const sgLineHandle clip(*line);
    const sgPointHandle PS = clip.getStartPointHandle(), PE = clip.getEndPointHandle();
    suObList remembered;
    // The splines at both ends, read before any of them moves.
    auto splinesAt = [](const sgPointHandle& p) {
        std::vector<sgSplineHandle> out;
        suDynamicArray<sgEntHandle> users;
        p.getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &users);
        for (const sgEntHandle& u : users)
            if (u.isValid() && !u.isConstructionGeom()) out.emplace_back(u);
        return out;
    };
    // Both lists are filled before the first flip because a spline moved from PS to PE would
    // otherwise be found among the users of PE and moved straight back.
    const std::vector<sgSplineHandle> atStart = splinesAt(PS), atEnd = splinesAt(PE);
    auto flipAt = [&](const std::vector<sgSplineHandle>& splines, const sgPointHandle& nearPt,
                      const sgPointHandle& farPt, int nearIsStart) {
        for (sgSplineHandle s : splines) {
            sgPointHandle other;
            if (!s.isValid() || !getOtherEndPoint(&s, &nearPt, &other) || !other.isValid()) continue;
            // A light-weight spline is replaced, not edited: a new one is laid from the far point
            // to the old other end. The old one is deleted only if the new one was made, so a
            // failure leaves the route connected as before. It never enters the remembered list,
            // so the bend radius repair below is not given it.
            if (s.getIsLWSRoutingSpline()) {
                const double radius = route ? route->getMinBendRadius(&clip) : 0.0;
                int made = -1;
                if (sk->addLightWeightSpline({farPt.getPoint(), other.getPoint()}, {}, -1.0, radius, &made))
                    s.doDelete();
                continue;
            }
            setupSplineThroughClip(s, nearPt, farPt, clip, nearIsStart);
            // The list owns these heap copies; they must outlive the repair and are deleted right
            // after it.
            remembered.AddTail(new sgSplineHandle(s));
        }
    };
    flipAt(atStart, PS, PE, 1);
    flipAt(atEnd, PE, PS, 0);
    if (repairBendRadius) correctMinBendRadiusFaultsForGivenEntities(&remembered, nullptr);
    for (POSITION pos = remembered.GetHeadPosition(); pos;)
        delete static_cast<sgSplineHandle*>(remembered.GetNext(pos));
    uiAssemblyDoc_c* top = topDocument();
    if (uiBaseView_c* view = top ? top->activeBrepView() : nullptr) {
        view->setViewNeedsRebuild(1);
        view->refreshGraphics();
    }
    // Tells that the line was usable, not that a spline was moved: a line without splines also
    // gives 1.
    return 1;
}

void uiRouteFab_c::setupSplineThroughClip(sgSplineHandle s, sgPointHandle nearPt, sgPointHandle farPt,
                                          const sgLineHandle& line, int nearIsStart) {
    sgSketch* sk = s.getSketch();
    if (!sk) return;
    const sgPointHandle oldStart = s.getStartPointHandle(), oldEnd = s.getEndPointHandle();
    const mgPoint_c nearPos = nearIsStart ? line.getLineStartPoint() : line.getLineEndPoint();
    const int touching = oldStart.getPoint().isSame(nearPos, -1.0) ? 0
                         : oldEnd.getPoint().isSame(nearPos, -1.0) ? 1
                                                                   : -1;
    // The arrival tangent: the one imposed at the near end, else the
    // curve's own there.
    mgVector_c T = s.getEndTangent(touching == 0 ? 0 : 1);
    // The tangent has to be read before the conditions are removed and the end is replaced, as it
    // is imposed again at the far end.
    if (T.isZero()) T = s.getDirectionAtEnd(touching == 0 ? 0 : 1);

    const sgPointHandle touchingPt = touching == 0 ? oldStart : oldEnd;
    s.removeTangencyCondition(touchingPt);
    s.removeTangencyCondition(farPt);
    s.updateSplineCurve(1);
    sk->removeConstraint(sgConstraintTangent, &s, &line);
    s.replaceEndPoint(touchingPt.getIndex(), farPt.getIndex(), 0);

    sgPointHandle other = s.getOtherEndPointHandle(farPt);
    suDynamicArray<sgPointHandle> pts;
    const int n = s.getPointList(&pts);
    if (n > 2) {
        const double tF = std::fabs(s.getParameterOfPoint(farPt)), tO = std::fabs(s.getParameterOfPoint(other));
        for (int i = 1; i <= n - 2; ++i) {
            const double t = std::fabs(s.getParameterOfPoint(pts[i]));
            // Drops at most one inner point, the first lying nearer the far end by parameter. With
            // the far end at 1, the other at 0 and inner points at 0.3 and 0.7, the point at 0.7
            // goes; one at exactly 0.5 would stay.
            if (std::fabs(tF - t) < std::fabs(t - tO)) {
                s.removeSplinePoint(pts[i]);
                break;
            }
        }
    }
    // A spline lying along the line would run back over it: it is bent
    // away, one line length sideways from the far end.
    const mgLine_c axis = line.getLine();
    const mgPoint_c F = farPt.getPoint(), N = nearPt.getPoint(), O = other.getPoint();
    // With N at 0 and F at 10 on the axis, an other end at -30 is 40 from F and 30 from N, so the
    // spline would double back and gets a bend point 10 sideways of F. An other end at 30 needs
    // none.
    if (axis.isPointOn(oldStart.getPoint()) && axis.isPointOn(oldEnd.getPoint()) && O.distance(F) > O.distance(N)) {
        mgPoint_c origin;
        mgUnitVector_c dir;
        line.getRay(&origin, &dir);
        const mgVector_c U = mgVector_c(dir).anyUnitNormal(0);
        const bool farIsStart = s.getStartPointHandle().getIndex() == farPt.getIndex();
        insertPointAtSplineEnd(s, farIsStart, F + U * F.distance(N));
    }
    // The kept tangent is reversed, (1,0,0) becoming (-1,0,0). This must follow replaceEndPoint,
    // since farPt is an end of the spline only from then on.
    s.addTangencyCondition(farPt, T * -1.0, 0);
    s.reParameterise();
    s.updateSplineCurve(1);
    sk->addConstraint(sgConstraintTangent, &s, &line);
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

void uiRouteFab_c::prepareWireDataThroughClip(const sgLineHandle* line, std::vector<int>* processed) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moDiscreteWire_c* dw = route ? route->getDiscreteWire() : nullptr;
    if (!dw || !line) return;
    suDynamicArray<sgEntHandle> lines, extra;
    dw->getAllTheLinesPassingThroughClipInBundle(line, &lines);
    std::multimap<int, mgPoint_c> points;
    std::map<int, int> wireOfLine;
    // Records the points and the wire of each line while the splines still have their old ends;
    // the closing call below needs both maps.
    dw->createDiscreteWireDataForRouteThroughClip(lines, &extra, &points, &wireOfLine, true);
    for (const sgEntHandle& l : lines) {
        sgLineHandle h(l);
        iFlipSplineAtClip(&h, false);
        if (processed) processed->push_back(h.getIndex());
    }
    dw->postProcessDiscreteWireDataForRouteThroughClip(lines, points, wireOfLine, {}, false);
}
