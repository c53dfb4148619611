#include "fabrication/pipeSlopeHelper.h"
#include "afx/suObList.h"
#include "fabrication/pipeSlopeIds.h"
#include "fabrication/pipeSlopeMates.h"
#include "fabrication/routingPipeSlopeUndoObject.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "model/moAssembly.h"
#include "model/moDisplayDim.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moModelRebuild.h"
#include "model/moPlaneRef.h"
#include "model/moRoutingSpoolFolder.h"
#include "resources/stringTable.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routeservices/routeValueLimits.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/uiAsmMateUndoObject.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoEntHandle.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace pipeSlopeIds;

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSteepDegrees = 10.0;
constexpr double kClearanceFactor = 0.5;
constexpr double kMinClearance = 1e-6;

int same(const sgEntHandle& a, const sgEntHandle& b) {
    return a.getIndex() == b.getIndex() && a.getType() == b.getType() ? 1 : 0;
}

int isLine(CObject* o) {
    return o && o->IsKindOf(RUNTIME_CLASS(sgLineHandle)) ? 1 : 0;
}

// The bend that ends at the point: an arc or a spline of the route (the
// run's own line ends there too, so the bend is never the point's only
// user). Invalid when the point has none.
sgEntHandle bendAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> ents;
    if (p.isValid()) p.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
    for (const sgEntHandle& e : ents)
        if ((e.getType() == sgEntHandle::typeArc || e.getType() == sgEntHandle::typeSpline) && e.isValid() &&
            !e.isConstructionGeom())
            return e;
    return sgEntHandle();
}

sgArcHandle arcAt(const sgPointHandle& p) {
    const sgEntHandle b = bendAt(p);
    return b.getType() == sgEntHandle::typeArc && b.isValid() ? sgArcHandle(b) : sgArcHandle();
}

double lineLength(const sgLineHandle& l) {
    return l.isValid() ? (l.getEndPoint() - l.getStartPoint()).length() : 0.0;
}

mgPoint_c midPoint(const sgLineHandle& l) {
    const mgPoint_c a = l.getStartPoint(), b = l.getEndPoint();
    return mgPoint_c((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}

// The axis relation of a line lying along X, Y or Z, else 0.
int axisRelationOf(const sgLineHandle& l) {
    const mgVector_c u(mgUnitVector_c(l.getEndPoint() - l.getStartPoint()));
    if (std::fabs(std::fabs(u.x()) - 1.0) < 1e-6) return sgConstraintAlongX;
    if (std::fabs(std::fabs(u.y()) - 1.0) < 1e-6) return sgConstraintAlongY;
    if (std::fabs(std::fabs(u.z()) - 1.0) < 1e-6) return sgConstraintAlongZ;
    return 0;
}
// The route's olets, in the route's order.
std::vector<moFabRouteInLineOLetFittingRef_c*> routeOlets(moFabricatedRoute_c* route) {
    std::vector<moFabRouteInLineOLetFittingRef_c*> olets;
    if (!route) return olets;
    std::vector<moFabRouteFittingRef_c*> fittings;
    route->getAllFittings(&fittings);
    for (moFabRouteFittingRef_c* f : fittings)
        if (f && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c)))
            olets.push_back(static_cast<moFabRouteInLineOLetFittingRef_c*>(f));
    return olets;
}
}  // namespace

pipeSlopeHelper_c::pipeSlopeHelper_c(uiModelDoc_c* doc, moFabricatedRoute_c* r, const sgLineHandle& selFixed,
                                     const sgLineHandle& sloped, suObList& lines, moPlaneRef_w* pl,
                                     const sgPointHandle& pivot, const sgPointHandle& moveableSplit,
                                     const sgPointHandle& fixed, const sgPointHandle& moveable,
                                     const sgLineHandle& fixedStub, const sgLineHandle& moveableStub,
                                     const sgLineHandle& fixedRun, const sgLineHandle& moveableRun, double ri,
                                     double ru, const CString& text)
    : document(doc), route(r), selectedFixedLine(selFixed), slopedLine(sloped),
      plane(pl ? std::make_shared<moPlaneRef_w>(*pl) : nullptr), pivotPoint(pivot), moveableSplitPoint(moveableSplit),
      fixedPoint(fixed), moveablePoint(moveable), fixedStubLine(fixedStub), moveableStubLine(moveableStub),
      savedFixedLine(fixedStub), savedMoveableLine(moveableStub), fixedRunLine(fixedRun), moveableRunLine(moveableRun),
      rise(ri), run(ru), slopeText(text) {
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        if (CObject* o = lines.GetNext(pos); isLine(o)) selectedLines.push_back(*static_cast<sgLineHandle*>(o));
    fixedArc = arcAt(fixedPoint);
    moveableArc = arcAt(moveablePoint);
    fixedEndFree = same(pivotPoint, fixedPoint);
    moveableEndFree = same(moveableSplitPoint, moveablePoint);
}

pipeSlopeHelper_c::~pipeSlopeHelper_c() = default;

void pipeSlopeHelper_c::getPipeSlopeXform(const moPipeSlope_c* entry, mgXform_c& out) {
    if (entry) out = entry->getXform();
}

static sgSketch* sketchOf(moFabricatedRoute_c* route) {
    return route ? route->getRouteSketch() : nullptr;
}

void pipeSlopeHelper_c::restoreRoles(int runLinesToo) {
    slopedLine = selectedFixedLine;
    fixedStubLine = savedFixedLine;
    moveableStubLine = savedMoveableLine;
    pivotPoint = fixedPoint;
    moveableSplitPoint = moveablePoint;
    if (runLinesToo) {
        fixedRunLine = savedFixedLine;
        moveableRunLine = savedMoveableLine;
    }
}

// ---- holds and rebuilds --------------------------------------------------------

void pipeSlopeHelper_c::holdEntity(const sgEntHandle& e) {
    sgSketch* sk = e.getSketch();
    if (!sk || !e.isValid()) return;
    // Only a hold this record put on is its to take off: an entity the user
    // fixed keeps its own relation. Holds of one entity nest.
    const std::pair<int, int> key{e.getType(), e.getIndex()};
    if (auto it = m_held.find(key); it != m_held.end()) ++it->second;
    else if (sk->addConstraint(sgConstraintFixed, &e)) m_held[key] = 1;
}

void pipeSlopeHelper_c::releaseEntity(const sgEntHandle& e) {
    sgSketch* sk = e.getSketch();
    if (!sk || !e.isValid()) return;
    auto it = m_held.find({e.getType(), e.getIndex()});
    if (it == m_held.end() || --it->second > 0) return;
    m_held.erase(it);
    sk->removeConstraint(sgConstraintFixed, &e);
}

void pipeSlopeHelper_c::rebuildSketch() {
    // No solver: a rebuild solves in place and answers the sketch's status.
    if (sgSketch* sk = sketchOf(route)) sk->update();
}

void pipeSlopeHelper_c::updateRoute() {
    if (!route) return;
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
    // The edited assembly is rebuilt on the changed sketch: its mates are
    // solved again on the lines they now hold.
    moModel_c* target = document ? document->getEditTargetModel() : nullptr;
    if (target && target->IsKindOf(RUNTIME_CLASS(moAssembly_c))) moRebuildModel(target, 0, 0, 0);
}

void pipeSlopeHelper_c::holdFive() {
    holdEntity(moveablePoint);
    holdEntity(moveableSplitPoint);
    holdEntity(fixedStubLine);
    holdEntity(slopedLine);
    holdEntity(moveableStubLine);
    rebuildSketch();
}

void pipeSlopeHelper_c::releaseFive() {
    rebuildSketch();
    releaseEntity(moveableStubLine);
    releaseEntity(slopedLine);
    releaseEntity(fixedStubLine);
    releaseEntity(moveableSplitPoint);
    releaseEntity(moveablePoint);
    rebuildSketch();
}

// ---- end clearance and split ---------------------------------------------------

int pipeSlopeHelper_c::endsAtBend() const {
    return bendAt(fixedPoint).isValid() || bendAt(moveablePoint).isValid() ? 1 : 0;
}

double pipeSlopeHelper_c::slopeAngleValue(double c, double rise, double run) {
    const double a = std::fabs(std::atan(rise / run));
    if (0 < c && c < 1.5707963267949) return a;
    if (1.5707963267949 < c && c < 3.1415926535898) return 3.1415926535898 - a;
    if (3.1415926535898 < c && c < 4.7123889803847) return a + 3.1415926535898;
    if (4.7123889803847 < c && c < 6.2831853071796) return 6.2831853071796 - a;
    return a;
}

double pipeSlopeHelper_c::getEndClearance(const sgLineHandle& line, const sgPointHandle& endPoint) {
    double v = 0.0;
    if (route) route->getLineValue(&selectedFixedLine, moBaseRouteProperty_c::valDiameter, &v);
    if (v == 0.0) return 0.0;
    const double x = std::fabs(rise / run);
    const double c = std::atan(x) * kDegreesPerRadian > kSteepDegrees ? v * kClearanceFactor * x : kMinClearance;
    if (!route) return 0.0;
    return weldGapAt(line, endPoint) + c;
}

double pipeSlopeHelper_c::weldGapAt(const sgLineHandle& line, const sgPointHandle& endPoint) const {
    if (!route) return 0.0;
    const std::vector<moWeldGap_s> g = route->getWeldGapMgr().getWeldGapDetailsForSketchEntity(line.getIndex());
    double w = 0.0;
    if (g.size() == 2) {
        if (g[0].pointIndex == endPoint.getIndex()) w = g[0].applies ? g[0].gap : 0.0;
        else if (g[1].pointIndex == endPoint.getIndex()) w = g[1].applies ? g[1].gap : 0.0;
    }
    return w;
}

double pipeSlopeHelper_c::splitDistance(const sgPointHandle& end, const sgLineHandle& line,
                                        const sgLineHandle& clearanceLine, double clearance) const {
    const double joint = jointOffset(end, line, clearance);
    const double pipeStart = joint + weldGapAt(clearanceLine, end);
    // Past where the fitting's pipe starts (its joint, then the weld gap)
    // the clearance would become a pipe of its own between the fitting and
    // the sloped pipe. One shorter than the smallest pipe is no pipe: the
    // split goes where the fitting's pipe starts, and the sloped pipe joins
    // the fitting there. Without a joint or a gap to split at, the line
    // keeps its least clearance.
    const double own = clearance - (pipeStart - joint);
    double smallest = 0.0;
    if (route) route->getLineValue(&clearanceLine, moBaseRouteProperty_c::valMinLength, &smallest);
    if (pipeStart > kMinClearance && (own <= kMinClearance || own < smallest)) return pipeStart;
    return joint + clearance;
}

int pipeSlopeHelper_c::isJointOfTwoRouteLines(const sgPointHandle& point) {
    if (!route || !point.isValid()) return 0;
    suDynamicArray<sgEntHandle> ents;
    point.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
    std::vector<sgLineHandle> d;
    for (const sgEntHandle& e : ents) {
        if (e.getType() != sgEntHandle::typeLine || !e.isValid() || e.isConstructionGeom() || e.isExternal(1)) continue;
        bool seen = false;
        for (const sgLineHandle& l : d) seen = seen || same(l, e);
        if (!seen) d.push_back(sgLineHandle(e));
    }
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    return d.size() == 2 && map && map->getPropertyEx(&d[0]) && map->getPropertyEx(&d[1]) ? 1 : 0;
}

void pipeSlopeHelper_c::keepSpool(const sgLineHandle& from, const sgEntHandle& piece) {
    // A piece split off a spool's line stays in the spool: its pipe is
    // filed there when the route is rebuilt.
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* had = map ? map->getPropertyEx(&from) : nullptr;
    if (!had || had->getSpoolName().IsEmpty()) return;
    moBaseRouteProperty_c* own = map->getProperty(&piece);
    if (!own || own == had) {
        if (own == had) return;
        map->setProperty(piece, new moBaseRouteProperty_c(*had));
        return;
    }
    if (!own->getSpoolName().IsEmpty()) return;
    own->setSpoolName(had->getSpoolName());
    own->setSpoolColor(had->getSpoolColor());
}

double pipeSlopeHelper_c::jointOffset(const sgPointHandle& end, const sgLineHandle& line, double clearance) const {
    // A fitting at the end reaches along the line up to its joint (a
    // welding neck's weld end): the slope starts past it, so that the run's
    // pipe starts at the joint and not inside the fitting. A joint that
    // leaves no room on the line is not used.
    moFabRouteFittingRef_c* f = route ? route->findFitting(&end, 1) : nullptr;
    if (!f || !line.isValid()) return 0.0;
    const mgPoint_c at = end.getPoint();
    const mgPoint_c other = same(line.getStartPointHandle(), end) ? line.getEndPoint() : line.getStartPoint();
    const double length = (other - at).length();
    if (length <= 0.0) return 0.0;
    mgPoint_c joint;
    if (!f->getJointOnLine(at, mgVector_c(mgUnitVector_c(other - at)), length, &joint)) return 0.0;
    const double offset = (joint - at).length();
    return offset + clearance < length ? offset : 0.0;
}

int pipeSlopeHelper_c::splitEnds() {
    if (!route) return 0;
    const mgPoint_c F = fixedPoint.getPoint(), M = moveablePoint.getPoint();
    // An end with a fitting, a bend or another route line is attached and
    // keeps a stub; the stand-in's fittings sit on their connection point.
    fixedEndFree =
        route->findFitting(&fixedPoint, 1) || isJointOfTwoRouteLines(fixedPoint) || fixedArc.isValid() ? 0 : 1;
    moveableEndFree =
        route->findFitting(&moveablePoint, 1) || isJointOfTwoRouteLines(moveablePoint) || moveableArc.isValid() ? 0 : 1;
    // A bare joint of two route lines (no fitting, no weld gap) keeps no
    // stub of its own: a stub as short as a gentle slope's clearance would
    // be a pipe shorter than any pipe, left between two that should meet.
    // The run turns about the joint itself, or takes it along, and the line
    // beyond meets the run there.
    auto bareJoint = [this](const sgPointHandle& end, const sgLineHandle& line, const sgArcHandle& arc) {
        if (route->findFitting(&end, 1) || arc.isValid()) return false;
        const double c = getEndClearance(line, end);
        return c > 0.0 && c < kShortestPipe;
    };
    if (!fixedEndFree && bareJoint(fixedPoint, fixedStubLine, fixedArc)) fixedEndFree = 1;
    if (!moveableEndFree && bareJoint(moveablePoint, moveableStubLine, moveableArc)) moveableEndFree = 1;
    if (F.isSame(M, -1.0)) return 0;
    if (!fixedEndFree) {
        const int atStart = same(fixedStubLine.getStartPointHandle(), fixedPoint);
        if (!atStart && !same(fixedStubLine.getEndPointHandle(), fixedPoint)) return 0;
        const double c = getEndClearance(fixedStubLine, fixedPoint);
        if (c == 0.0) return 0;
        const mgPoint_c S1 =
            F + mgVector_c(mgUnitVector_c(M - F)) * splitDistance(fixedPoint, fixedStubLine, fixedStubLine, c);
        std::unique_ptr<sgEntHandle> piece(fixedStubLine.makeSplit(S1, 0, 0));
        if (!piece || piece->getType() != sgEntHandle::typeLine) return 0;
        keepSpool(fixedStubLine, *piece);
        if (atStart) {
            fixedRunLine = sgLineHandle(*piece);
            pivotPoint = fixedStubLine.getEndPointHandle();
        } else {
            fixedRunLine = fixedStubLine;
            fixedStubLine = sgLineHandle(*piece);
            pivotPoint = fixedStubLine.getStartPointHandle();
        }
    }
    slopedLine = fixedRunLine;
    const int one = selectedLines.size() == 1;
    if (one) {
        moveableStubLine = slopedLine;
        moveableRunLine = fixedRunLine;
    }
    if (!moveableEndFree) {
        if (m_failMoveableSplit == 2) return 0;
        const int atStart = same(moveableStubLine.getStartPointHandle(), moveablePoint);
        if (!atStart && !same(moveableStubLine.getEndPointHandle(), moveablePoint)) return 0;
        const sgLineHandle clearanceLine = one ? selectedFixedLine : atStart ? moveableStubLine : moveableRunLine;
        const double c = getEndClearance(clearanceLine, moveablePoint);
        if (c == 0.0) return 0;
        const mgPoint_c S2 =
            M + mgVector_c(mgUnitVector_c(F - M)) * splitDistance(moveablePoint, moveableStubLine, clearanceLine, c);
        std::unique_ptr<sgEntHandle> piece(moveableStubLine.makeSplit(S2, 0, 0));
        if (!piece || piece->getType() != sgEntHandle::typeLine) return 0;
        keepSpool(moveableStubLine, *piece);
        if (atStart) {
            moveableRunLine = sgLineHandle(*piece);
            moveableSplitPoint = moveableStubLine.getEndPointHandle();
        } else {
            moveableRunLine = moveableStubLine;
            moveableStubLine = sgLineHandle(*piece);
            moveableSplitPoint = moveableStubLine.getStartPointHandle();
        }
        if (one) {
            slopedLine = moveableRunLine;
            fixedRunLine = slopedLine;
            moveableRunLine = slopedLine;
        }
    }
    rebuildLineList();
    fixedStubLength = lineLength(fixedStubLine);
    slopedLineLength = lineLength(slopedLine);
    moveableStubLength = lineLength(moveableStubLine);
    return 1;
}

void pipeSlopeHelper_c::rebuildLineList() {
    std::vector<sgLineHandle> L{fixedRunLine};
    const mgVector_c u(mgUnitVector_c(fixedRunLine.getEndPoint() - fixedRunLine.getStartPoint()));
    sgPointHandle P;
    if (same(fixedRunLine.getStartPointHandle(), pivotPoint)) P = fixedRunLine.getEndPointHandle();
    else if (same(fixedRunLine.getEndPointHandle(), pivotPoint)) P = fixedRunLine.getStartPointHandle();
    else return;
    std::set<int> inRun{fixedRunLine.getIndex()};
    auto inL = [&inRun](const sgEntHandle& e) { return inRun.count(e.getIndex()) > 0; };
    const int n = static_cast<int>(selectedLines.size());
    for (int pass = 0; pass < n - 2; ++pass) {
        suDynamicArray<sgEntHandle> ents;
        P.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
        for (const sgEntHandle& e : ents) {
            if (e.getType() != sgEntHandle::typeLine || inL(e)) continue;
            const sgLineHandle l(e);
            if (!mgVector_c(mgUnitVector_c(l.getEndPoint() - l.getStartPoint())).isAlmostParallelTo(u)) continue;
            L.push_back(l);
            inRun.insert(l.getIndex());
            if (same(l.getStartPointHandle(), P)) P = l.getEndPointHandle();
            else if (same(l.getEndPointHandle(), P)) P = l.getStartPointHandle();
        }
    }
    if (moveableRunLine.getIndex() != fixedRunLine.getIndex()) L.push_back(moveableRunLine);
    if (L.size() == selectedLines.size()) selectedLines = L;
}

namespace {
// The temporary sketch step of a trial: pushed on the document's undo list
// while the trial runs, then replayed and taken off again, so the trial
// leaves the sketch and the list as they were.
class trialStep_c {
public:
    trialStep_c(uiModelDoc_c* doc, sgSketch* sketch)
        : m_stack(doc->getUndoStack()), m_step(new skUndoObject(doc, sketch, CString(), 0, nullptr, 1)) {
        // A list held against recording would free the step at once.
        if (m_stack && !m_stack->isNotSupportedHeld()) {
            m_stack->push(m_step);
            m_pushed = true;
        }
    }
    ~trialStep_c() {
        if (!m_pushed) delete m_step;
        else if (m_stack->top() == m_step) m_stack->discardTop();
    }
    trialStep_c(const trialStep_c&) = delete;
    trialStep_c& operator=(const trialStep_c&) = delete;
    void replay() { m_step->undo(); }

private:
    uiUndoStack_c* m_stack;
    skUndoObject* m_step;
    bool m_pushed = false;
};
}  // namespace

int pipeSlopeHelper_c::trySplitEnds() {
    if (!document || !document->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) return 0;
    // A trial on the sketch, put back whatever it finds.
    trialStep_c trial(document, sketchOf(route));
    const int result = splitEnds();
    restoreRoles(1);
    rebuildSketch();
    trial.replay();
    return result;
}

// ---- rotation ------------------------------------------------------------------

int pipeSlopeHelper_c::computeRotation() {
    if (!plane) return 0;
    const mgVector_c n(plane->getNormal());
    const mgPoint_c P = pivotPoint.getPoint(), Q = moveableSplitPoint.getPoint();
    if (P.isSame(Q, -1.0)) return 0;
    const mgVector_c d(mgUnitVector_c(Q - P));
    const mgVector_c axis(mgUnitVector_c(d.cross(n)));
    rotation = mg_RotateAtPoint(P, std::atan(rise / run), axis);
    return 1;
}

void pipeSlopeHelper_c::applyRotation() {
    sgSketch* sk = sketchOf(route);
    if (!sk) return;
    std::vector<sgEntHandle> ents(selectedLines.begin(), selectedLines.end());
    // A stub split off at the moveable end is not part of the run: it keeps
    // its direction (it is held to its axis, or parallel to the fixed stub)
    // and goes where the run's end takes its split point, with the fitting
    // at its end.
    const bool stubInRun = std::any_of(selectedLines.begin(), selectedLines.end(),
                                       [this](const sgLineHandle& l) { return same(l, moveableStubLine); });
    const bool carried = moveableStubLine.isValid() && !stubInRun && !same(moveableStubLine, slopedLine) &&
                         !same(moveablePoint, moveableSplitPoint);
    const mgPoint_c splitBefore = moveableSplitPoint.getPoint();
    if (moveableArc.isValid()) ents.push_back(moveableArc);
    std::vector<sgEntHandle> turned = ents;
    turned.push_back(slopedLine);
    oletBranchesOn(turned, &ents);
    sk->applyXform(ents, rotation);
    if (carried) {
        const mgVector_c shift = moveableSplitPoint.getPoint() - splitBefore;
        std::vector<sgEntHandle> moving{moveablePoint};
        beyondMoveableFitting(&moving);
        sk->applyXform(moving, mgXform_c::translation(shift));
    }
    holdFive();
    releaseFive();
}

int pipeSlopeHelper_c::moveableRouteTied() const {
    std::vector<sgEntHandle> beyond;
    return walkBeyondMoveableFitting(&beyond) == 0 ? 1 : 0;
}

void pipeSlopeHelper_c::beyondMoveableFitting(std::vector<sgEntHandle>* out) const {
    walkBeyondMoveableFitting(out);
}

int pipeSlopeHelper_c::walkBeyondMoveableFitting(std::vector<sgEntHandle>* out) const {
    moFabRouteFittingRef_c* fitting = route ? route->findFitting(&moveablePoint, 1) : nullptr;
    if (!fitting) return -1;
    // Where the route must stay: the run and its stubs, and the route's
    // ends at other components' connection points. The moveable end goes
    // with the run, also before its stub is split off (when the split point
    // is still the end itself).
    std::set<int> staying{fixedPoint.getIndex(), pivotPoint.getIndex(), moveableSplitPoint.getIndex()};
    for (const auto& [name, point] : route->connectorPoints()) staying.insert(point);
    staying.erase(moveablePoint.getIndex());
    // A fitting the plant places (one outside the route's own assembly,
    // such as a flange at equipment) stays where it is: the route cannot
    // carry it.
    const moComponent_c* routeComp = slopeRouteComponent(document, route);
    const moModel_c* own = routeComp ? routeComp->getModel(0) : nullptr;
    auto placedByPlant = [&](const sgPointHandle& q) {
        const moFabRouteFittingRef_c* f = own ? route->findFitting(&q, 1) : nullptr;
        return f && f->getComponent() && f->getComponent()->parent() != own;
    };
    std::set<std::pair<int, int>> inRun;
    for (const sgLineHandle& l : selectedLines) inRun.insert({l.getType(), l.getIndex()});
    for (const sgLineHandle* l : {&slopedLine, &fixedStubLine, &moveableStubLine, &fixedRunLine, &moveableRunLine})
        inRun.insert({l->getType(), l->getIndex()});
    std::vector<sgEntHandle> beyond;
    std::set<std::pair<int, int>> seen;
    std::set<int> reached{moveablePoint.getIndex()};
    std::vector<sgPointHandle> open{moveablePoint};
    while (!open.empty()) {
        const sgPointHandle p = open.back();
        open.pop_back();
        suDynamicArray<sgEntHandle> ents;
        p.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
        for (const sgEntHandle& e : ents) {
            if (!e.isSegment() || e.isConstructionGeom() || inRun.count({e.getType(), e.getIndex()})) continue;
            if (!seen.insert({e.getType(), e.getIndex()}).second) continue;
            beyond.push_back(e);
            const sgSegmentHandle seg(e);
            for (const sgPointHandle& q : {seg.getStartPointHandle(), seg.getEndPointHandle()}) {
                // Tied to what stays: the route beyond cannot follow as one.
                if (staying.count(q.getIndex()) || placedByPlant(q)) return 0;
                if (reached.insert(q.getIndex()).second) open.push_back(q);
            }
        }
    }
    out->insert(out->end(), beyond.begin(), beyond.end());
    return 1;
}

int pipeSlopeHelper_c::dryRun() {
    if (!document || !document->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) return 0;
    if (isSolverStuck(moveablePoint.getConstraintStatus())) return 0;
    trialStep_c trial(document, sketchOf(route));
    if (!splitEnds()) {
        restoreRoles(1);
        rebuildSketch();
        trial.replay();
        return 0;
    }
    // The run as the slope will hold it: lengths held, the entry made, the
    // relations and olets moved. A moveable end the solver can no longer
    // move then is no slope.
    holdSlopedLineLengths();
    createSlopeEntry();
    updateRelations(1);
    moveOletFittings(1);
    holdStubLengths();
    if (pivotPoint.getConstraintStatus() == 1) {
        holdEntity(pivotPoint);
        rebuildSketch();
    }
    // What the trial put on the route beside the sketch goes with it.
    auto takeBack = [this]() {
        restoreLineRelations();
        moveOletFittings(0);
        removeSlopeEntry();
        slopeEntry = nullptr;
    };
    if (isSolverStuck(moveablePoint.getConstraintStatus())) {
        deleteWorkingLengthDimensions();
        deleteLengthDimensionsOfSlopedLines();
        releaseEntity(pivotPoint);
        takeBack();
        // The trial's merge may move pipes onto a piece the replay takes
        // away: they go back with the sketch.
        routingPipeSlopeUndoObject* step = undoObject;
        undoObject = nullptr;
        const size_t movedBefore = recordMoves.size();
        mergeSplitLines();
        undoObject = step;
        restoreRoles(0);
        rebuildSketch();
        trial.replay();
        const std::vector<slopeRecordMove_s> trialMoves(recordMoves.begin() + static_cast<long>(movedBefore),
                                                        recordMoves.end());
        recordMoves.resize(movedBefore);
        takeBackRouteRecordMoves(route, trialMoves);
        return 0;
    }
    const mgPoint_c before = moveableSplitPoint.getPoint();
    const mgVector_c n = plane ? mgVector_c(plane->getNormal()) : mgVector_c();
    int axis = -1;
    if (std::fabs(std::fabs(n.x()) - 1) < 1e-6) axis = 0;
    else if (std::fabs(std::fabs(n.y()) - 1) < 1e-6) axis = 1;
    else if (std::fabs(std::fabs(n.z()) - 1) < 1e-6) axis = 2;
    computeRotation();
    applyRotation();
    rebuildSketch();
    const mgPoint_c after = moveableSplitPoint.getPoint();
    const double d[3] = {after.x() - before.x(), after.y() - before.y(), after.z() - before.z()};
    const int moved = axis >= 0 ? std::fabs(d[axis]) > 1e-6
                                : std::fabs(d[0]) > 1e-6 || std::fabs(d[1]) > 1e-6 || std::fabs(d[2]) > 1e-6;
    rotation = rotation.inverse();
    takeBack();
    restoreRoles(1);
    rebuildSketch();
    trial.replay();
    return moved;
}

// ---- slope entries -------------------------------------------------------------

void pipeSlopeHelper_c::createSlopeEntry() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    if (!slopes) return;
    slopeEntry = slopes->createEntryInMap(selectedFixedLine, slopedLine, plane, pivotPoint, moveableSplitPoint,
                                          fixedPoint, moveablePoint, fixedStubLine, moveableStubLine, fixedRunLine,
                                          moveableRunLine, rise, run, slopeText, rotation);
    // The entry names both lines as the route's component shows them: the
    // mates that follow the slope take their references from these.
    if (slopeEntry) {
        moComponent_c* comp = slopeRouteComponent(document, route);
        slopeEntry->slopedLineHandle =
            std::make_shared<rtmoCompSketchEntHandle_c>(comp, slopedLine.getSketch(), slopedLine, 1);
        slopeEntry->selectedLineHandle =
            std::make_shared<rtmoCompSketchEntHandle_c>(comp, selectedFixedLine.getSketch(), selectedFixedLine, 1);
    }
}

void pipeSlopeHelper_c::recordSlopedLines() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    if (!slopes) return;
    std::vector<sgLineHandle> L{slopedLine};
    for (const sgLineHandle& l : selectedLines)
        if (l.getIndex() != slopedLine.getIndex()) {
            slopes->modifyPipeSlopeDetails(slopedLine, l);
            L.push_back(l);
        }
    if (undoObject) {
        undoObject->takeRoles(*this);
        undoObject->setSlopedLines(L);
        undoObject->keepEntries(*slopes, {slopedLine});
    }
}

void pipeSlopeHelper_c::removeSlopeEntry() {
    if (moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr) slopes->removeEntryInMap(slopedLine);
}

void pipeSlopeHelper_c::removeSharedSlopeEntries() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    if (!slopes) return;
    std::vector<sgLineHandle> shared, B{slopedLine};
    slopes->getSlopedLineListHavingCommonFixedPoint(slopedLine, &shared);
    for (const sgLineHandle& l : shared)
        if (l.getIndex() != slopedLine.getIndex()) B.push_back(l);
    // The undo keeps the entries as they are before any of them goes.
    if (undoObject && slopes->getPipeSlopeDetails(&slopedLine, 0)) {
        undoObject->takeRoles(*this);
        undoObject->setSlopedLines(B);
        undoObject->keepEntries(*slopes, B);
    }
    // Another slope turned about the same fixed point keeps its entry: its
    // run stays sloped, and without the entry it could never be removed or
    // edited again (its reference lines and angle dimension would stay for
    // good). The entry of this slope goes at the end of the removal.
}

void pipeSlopeHelper_c::pushSlopeUndoObject(const CString& name) {
    if (!document || !document->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) || !route) return;
    undoObject = new routingPipeSlopeUndoObject(document, route, name);
    document->getUndoStack()->push(undoObject);
}

// ---- relations -----------------------------------------------------------------

namespace {
moPipeSlopeRelation_s recordOf(const sgRelation_s& r, int index) {
    moPipeSlopeRelation_s k;
    k.type = r.kind;
    for (int i = 0; i < r.entCount; ++i) k.geoms.push_back(r.ents[i]);
    k.relation = index;
    return k;
}

// Relations of one class (by entity count) on an entity, by index.
std::vector<int> relationsOf(sgSketch* sk, const sgEntHandle& e, int entCount) {
    std::vector<int> all, out;
    if (!sk || !e.isValid()) return out;
    sk->getConstraints(e, &all);
    for (int i : all)
        if (const sgRelation_s* r = sk->getRelation(i); r && !r->deleted && r->entCount == entCount) out.push_back(i);
    return out;
}

// The kind of the first axis relation (along X, Y or Z) a line carries, else 0.
int firstAxisRelation(sgSketch* sk, const sgEntHandle& line) {
    for (int i : relationsOf(sk, line, 1)) {
        const int k = sk->getRelation(i)->kind;
        if (k == sgConstraintAlongX || k == sgConstraintAlongY || k == sgConstraintAlongZ) return k;
    }
    return 0;
}

void removeRelation(sgSketch* sk, const sgRelation_s& r) {
    sk->removeConstraint(r.kind, &r.ents[0], r.entCount > 1 ? &r.ents[1] : nullptr,
                         r.entCount > 2 ? &r.ents[2] : nullptr);
}

int live(const sgEntHandle& e) {
    return e.isValid() && !e.isDeleted();
}

int isLineLike(const sgEntHandle& e, const sgLineHandle& l) {
    return e.getType() == sgEntHandle::typeLine && e.getIndex() == l.getIndex();
}

// Takes a relation off the sketch, keeping its record.
void detach(sgSketch* sk, int index, std::vector<moPipeSlopeRelation_s>& kept) {
    const sgRelation_s r = *sk->getRelation(index);
    kept.push_back(recordOf(r, index));
    removeRelation(sk, r);
}

rtuiPipeSlopeCmd_c* runningSlopeCommand() {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    return running && running->IsKindOf(RUNTIME_CLASS(rtuiPipeSlopeCmd_c)) ? static_cast<rtuiPipeSlopeCmd_c*>(running)
                                                                           : nullptr;
}
}  // namespace

const sgLineHandle& pipeSlopeHelper_c::getNearerStubLine(const sgLineHandle& line) const {
    const mgPoint_c L1 = line.getStartPoint(), L2 = line.getEndPoint();
    const mgPoint_c A1 = fixedStubLine.getStartPoint(), A2 = fixedStubLine.getEndPoint();
    const mgPoint_c B1 = moveableStubLine.getStartPoint(), B2 = moveableStubLine.getEndPoint();
    // Every end of the line nearer the fixed stub's ends; ties go to the
    // moveable stub.
    if (L1.distance(A1) < L1.distance(B1) && L2.distance(A1) < L2.distance(B1) && L1.distance(A2) < L1.distance(B2) &&
        L2.distance(A2) < L2.distance(B2))
        return fixedStubLine;
    return moveableStubLine;
}

void pipeSlopeHelper_c::updateRelations(int apply) {
    if (apply) {
        detachBlockingRelations();
        transferLineRelations();
        constrainStubs();
    } else {
        restoreLineRelations();
    }
}

void pipeSlopeHelper_c::detachBlockingRelations() {
    sgSketch* sk = slopedLine.getSketch();
    if (!route || !sk || !slopeEntry) return;
    auto inRun = [this](const sgEntHandle& e) {
        for (const sgLineHandle& l : selectedLines)
            if (isLineLike(e, l)) return true;
        return false;
    };
    // Lines that stand on the run's inner joints along the plane normal
    // (drops and risers) would hold the joints where they are.
    std::vector<moPipeSlopeRelation_s> kept1;
    if (runningSlopeCommand() && plane) {
        std::set<int> ends, seen;
        for (const sgLineHandle& l : selectedLines)
            for (const sgPointHandle& p : {l.getStartPointHandle(), l.getEndPointHandle()})
                if (p.getIndex() != pivotPoint.getIndex() && p.getIndex() != moveableSplitPoint.getIndex())
                    ends.insert(p.getIndex());
        const mgVector_c n(plane->getNormal());
        for (int p : ends) {
            suDynamicArray<sgEntHandle> ents;
            sgPointHandle(sk, p).getEntitiesUsingPoint(-1, 1, nullptr, &ents);
            for (const sgEntHandle& e : ents) {
                if (e.getType() != sgEntHandle::typeLine || inRun(e) || !seen.insert(e.getIndex()).second) continue;
                const sgLineHandle l(e);
                if (!mgVector_c(mgUnitVector_c(l.getEndPoint() - l.getStartPoint())).isAlmostParallelTo(n)) continue;
                for (int i : relationsOf(sk, l, 1)) detach(sk, i, kept1);
            }
        }
        // The branch stub of an olet on the run stands on it the same way.
        for (moFabRouteInLineOLetFittingRef_c* olet : routeOlets(route)) {
            const sgEntHandle* on = olet->getLineHandle();
            if (!on || !(isLineLike(*on, selectedFixedLine) || inRun(*on))) continue;
            const sgLineHandle stub = olet->getOLetStubLineH();
            if (!stub.isValid() || !seen.insert(stub.getIndex()).second) continue;
            if (!mgVector_c(mgUnitVector_c(stub.getEndPoint() - stub.getStartPoint())).isAlmostParallelTo(n)) continue;
            for (int i : relationsOf(sk, stub, 1)) detach(sk, i, kept1);
        }
    }
    // Single-entity relations (axis relations) would hold the run in its
    // old direction.
    for (const sgLineHandle& l : selectedLines)
        for (int i : relationsOf(sk, l, 1)) detach(sk, i, kept1);
    slopeEntry->kept1 = kept1;

    // Ties between a stub and the turning line. The join a split leaves
    // between its two pieces (a tangent of two lines) is one too: the stub
    // stays level while the piece beside it turns, so it goes aside with the
    // others and comes back once the slope is removed.
    std::vector<moPipeSlopeRelation_s> kept2;
    auto isTie = [](const sgRelation_s& r) {
        const bool lines = r.entCount == 2 && r.ents[0].getType() == sgEntHandle::typeLine &&
                           r.ents[1].getType() == sgEntHandle::typeLine;
        return (r.kind == sgConstraintCollinear || r.kind == sgConstraintParallel ||
                (r.kind == sgConstraintTangent && lines)) &&
               !r.ents[0].isExternal(1) && !r.ents[1].isExternal(1);
    };
    for (const sgLineHandle* run : {&fixedRunLine, &moveableRunLine})
        for (int i : relationsOf(sk, *run, 2)) {
            const sgRelation_s& r = *sk->getRelation(i);
            if (!isTie(r)) continue;
            const bool stubToSloped =
                (isLineLike(r.ents[0], fixedStubLine) || isLineLike(r.ents[0], moveableStubLine)) &&
                isLineLike(r.ents[1], slopedLine);
            const bool slopedToStub = isLineLike(r.ents[0], slopedLine) &&
                                      (isLineLike(r.ents[1], fixedStubLine) || isLineLike(r.ents[1], moveableStubLine));
            if (stubToSloped || slopedToStub) detach(sk, i, kept2);
        }
    if (selectedLines.size() > 1)
        for (const sgLineHandle* stub : {&fixedStubLine, &moveableStubLine})
            for (int i : relationsOf(sk, *stub, 2))
                if (isTie(*sk->getRelation(i))) detach(sk, i, kept2);
    slopeEntry->kept2 = kept2;

    std::vector<moPipeSlopeRelation_s> kept3;
    for (int i : relationsOf(sk, slopedLine, 3)) detach(sk, i, kept3);
    std::vector<sgLineHandle> three(selectedLines);
    three.push_back(fixedStubLine);
    for (const sgLineHandle& l : three) {
        if (l.getIndex() == moveableStubLine.getIndex()) continue;
        for (int i : relationsOf(sk, l, 3))
            if (sk->getRelation(i)->kind == sgConstraintSymmetric) detach(sk, i, kept3);
    }
    slopeEntry->kept3 = kept3;
}

int pipeSlopeHelper_c::transferTwoLineRelations(const sgLineHandle& from, const sgLineHandle& to,
                                                const sgLineHandle& stub, std::vector<moPipeSlopeRelation_s>& list) {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk || !slopeEntry) return 0;
    int result = 0;
    for (int i : relationsOf(sk, from, 2)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind == sgConstraintCoincident) {
            list.push_back(recordOf(r, i));
            result = sk->substituteGeom(i, from, to);
        } else if (r.kind == sgConstraintCollinear) {
            const sgEntHandle* other = nullptr;
            if (isLineLike(r.ents[0], from)) other = &r.ents[1];
            if (isLineLike(r.ents[1], from)) other = &r.ents[0];
            if (!other || other->getType() != sgEntHandle::typeLine) continue;
            if (getNearerStubLine(sgLineHandle(*other)).getIndex() != stub.getIndex()) continue;
            list.push_back(recordOf(r, i));
            result = sk->substituteGeom(i, from, stub);
        }
    }
    return result;
}

int pipeSlopeHelper_c::transferOutsideRelations(const sgLineHandle& from, const sgLineHandle& to,
                                                std::vector<moPipeSlopeRelation_s>& list) {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk || !slopeEntry) return 0;
    rtuiPipeSlopeCmd_c* cmd = runningSlopeCommand();
    int result = 0;
    for (int i : relationsOf(sk, from, 2)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind != sgConstraintCollinear && r.kind != sgConstraintParallel) continue;
        const sgEntHandle* other = isLineLike(r.ents[1], from)   ? &r.ents[0]
                                   : isLineLike(r.ents[0], from) ? &r.ents[1]
                                                                 : nullptr;
        if (!other || other->getType() != sgEntHandle::typeLine) continue;
        bool inRun = false;
        for (const sgLineHandle& l : selectedLines) inRun = inRun || l.getIndex() == other->getIndex();
        if (!(other->isExternal(1) || (cmd && !inRun))) continue;
        list.push_back(recordOf(r, i));
        result = sk->substituteGeom(i, from, to);
    }
    return result;
}

int pipeSlopeHelper_c::transferThreeLineRelations(const sgLineHandle& from, const sgLineHandle& to,
                                                  std::vector<moPipeSlopeRelation_s>& list) {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk || !slopeEntry) return 0;
    int result = 0;
    for (int i : relationsOf(sk, from, 3)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind != sgConstraintSymmetric) continue;
        const sgEntHandle* x = nullptr;
        for (int k = 0; k < r.entCount; ++k)
            if (r.ents[k].getType() == sgEntHandle::typeLine && !isLineLike(r.ents[k], from)) x = &r.ents[k];
        if (!x) continue;
        const sgLineHandle& nearer = getNearerStubLine(sgLineHandle(*x));
        if (nearer.getIndex() == from.getIndex()) {
            list.push_back(recordOf(r, i));
            result = sk->substituteGeom(i, to, from);
        } else if (nearer.getIndex() == to.getIndex()) {
            list.push_back(recordOf(r, i));
            result = sk->substituteGeom(i, from, to);
        }
    }
    return result;
}

void pipeSlopeHelper_c::transferLineRelations() {
    if (!slopedLine.getSketch() || !slopeEntry) return;
    std::vector<moPipeSlopeRelation_s> T2, T3;
    const bool F = !fixedEndFree, M = !moveableEndFree;
    if (selectedLines.size() > 1) {
        if (F) transferOutsideRelations(fixedRunLine, fixedStubLine, T2);
        if (M) transferOutsideRelations(moveableRunLine, moveableStubLine, T2);
    } else if (M && !F) {
        transferTwoLineRelations(moveableStubLine, moveableRunLine, moveableRunLine, T2);
        transferOutsideRelations(moveableRunLine, moveableStubLine, T2);
    } else if (F && !M) {
        transferTwoLineRelations(fixedStubLine, fixedRunLine, fixedRunLine, T2);
        transferOutsideRelations(fixedRunLine, fixedStubLine, T2);
    } else if (F && M) {
        // The first of the three that moves something is enough.
        if (!transferTwoLineRelations(fixedStubLine, slopedLine, moveableStubLine, T2) &&
            !transferTwoLineRelations(moveableStubLine, slopedLine, fixedStubLine, T2))
            transferTwoLineRelations(slopedLine, moveableStubLine, moveableStubLine, T2);
    }
    slopeEntry->transferred2 = T2;
    if (selectedLines.size() > 1) {
        transferThreeLineRelations(moveableRunLine, moveableStubLine, T3);
    } else if (!transferThreeLineRelations(fixedStubLine, moveableStubLine, T3)) {
        transferThreeLineRelations(moveableStubLine, fixedStubLine, T3);
    }
    slopeEntry->transferred3 = T3;
}

void pipeSlopeHelper_c::constrainStubs() {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk) return;
    // What the lines already carried (the user's own) is not the slope's to
    // take on removal: only a relation added here is recorded.
    std::vector<moPipeSlopeRelation_s> added;
    auto addAndRecord = [sk, &added](int kind, const sgLineHandle& a, const sgLineHandle* b) {
        if (!sk->addConstraint(kind, &a, b)) return;
        moPipeSlopeRelation_s k;
        k.type = kind;
        k.geoms.push_back(a);
        if (b) k.geoms.push_back(*b);
        k.relation = sk->findConstraint(kind, &a, b);
        added.push_back(std::move(k));
    };
    if (!fixedEndFree && !moveableEndFree) {
        if (const int axis = firstAxisRelation(sk, fixedStubLine)) addAndRecord(axis, moveableStubLine, nullptr);
        else addAndRecord(sgConstraintParallel, fixedStubLine, &moveableStubLine);
    } else if (fixedEndFree && moveableEndFree) {
        // A run free at both ends keeps no stub: the line held here would be
        // the run itself, turned off the axis it was held to a moment later.
        // Its level axis is kept for the aid drawn under it instead.
        m_levelAxis = axisRelationOf(slopedLine);
    } else if (moveableEndFree) {
        if (int a = axisRelationOf(fixedStubLine)) addAndRecord(a, fixedStubLine, nullptr);
    } else {
        if (int a = axisRelationOf(moveableStubLine)) addAndRecord(a, moveableStubLine, nullptr);
    }
    for (const sgLineHandle& l : selectedLines)
        if (l.getIndex() != fixedRunLine.getIndex() && l.isValid() && fixedRunLine.isValid())
            // Looked up from the short side: the run line gathers n of these.
            addAndRecord(sgConstraintCollinear, l, &fixedRunLine);
    if (slopeEntry) slopeEntry->added = added;
}

void pipeSlopeHelper_c::restoreLineRelations() {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk || !slopeEntry) return;
    auto addBack = [sk](const moPipeSlopeRelation_s& k) {
        bool ok = !k.geoms.empty();
        for (const sgEntHandle& g : k.geoms) ok = ok && live(g);
        if (ok)
            sk->addConstraint(k.type, &k.geoms[0], k.geoms.size() > 1 ? &k.geoms[1] : nullptr,
                              k.geoms.size() > 2 ? &k.geoms[2] : nullptr);
    };
    // The relations the slope added go first, before the ties moved onto a
    // stub go back (a run tie would follow them onto the stub); a relation
    // the user had of the same kind on the same lines, kept aside while the
    // slope held the run, comes back below.
    for (const moPipeSlopeRelation_s& k : slopeEntry->added)
        if (!k.geoms.empty()) sk->removeConstraint(k.type, &k.geoms[0], k.geoms.size() > 1 ? &k.geoms[1] : nullptr);
    for (const moPipeSlopeRelation_s& k : slopeEntry->kept1)
        if (k.geoms.size() == 1) addBack(k);
    // Ties between the run and the sloped lines of other slopes turned about
    // the same fixed point go with it too (those with its own sloped line
    // were recorded when added).
    if (moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr) {
        std::vector<sgLineHandle> shared;
        slopes->getSlopedLineListHavingCommonFixedPoint(slopedLine, &shared);
        for (const sgLineHandle& l : shared)
            if (l.getIndex() != slopedLine.getIndex())
                for (const sgLineHandle& s : selectedLines) sk->removeConstraint(sgConstraintCollinear, &s, &l);
    }
    // Relations moved onto a stub go back to the line that keeps the stub's
    // identity once merged.
    for (int i : relationsOf(sk, slopedLine, 2)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind != sgConstraintCollinear && r.kind != sgConstraintParallel) continue;
        if (r.ents[0].isExternal(1) || r.ents[1].isExternal(1)) continue;
        auto uses = [&r](const sgEntHandle& e) { return same(r.ents[0], e) || same(r.ents[1], e); };
        if (!fixedEndFree && (uses(fixedStubLine) || uses(fixedRunLine)))
            sk->substituteGeom(i, fixedRunLine, fixedStubLine);
        else if (fixedEndFree && !moveableEndFree && (uses(moveableStubLine) || uses(moveableRunLine)))
            sk->substituteGeom(i, moveableRunLine, moveableStubLine);
    }
    for (const moPipeSlopeRelation_s& k : slopeEntry->kept2)
        if (k.geoms.size() == 2) addBack(k);
    for (const moPipeSlopeRelation_s& k : slopeEntry->kept3)
        if (k.geoms.size() == 3) addBack(k);
    for (const moPipeSlopeRelation_s& k : slopeEntry->transferred2)
        if (k.geoms.size() == 2) addBack(k);
    // Three-entity relations moved between the stubs go back to the fixed
    // stub.
    for (const moPipeSlopeRelation_s& k : slopeEntry->transferred3)
        if (k.type == sgConstraintSymmetric && k.relation >= 0)
            sk->substituteGeom(k.relation, moveableStubLine, fixedStubLine);
}

void pipeSlopeHelper_c::refreshParallelRelations() {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk) return;
    const int status = sk->getConstrainedStatus();
    if (status != 3 && status != 4 && status != 6) return;
    // Taking a tie off and putting it back lets the solver settle it anew.
    for (int i : relationsOf(sk, slopedLine, 2)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind != sgConstraintCoincident) continue;
        sk->removeConstraint(sgConstraintCoincident, &r.ents[0], &r.ents[1]);
        rebuildSketch();
        sk->addConstraint(sgConstraintCoincident, &r.ents[0], &r.ents[1]);
        rebuildSketch();
    }
}

void pipeSlopeHelper_c::moveOletFittings(int apply) {
    // An olet set on the fixed line now sits on the sloped piece of it, and
    // back on removal; olets on other lines keep theirs.
    const sgLineHandle& from = apply ? selectedFixedLine : slopedLine;
    const sgLineHandle& to = apply ? slopedLine : selectedFixedLine;
    for (moFabRouteInLineOLetFittingRef_c* olet : routeOlets(route)) {
        const sgEntHandle* on = olet->getLineHandle();
        if (on && on->getId() == from.getId()) olet->changeLineHandle(to);
    }
}

void pipeSlopeHelper_c::oletBranchesOn(const std::vector<sgEntHandle>& lines, std::vector<sgEntHandle>* out) const {
    // An olet's branch stub stands on its run line: it turns with the line.
    for (moFabRouteInLineOLetFittingRef_c* olet : routeOlets(route)) {
        const sgEntHandle* on = olet->getLineHandle();
        const sgEntHandle* base = olet->getHandle();
        if (!on || !base || !base->isPoint()) continue;
        if (std::none_of(lines.begin(), lines.end(), [&](const sgEntHandle& l) { return l.getId() == on->getId(); }))
            continue;
        const sgPointHandle p(*base);
        out->push_back(p);
        suDynamicArray<sgEntHandle> stubs;
        p.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &stubs);
        for (int i = 0; i < stubs.count(); ++i)
            if (stubs[i].getId() != on->getId()) out->push_back(stubs[i]);
    }
    // A lone point held on the run by a coincident relation (the point an
    // olet was dropped at) turns with the line it lies on, and is held on
    // that line: a split leaves its relation on the piece it was not on.
    sgSketch* sk = sketchOf(route);
    if (!sk) return;
    for (int r = 0; r < sk->relationCount(); ++r) {
        const sgRelation_s* rel = sk->getRelation(r);
        if (!rel || rel->deleted || rel->kind != sgConstraintCoincident || rel->entCount != 2) continue;
        const int k = rel->ents[0].isPoint() ? 0 : 1;
        const sgEntHandle pt = rel->ents[k], held = rel->ents[1 - k];
        if (!pt.isPoint() || !pt.isValid() || held.getType() != sgEntHandle::typeLine) continue;
        suDynamicArray<sgEntHandle> users;
        sgPointHandle(pt).getEntitiesUsingPoint(-1, 1, nullptr, &users);
        if (users.count() != 0) continue;
        const mgPoint_c at = sgPointHandle(pt).getPoint();
        for (const sgEntHandle& l : lines) {
            if (l.getType() != sgEntHandle::typeLine || !sgSegmentHandle(l).isPointOnEnt(at, 1e-9)) continue;
            if (held.getId() != l.getId()) sk->substituteGeom(r, held, l);
            if (std::none_of(out->begin(), out->end(),
                             [&](const sgEntHandle& o) { return o.isPoint() && o.getIndex() == pt.getIndex(); }))
                out->push_back(pt);
            break;
        }
    }
}

void pipeSlopeHelper_c::updateMates(int apply) {
    // Only a recorded slope moves mates: on apply the coincident mates on the
    // selected line go to the sloped line; on removal every mate comes back.
    moveSlopeMates(document, route, selectedFixedLine, slopedLine, apply ? 1 : 0,
                   RUNTIME_CLASS(moCompSketchEntHandle_c));
}

// ---- sketch aids ---------------------------------------------------------------

void pipeSlopeHelper_c::addAngleDimension() {
    // The angle is a dimension of the sketch being edited: a slope made
    // outside a sketch edit shows its reference lines only.
    uoSketch* editing = modelDocSketch_c::moSketchInProgr(document);
    sgSketch* sk = editing ? editing->getSketch() : nullptr;
    if (!sk) return;
    holdFive();
    // The reference line is picked in the edited sketch as a user would pick
    // it; a line of another sketch (or one gone) gives no dimension. With
    // both ends free on one line the fixed stub is that whole line.
    const sgLineHandle& ref = fixedEndFree && !moveableEndFree ? moveableStubLine : fixedStubLine;
    std::unique_ptr<uoSelSketchSegment_c> picked;
    if (ref.isValid() && ref.getSketch() == sk) picked = std::make_unique<uoSelSketchSegment_c>(ref);
    const sgEntHandle* refEnt =
        picked && picked->isSketchItem() ? static_cast<const sgEntHandle*>(picked->getObject()) : nullptr;
    if (!refEnt || slopedLine.getSketch() != sk) {
        releaseFive();
        return;
    }
    uoEntHandle first(*refEnt), second(slopedLine);
    uiSketchDimensionCreator_c maker(assemblyDocument(), midPoint(slopedLine), &first, &second, nullptr);
    if (moDisplayDim_c* dim = maker.createDimension(0)) {
        dim->setValue(std::atan(rise / run), 1, 0);
        // Read-only: a driven dimension that shows the slope.
        dim->setDriveState(1);
    }
    releaseFive();
}

void pipeSlopeHelper_c::deleteSlopeAngleDimension() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    sgSketch* sk = sketchOf(route);
    if (!slopes || !sk) return;
    holdEntity(fixedPoint);
    holdEntity(moveablePoint);
    holdEntity(moveableSplitPoint);
    holdEntity(fixedStubLine);
    holdEntity(slopedLine);
    rebuildSketch();
    // Only the slope's own angle, between a stub and a sloped line: other
    // angle dimensions on the line are the user's.
    std::vector<sgLineHandle> shared;
    slopes->getSlopedLineListHavingCommonFixedPoint(slopedLine, &shared);
    std::vector<std::pair<const sgLineHandle*, const sgLineHandle*>> tries{{&fixedStubLine, &slopedLine},
                                                                           {&moveableStubLine, &slopedLine}};
    for (const sgLineHandle& l : shared) tries.emplace_back(&fixedStubLine, &l);
    for (const sgLineHandle& l : shared) tries.emplace_back(&moveableStubLine, &l);
    for (const auto& [stub, line] : tries)
        if (const int d = sk->findDisplayDim(sgDimension_s::angle, *stub, *line); d >= 0) {
            sk->deleteDispDim(d);
            break;
        }
    rebuildSketch();
    releaseEntity(moveableStubLine);
    releaseEntity(slopedLine);
    releaseEntity(fixedStubLine);
    releaseEntity(moveableSplitPoint);
    releaseEntity(moveablePoint);
    releaseEntity(fixedPoint);
    rebuildSketch();
}

void pipeSlopeHelper_c::addReferenceGeometry() {
    sgSketch* sk = slopedLine.getSketch();
    if (!sk || !plane) return;
    holdFive();
    const mgPoint_c mid = midPoint(slopedLine);
    const sgPointHandle& from = moveableEndFree ? fixedPoint : fixedEndFree ? moveablePoint : fixedPoint;
    // At a free end the run leg keeps the axis its stub was held to; a
    // stub off the axes, and a run split at both ends, line it up.
    const sgLineHandle& stub = moveableEndFree ? fixedStubLine : fixedEndFree ? moveableStubLine : fixedStubLine;
    const bool noStub = moveableEndFree && fixedEndFree;
    const int axis = noStub ? m_levelAxis : moveableEndFree || fixedEndFree ? firstAxisRelation(sk, stub) : 0;
    // The aid is a right triangle: a leg along the stub's axis from the end
    // that stays, and a leg along the plane's normal up to the sloped run.
    // Its corner goes where both legs hold, under the run's point the
    // second leg reaches.
    const mgPoint_c reach = !fixedEndFree && !moveableEndFree ? moveablePoint.getPoint() : mid;
    const mgVector_c along = axis == sgConstraintAlongX   ? mgVector_c(1, 0, 0)
                             : axis == sgConstraintAlongY ? mgVector_c(0, 1, 0)
                             : axis == sgConstraintAlongZ
                                 ? mgVector_c(0, 0, 1)
                                 : mgVector_c(mgUnitVector_c(stub.getEndPoint() - stub.getStartPoint()));
    const mgPoint_c origin = from.getPoint();
    mgPoint_c corner = origin + along * (reach - origin).dot(along);
    // A run that does not leave the stub's line leaves no triangle: the
    // corner is set off it as a user would draw it.
    if (corner.isSame(reach, -1.0) || corner.isSame(origin, -1.0))
        corner = mgPoint_c(mid.x() + 0.0005, mid.y() + 0.0005, mid.z() + 0.0005);
    const sgPointHandle P1 = sk->addNewPointH(corner);
    std::vector<sgLineHandle> made;
    auto constructionLine = [&](const sgPointHandle& a, const sgPointHandle& b) {
        const int l = sk->addLine(a, b, 1);
        if (l < 0) return false;
        sgLineHandle h(sk, l);
        h.makeSelfPermanent();
        h.makeConstructGeom();
        made.push_back(h);
        return true;
    };
    bool ok = constructionLine(from, P1);
    if (ok) {
        if (!fixedEndFree && !moveableEndFree) {
            ok = constructionLine(P1, moveablePoint);
        } else {
            const sgPointHandle P2 = sk->addNewPointH(mid);
            ok = constructionLine(P1, P2);
            if (ok) sk->addConstraint(sgConstraintCoincident, &P2, &slopedLine);
        }
    }
    if (ok) {
        const mgVector_c n(plane->getNormal());
        const sgPointHandle O = sk->addNewPointH(mgPoint_c(0, 0, 0));
        const sgPointHandle N = sk->addNewPointH(mgPoint_c(n.x() * 0.001, n.y() * 0.001, n.z() * 0.001));
        ok = constructionLine(O, N);
        if (ok) sk->addConstraint(sgConstraintFixed, &made[2]);
    }
    if (ok) {
        if (axis) sk->addConstraint(axis, &made[0]);
        else if (!noStub) sk->addConstraint(sgConstraintCollinear, &made[0], &stub);
        sk->addConstraint(sgConstraintParallel, &made[1], &made[2]);
    }
    releaseFive();
    if (slopeEntry) slopeEntry->referenceLines = made;
}

int pipeSlopeHelper_c::deleteReferenceLines() {
    if (!slopeEntry) return 0;
    holdFive();
    int result = 0;
    // The aids' own points go with them (and so do the relations that tie
    // them to the run); a point that a route line still uses stays.
    std::vector<sgPointHandle> ends;
    for (sgLineHandle& l : slopeEntry->referenceLines)
        if (l.isValid()) {
            ends.push_back(l.getStartPointHandle());
            ends.push_back(l.getEndPointHandle());
            result = l.doDelete();
        }
    if (sgSketch* sk = slopedLine.getSketch())
        for (const sgPointHandle& p : ends)
            if (p.isValid() && p.useCount() == 0) sk->deleteEntity(p);
    releaseFive();
    return result;
}

void pipeSlopeHelper_c::addToSpoolFolder() {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* p = map ? map->getPropertyEx(&slopedLine) : nullptr;
    if (!p || p->getSpoolName().IsEmpty() || !document) return;
    moModel_c* model = document->getModel();
    if (!model) return;
    for (moFtrFolder_c* f : model->getFeatureFolders())
        if (f->getName().CompareNoCase(p->getSpoolName().GetString()) == 0 &&
            f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
            static_cast<moRoutingSpoolFolder_c*>(f)->addSegment(p);
}

// ---- weld gaps -----------------------------------------------------------------

namespace {
moWeldGap_s emptyGap(const sgLineHandle& line, const sgPointHandle& at) {
    moWeldGap_s g;
    g.lineIndex = line.getIndex();
    g.pointIndex = at.getIndex();
    return g;
}

moWeldGap_s copyFor(moWeldGap_s g, const sgLineHandle& line) {
    g.lineIndex = line.getIndex();
    return g;
}

moWeldGap_s copyAt(moWeldGap_s g, const sgLineHandle& line, const sgPointHandle& at) {
    g.lineIndex = line.getIndex();
    g.pointIndex = at.getIndex();
    return g;
}

using gapList_t = std::vector<moWeldGap_s>;
}  // namespace

void pipeSlopeHelper_c::updateWeldGaps(int apply) {
    if (!route) return;
    moWeldGapMgr_c& store = route->getWeldGapMgr();
    auto gaps = [&store](const sgLineHandle& l) { return store.getWeldGapDetailsForSketchEntity(l.getIndex()); };
    // New lists are built first; a line's old list is replaced only by a
    // complete new one (two gaps), so a short list never costs a gap.
    std::vector<std::pair<sgLineHandle, gapList_t>> lists;
    std::vector<sgLineHandle> drop, mergedAway;
    // A piece the merge takes away loses its list as long as no gap of the
    // run's ends is on it that the merged list does not carry: its other
    // gaps sit at the split points, which go with it.
    auto leaveWithMerge = [&](const sgLineHandle& piece, const gapList_t& merged) {
        for (const moWeldGap_s& g : gaps(piece)) {
            const bool atEnd = g.pointIndex == fixedPoint.getIndex() || g.pointIndex == moveablePoint.getIndex();
            if (atEnd && std::none_of(merged.begin(), merged.end(),
                                      [&](const moWeldGap_s& v) { return v.pointIndex == g.pointIndex; }))
                return;
        }
        mergedAway.push_back(piece);
    };
    bool sourceComplete = false;
    auto store2 = [&](const sgLineHandle& l, const gapList_t& v) {
        if (v.size() == 2) lists.emplace_back(l, v);
    };
    if (apply) {
        if (selectedLines.size() > 1) {
            for (int end = 0; end < 2; ++end) {
                if (end == 0 ? fixedEndFree : moveableEndFree) continue;
                const sgPointHandle& E = end == 0 ? fixedPoint : moveablePoint;
                const sgLineHandle& stub = end == 0 ? fixedStubLine : moveableStubLine;
                const sgLineHandle& rest = end == 0 ? fixedRunLine : moveableRunLine;
                const sgPointHandle A = stub.getStartPointHandle(), B = stub.getEndPointHandle();
                gapList_t G = same(A, E) ? gaps(stub) : same(B, E) ? gaps(rest) : gapList_t();
                if (G.size() != 2) continue;
                gapList_t s, r;
                if (G[0].pointIndex == E.getIndex()) {
                    s = {copyFor(G[0], stub), emptyGap(stub, B)};
                    r = {emptyGap(rest, B), copyFor(G[1], rest)};
                } else if (G[1].pointIndex == E.getIndex()) {
                    s = {emptyGap(stub, A), copyFor(G[1], stub)};
                    r = {copyFor(G[0], rest), emptyGap(rest, A)};
                } else {
                    continue;
                }
                store2(stub, s);
                store2(rest, r);
            }
        } else {
            const gapList_t G = gaps(selectedFixedLine);
            sourceComplete = G.size() == 2;
            for (const sgLineHandle& l : {selectedFixedLine, slopedLine, fixedStubLine, moveableStubLine})
                drop.push_back(l);
            for (int end = 0; end < 2 && G.size() == 2; ++end) {
                const sgPointHandle& E = end == 0 ? fixedPoint : moveablePoint;
                const sgLineHandle& L = (end == 0 ? fixedEndFree : moveableEndFree)
                                            ? slopedLine
                                            : (end == 0 ? fixedStubLine : moveableStubLine);
                const sgPointHandle A = L.getStartPointHandle(), B = L.getEndPointHandle();
                if (G[0].pointIndex == E.getIndex()) store2(L, {copyAt(G[0], L, A), emptyGap(L, B)});
                else if (G[1].pointIndex == E.getIndex()) store2(L, {emptyGap(L, A), copyAt(G[1], L, B)});
            }
            if (!fixedEndFree && !moveableEndFree)
                store2(slopedLine, {emptyGap(slopedLine, slopedLine.getStartPointHandle()),
                                    emptyGap(slopedLine, slopedLine.getEndPointHandle())});
        }
    } else {
        moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr();
        if (!slopes) return;
        std::vector<sgLineHandle> S;
        slopes->getSlopedLineListHavingCommonFixedPoint(slopedLine, &S);
        // The gaps of the line's two ends come together on the selected line
        // only when the run is that one line: in a run of several, the far
        // end of the sloped piece is a joint inside the run, and each split
        // end is merged back with its own piece.
        if (S.size() == 1 && selectedLines.size() <= 1) {
            gapList_t V;
            auto gapAt = [&](const sgLineHandle& l, const sgPointHandle& E, bool front) {
                const gapList_t G = gaps(l);
                if (G.size() != 2) return;
                const moWeldGap_s* g = G[0].pointIndex == E.getIndex()   ? &G[0]
                                       : G[1].pointIndex == E.getIndex() ? &G[1]
                                                                         : nullptr;
                if (g) V.insert(front ? V.begin() : V.end(), copyFor(*g, selectedFixedLine));
            };
            gapAt(fixedEndFree ? slopedLine : fixedStubLine, fixedPoint, true);
            gapAt(moveableEndFree ? slopedLine : moveableStubLine, moveablePoint, false);
            for (const sgLineHandle& l : {fixedStubLine, slopedLine, moveableStubLine}) {
                drop.push_back(l);
                if (l.getIndex() != selectedFixedLine.getIndex()) leaveWithMerge(l, V);
            }
            sourceComplete = V.size() == 2;
            store2(selectedFixedLine, V);
        } else {
            for (int end = 0; end < 2; ++end) {
                if (end == 0 ? fixedEndFree : moveableEndFree) continue;
                const sgPointHandle& E = end == 0 ? fixedPoint : moveablePoint;
                const sgLineHandle& stub = end == 0 ? fixedStubLine : moveableStubLine;
                const sgLineHandle& rest = end == 0 ? fixedRunLine : moveableRunLine;
                const sgPointHandle A = stub.getStartPointHandle(), B = stub.getEndPointHandle();
                const gapList_t Gs = gaps(stub), Gr = gaps(rest);
                gapList_t V;
                if (Gs.size() == 2 && Gr.size() == 2) {
                    if (Gs[0].pointIndex == E.getIndex()) V = {Gs[0], Gr[1]};
                    else if (Gs[1].pointIndex == E.getIndex()) V = {Gr[0], Gs[1]};
                }
                const sgLineHandle* keep = same(A, E) ? &stub : same(B, E) ? &rest : nullptr;
                if (!keep) continue;
                leaveWithMerge(keep == &stub ? rest : stub, V);
                if (V.size() == 2) {
                    drop.push_back(stub);
                    drop.push_back(rest);
                    sourceComplete = true;
                }
                for (moWeldGap_s& g : V) g.lineIndex = keep->getIndex();
                store2(*keep, V);
            }
        }
    }
    moWeldGapMgr_c::weldGapMap_t M = store.getWeldGapMap();
    // The pieces' old lists go only when complete new lists take over.
    if (sourceComplete)
        for (const sgLineHandle& l : drop) M.erase(l.getIndex());
    for (const sgLineHandle& l : mergedAway) M.erase(l.getIndex());
    for (const auto& [line, v] : lists) {
        M.erase(line.getIndex());
        M.insert({line.getIndex(), v});
    }
    store.setWeldGapMap(M);
}

// ---- merge and sequences -------------------------------------------------------

int pipeSlopeHelper_c::mergeSplitLines() {
    holdEntity(fixedPoint);
    holdEntity(moveablePoint);
    rebuildSketch();
    // The merge keeps one of the two pieces: the pipes and tubes made on
    // the other (the sloped pipe, or the stub's pipe) would name a line the
    // sketch no longer has until the next rebuild. They move to the piece
    // kept, which the rebuild fits again; the step's undo moves them back.
    auto follow = [this](const sgEntHandle& e1, const sgEntHandle& e2) {
        const int gone1 = !live(e1), gone2 = !live(e2);
        if (gone1 == gone2) return;
        const std::vector<slopeRecordMove_s> moves =
            moveRouteRecords(route, gone1 ? e1.getIndex() : e2.getIndex(), gone1 ? e2.getIndex() : e1.getIndex());
        recordMoves.insert(recordMoves.end(), moves.begin(), moves.end());
        if (undoObject) undoObject->keepRecordMoves(moves);
    };
    auto mergeAt = [this, &follow](sgPointHandle S) {
        sgEntHandle e1, e2;
        if (S.canMergeBackAfterSplit(&e1, &e2)) {
            const bool merged = S.mergeSegmsBack(e1, e2) == 1;
            if (merged) follow(e1, e2);
            return merged;
        }
        if (sgSketch* sk = slopedLine.getSketch()) {
            suDynamicArray<sgEntHandle> ents;
            S.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
            if (ents.count() == 2) {
                // The tie only serves the merge: it goes once the pieces are
                // one line, or it would stay behind in the user's sketch.
                const int tie = sk->relationCount();
                sk->addConstraint(sgConstraintCollinear, &ents[0], &ents[1]);
                const bool merged = S.canMergeBackAfterSplit(&e1, &e2) && S.mergeSegmsBack(e1, e2) == 1;
                if (const sgRelation_s* r = sk->getRelation(tie); r && !r->deleted) removeRelation(sk, *r);
                if (merged) follow(e1, e2);
                return merged;
            }
        }
        return false;
    };
    bool ok = true;
    if (!same(pivotPoint, fixedPoint) && !fixedEndFree) ok = mergeAt(pivotPoint);
    if (ok && !same(moveableSplitPoint, moveablePoint) && !moveableEndFree) ok = mergeAt(moveableSplitPoint);
    rebuildSketch();
    releaseEntity(moveablePoint);
    releaseEntity(fixedPoint);
    rebuildSketch();
    return ok ? 1 : 0;
}

int pipeSlopeHelper_c::apply(int add) {
    // The mates as they are now, hung on the slope's undo step at the end.
    std::unique_ptr<uiUndoObject_c> mateUndo(
        document && document->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))
            ? static_cast<uiAssemblyDoc_c*>(document)->makeNewAsmMateUndoObject(ut_LoadString(kMsgAddSlope))
            : nullptr);
    if (endsAtBend() || moveableRouteTied() || !dryRun()) return 0;
    if (m_failMoveableSplit) m_failMoveableSplit = 2;
    if (add) pushSlopeUndoObject(ut_LoadString(kMsgAddSlope));
    // A split refused after the add's undo step went on the list leaves the
    // step there, over whatever half of the split was made: the step still
    // holds the sketch as it was, so the designer's undo takes both back.
    if (!splitEnds()) return 0;
    computeRotation();
    holdSlopedLineLengths();
    createSlopeEntry();
    updateRelations(1);
    moveOletFittings(1);
    updateMates(1);
    holdEntity(pivotPoint);
    holdStubLengths();
    applyRotation();
    correctSplitPoints();
    addAngleDimension();
    addReferenceGeometry();
    deleteLengthDimension(slopedLine);
    deleteLengthDimensionsOfSlopedLines();
    releaseEntity(pivotPoint);
    rebuildSketch();
    setWorkingLengthDimensions();
    setSlopeAngleDimension();
    updateFittings();
    updateWeldGaps(1);
    keepFittingVisualProperties();
    recordSlopedLines();
    insertPermanentJunctions();
    refreshParallelRelations();
    updateRoute();
    addToSpoolFolder();
    if (uiUndoObject_c* step = document ? document->getUndoStack()->top() : nullptr; step && mateUndo) {
        static_cast<uiAsmMateUndoObject_c*>(mateUndo.get())->m_result = 1;
        step->setAttachedMateUndo(mateUndo.release());
    }
    return 1;
}

void pipeSlopeHelper_c::remove(int withUndo) {
    if (withUndo) pushSlopeUndoObject(ut_LoadString(kMsgRemoveSlope));
    // The run as the slope recorded it, whatever part of it was selected.
    if (moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr) {
        std::vector<sgLineHandle> run;
        slopes->getRunLines(slopedLine, &run);
        if (!run.empty()) selectedLines = run;
    }
    updateWeldGaps(0);
    holdEntity(pivotPoint);
    holdSlopedLineLengths();
    deleteSlopeAngleDimension();
    deleteReferenceLines();
    applyRotation();
    deleteWorkingLengthDimensions();
    deleteLengthDimensionsOfSlopedLines();
    releaseEntity(pivotPoint);
    updateRelations(0);
    moveOletFittings(0);
    updateMates(0);
    insertPermanentJunctions();
    removeSharedSlopeEntries();
    mergeSplitLines();
    rebuildSketch();
    updateFittings();
    removeSlopeEntry();
    updateRoute();
}
