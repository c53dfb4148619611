// The generator base: documents, flags and the look-ups every generator
// uses to find port lines and read their route values.
#include "autoroute/uiAutoRouteGenerator.h"
#include "afx/CString.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>

// Holds the state that route generators share and answers which lines meet at a sketch point. The
// constructor follows routeDoc to the route, its sketch and the ribbon cable manager, leaving each
// null when a link before it is null; the look-ups then work on point handles in that sketch. Two
// steps frame the laying of geometry: noteConnectionPoints must run first, while the port lines
// are still untouched, and refuseBendsInComponents runs last, measuring the finished lines against
// the noted positions. With documents, modifiedSketch starts at 1, so the sketch counts as changed
// unless something clears the flag.
uiAutoRouteGenerator::uiAutoRouteGenerator(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : assemblyDoc(assemblyDoc), routeDoc(routeDoc), modifiedSketch(1) {
    route = routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr;
    sketch = route ? route->getRouteSketch() : nullptr;
    ribbonCableMgr =
        route && route->getPropertySketchMap() ? route->getPropertySketchMap()->getRibbonCableMgr() : nullptr;
}

uiAutoRouteGenerator::uiAutoRouteGenerator() = default;

uiAutoRouteGenerator::~uiAutoRouteGenerator() = default;

// The base lays nothing and answers 0, so a generator that does not override this overload reports
// failure for it.
int uiAutoRouteGenerator::generate(sgSegmentHandle*) {
    return 0;
}
int uiAutoRouteGenerator::generate(sgPointHandle*, sgPointHandle*, bool) {
    return 0;
}
int uiAutoRouteGenerator::isRoutable() {
    return routable;
}
int uiAutoRouteGenerator::isOrthogonal() {
    return 0;
}
int uiAutoRouteGenerator::hasModifiedSketch() {
    return modifiedSketch;
}
int uiAutoRouteGenerator::isErrorReported() {
    return errorReported;
}
int uiAutoRouteGenerator::isFlexible() {
    return 0;
}
void uiAutoRouteGenerator::setIsRoutable(int r) {
    routable = r;
}

int isRouteSketchLineUsable(const sgEntHandle& entity, void*) {
    return entity.getType() == sgEntHandle::typeLine && !entity.isConstructionGeom() && !entity.isExternal(1) ? 1 : 0;
}

// The outputs are reset even for a null point, so callers never read stale values. With several
// lines the last one listed wins, so lineCount is needed to know whether the answer is unique.
sgLineHandle* uiAutoRouteGenerator::findLineAtPoint(sgLineHandle* outLine, sgPointHandle* point, int* lineCount,
                                                    int* otherCount) {
    int lines = 0, others = 0;
    if (outLine) *outLine = sgLineHandle();
    if (point) {
        suDynamicArray<sgEntHandle> ents;
        point->getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
        for (const sgEntHandle& e : ents) {
            if (!e.isValid()) continue;
            if (e.getType() == sgEntHandle::typeLine) {
                ++lines;
                if (outLine) *outLine = sgLineHandle(e);
            } else {
                ++others;
            }
        }
    }
    if (lineCount) *lineCount = lines;
    if (otherCount) *otherCount = others;
    return outLine;
}

int uiAutoRouteGenerator::findSingleLineAtPoint(sgPointHandle* point, sgLineHandle* outLine) {
    if (outLine) *outLine = sgLineHandle();
    if (!point) return 0;
    suDynamicArray<sgEntHandle> ents;
    point->getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
    int lines = 0;
    for (const sgEntHandle& e : ents) {
        if (!e.isValid() || e.getType() != sgEntHandle::typeLine) continue;
        // Counting goes on past the first line, because a second one must turn the answer into 0
        // while outLine keeps the first.
        if (++lines == 1 && outLine) *outLine = sgLineHandle(e);
    }
    return lines == 1 ? 1 : 0;
}

// Ends are matched by entity index alone, so line and point must belong to the same sketch.
void uiAutoRouteGenerator::getOtherEndPosition(sgLineHandle* line, sgPointHandle* point, mgPoint_c* out) {
    if (!line || !point || !out || !line->isValid()) return;
    if (line->getStartPointHandle().getIndex() == point->getIndex()) *out = line->getLineEndPoint();
    else if (line->getEndPointHandle().getIndex() == point->getIndex()) *out = line->getLineStartPoint();
}

mgVector_c uiAutoRouteGenerator::getLineVector(sgLineHandle line) {
    return line.getLineEndPoint() - line.getLineStartPoint();
}

int uiAutoRouteGenerator::readRouteProperties(sgPointHandle* point) {
    if (!routeDoc || !point) return 0;
    sgLineHandle line;
    findLineAtPoint(&line, point, nullptr, nullptr);
    if (!line.isValid()) return 0;
    // v points into lineProps, so the call below fills the very values that bendRadius() reads
    // afterwards. The early returns above leave the values of an earlier read in place.
    double* v = lineProps.values;
    int index = -1;
    CString spec, routeString;
    int found = routeDoc->getRoutePropertiesForLine(&line, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &lineProps.seventh,
                                                    &index, &spec, &routeString, &lineProps.eighth);
    return found && bendRadius() >= 1e-8 ? 1 : 0;
}

namespace {
// Points closer than this are one.
constexpr double kSamePoint = 1e-8;
}  // namespace

void uiAutoRouteGenerator::noteConnectionPoints(sgPointHandle* start, sgPointHandle* end) {
    // Clearing comes before the early return, so without a route or sketch no face remains and
    // bendsClearComponents answers 1.
    portFaces.clear();
    if (!route || !sketch) return;
    for (sgPointHandle* at : {start, end}) {
        sgLineHandle port;
        if (!at || !findSingleLineAtPoint(at, &port)) continue;
        sgPointHandle far = port.getOtherEndPointHandle(*at);
        if (!far.isValid()) continue;
        const mgPoint_c r = far.getPoint(), free = at->getPoint();
        const mgVector_c along = free - r;
        const double length = along.length();
        // A port line without length has no direction, and the division below would fail.
        if (length <= kSamePoint) continue;
        const mgVector_c u = along * (1.0 / length);
        // The connection points of route components that lie on the port
        // line; the one furthest out is where the route must be straight.
        suObArray& fittings = route->getSkConArray();
        double furthest = -1;
        for (int i = 0; i < fittings.GetSize(); ++i) {
            CObject* o = fittings.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
            moComponent_c* comp = static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent();
            moModel_c* part = comp ? comp->getModel(0) : nullptr;
            if (!part) continue;
            for (moConnectionPoint_c* cp : part->getConnectionPoints()) {
                const mgPoint_c c = comp->getTransform().transform(cp->getPoint());
                // t is the distance from the route point r along the port line. With r at 0 and
                // the free end at 0.1 on the x axis, connection points at 0.03 and 0.06 give those
                // values as t, and 0.06 is kept.
                const double t = (c - r).dot(u);
                // Drops points before r, beyond the free end or off the line sideways.
                if (t < -kSamePoint || t > length + kSamePoint || (c - (r + u * t)).length() > kSamePoint) continue;
                furthest = std::max(furthest, t);
            }
        }
        // A connection point at r itself needs no straight run, and -1 means none was found;
        // neither is noted. The far point is stored by index so that it can be looked up again
        // once the sketch has changed.
        if (furthest > kSamePoint) portFaces.push_back({far.getIndex(), r + u * furthest});
    }
}

int uiAutoRouteGenerator::bendsClearComponents() const {
    for (const portFace_s& face : portFaces) {
        sgPointHandle r(sketch, face.routePoint);
        if (!r.isValid()) return 0;
        // The length that must stay straight, measured from where the route point lies now to the
        // noted position.
        const double needed = (face.connection - r.getPoint()).length();
        const mgVector_c towards = face.connection - r.getPoint();
        suDynamicArray<sgEntHandle> ents;
        r.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
        bool straight = false;
        for (const sgEntHandle& e : ents) {
            if (e.getType() != sgEntHandle::typeLine) continue;
            sgLineHandle line(e);
            const mgVector_c run = line.getOtherEndPointHandle(r).getPoint() - r.getPoint();
            // One line that is long enough suffices. With 0.06 needed, a port line shortened by
            // its fillet to 0.07 passes and one cut to 0.05 does not; the tolerance lets a bend
            // start right at the connection point.
            straight |= run.isSameDirection(towards) && run.length() >= needed - 1e-9;
        }
        if (!straight) return 0;
    }
    return 1;
}

int uiAutoRouteGenerator::refuseBendsInComponents(int made) {
    // A failed generate passes straight through, leaving the routable flag as the generator set
    // it.
    if (!made || bendsClearComponents()) return made;
    setIsRoutable(0);
    return 0;
}
