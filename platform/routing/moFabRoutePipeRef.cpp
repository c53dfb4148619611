/*
 * Works out which part of a route line a pipe fills and places the pipe's component there. The
 * line's full length is shortened at both ends by what elbows, in-line fittings and weld gaps
 * take, which gives the run; cuts at couplings then narrow the run to one piece. update turns that
 * piece into a transform and a stored length and registers the line in the map. getRemovedLength
 * reports the length of a line's pipe, preferring a value recorded on the route. The last function
 * fills in the pipe's part data from a route property.
 */
#include "routing/moFabRoutePipeRef.h"
#include "geom/mgXform.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moInLineFittingsByPoint.h"
#include "routing/moPipePartData.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(moFabRoutePipeRef_c, moFabRouteCompFactory_c)

int moFabRoutePipeRef_c::getPipeIdentifierInConfig(const moBaseConfiguration_c& config, CString* identifier) {
    CString id;
    // An empty property counts as missing, and the caller's string is then left untouched.
    if (!config.getProperty(L"Pipe Identifier", &id) || id.IsEmpty()) return 0;
    if (identifier) *identifier = id;
    return 1;
}

moFabRoutePipeRef_c::moFabRoutePipeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const sgLineHandle* line)
    : moFabRouteCompFactory_c(route, comp), m_line(line ? new sgLineHandle(*line) : nullptr) {}

moFabRoutePipeRef_c::~moFabRoutePipeRef_c() {
    delete m_line;
}

void moFabRoutePipeRef_c::setLineHandle(sgLineHandle* h) {
    // Setting the handle already held must not delete it. Otherwise the pipe takes ownership of
    // the new handle, and null leaves it without a line.
    if (h == m_line) return;
    delete m_line;
    m_line = h;
}

double moFabRoutePipeRef_c::getRemovedLength(moFabricatedRoute_c* route, const sgLineHandle* line, int flag) {
    if (!route || !line || !line->isValid()) return 0.0;
    // What was recorded when the pipe went comes first, whatever the flag.
    if (const double recorded = route->getRemovedPipeLength(line->getIndex()); recorded != 0.0) return recorded;
    // A non-zero flag asks for the bare line, end to end, with nothing taken off for fittings.
    if (flag != 0) return getRequiredLength(line, nullptr, nullptr);
    const moFabRoutePipeRef_c* pipe = route->getPipe(line);
    if (!pipe) return 0.0;
    // A pipe broken by couplings is one piece of the line's pipe: the line
    // had the whole run.
    if (pipe->getCutFrom() >= 0.0 || pipe->getCutTo() >= 0.0) return pipe->getRunLength();
    // An uncut pipe answers with its stored length instead of measuring the line again.
    return pipe->getLength();
}

double moFabRoutePipeRef_c::getRequiredLength(const sgLineHandle* line, mgPoint_c* start, mgVector_c* direction) {
    if (!line || !line->isValid()) return 0.0;
    mgPoint_c s = line->getLineStartPoint();
    mgVector_c d = line->getLineEndPoint() - s;
    double len = d.length();
    if (start) *start = s;
    // A line of no length has no direction, so the Z axis stands in and the division by zero is
    // avoided. For an invalid line neither output is written.
    if (direction) *direction = len > 0 ? d / len : mgVector_c(0, 0, 1);
    return len;
}

namespace {
// A unit vector at right angles to d, the same for the same d.
mgVector_c normalTo(const mgVector_c& d) {
    // The helper axis must not be parallel to d, or the cross product would vanish. X serves until
    // d leans strongly towards it, then Y takes over: d = (0,0,1) gives (0,1,0), and d = (1,0,0)
    // gives (0,0,1).
    mgVector_c a = std::fabs(d.x()) < 0.9 ? mgVector_c(1, 0, 0) : mgVector_c(0, 1, 0);
    return d.cross(a).normalised();
}

// The point is where one of the fitting component's route points sits.
bool isRoutePointOf(const moFabRouteInLineFittingRef_c* f, const mgPoint_c& point) {
    moComponent_c* c = f->getComponent();
    moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!m) return false;
    for (moRoutePoint_c* rp : m->getRoutePoints())
        if (rp && c->getTransform().transform(rp->getPoint()).distance(point) <= 1e-8) return true;
    return false;
}
}  // namespace

double moFabRoutePipeRef_c::getElbowTakeAt(const sgPointHandle& end) const {
    moFabricatedRoute_c* route = getRoute();
    if (!route || !end.isValid()) return 0.0;
    moFabRouteFittingRef_c* f = route->getElbowAtPoint(end.getIndex());
    // The arc is deleted on leaving. An elbow without one takes nothing, since there is no fillet
    // to compare its size with.
    std::unique_ptr<sgArcHandle> arc(f ? f->getArc() : nullptr);
    if (arc) {
        // The fillet already trims R·tan(θ/2) off the line; an elbow whose
        // centre-to-end is longer takes the rest from the pipe.
        double extra = f->getCentreToEnd() - arc->getRadius() * std::tan(arc->getAngle() / 2.0);
        // At a 90 degree bend of radius 100 the fillet trims 100. A centre-to-end of 120 then
        // takes 20 more, while one of 90 gives -10 and counts as 0, so the pipe is not lengthened.
        return extra > 0 ? extra : 0.0;
    }
    return 0.0;
}

double moFabRoutePipeRef_c::getInLineTakeAt(const sgPointHandle& end) const {
    moFabricatedRoute_c* route = getRoute();
    if (!route || !end.isValid() || !m_line) return 0.0;
    // A fitting in the run (route lines on both sides) takes up to its
    // connection point. At an end fitting such as a flange the line starts
    // at the component's route point (its face) and runs on through its
    // connection point (the weld end): the pipe starts there too, so it
    // does not overlap the fitting.
    suDynamicArray<sgEntHandle> at;
    end.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &at);
    const bool inRun = at.count() >= 2;
    moFabRouteInLineFittingRef_c* f = inLineFittingsByPoint::at(route, end.getIndex());
    if (!f) return 0.0;
    // Within a run the take-out is used with its sign; at an end fitting, below, a negative one
    // counts as 0.
    if (inRun) return f->getTakeOut(*m_line);
    // An end fitting that does not have a route point on the line's end takes nothing from the
    // pipe.
    if (!isRoutePointOf(f, end.getPoint())) return 0.0;
    const double take = f->getTakeOut(*m_line);
    return take > 0.0 ? take : 0.0;
}

double moFabRoutePipeRef_c::getWeldGapTakeAt(const sgPointHandle& end) const {
    moFabricatedRoute_c* route = getRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!map || !m_line || !m_line->isValid() || !end.isValid()) return 0.0;
    const moBaseRouteProperty_c* p = map->getProperty(m_line);
    // A line without a property of its own follows the route's default.
    if (!p) p = map->getDefaultProperty();
    // Weld gaps are taken off only when the property's setting is 1.
    if (!p || p->weldGapSetting() != 1) return 0.0;
    // Gaps are matched by sketch point, so each end of the line gets its own. The first one that
    // applies decides: a gap of 3 with a factor of 0.5 takes 1.5.
    for (const moWeldGap_s& g : route->getWeldGapMgr().getWeldGapDetailsForSketchEntity(m_line->getIndex()))
        if (g.pointIndex == end.getIndex() && g.applies) return g.gap * g.factor;
    return 0.0;
}

double moFabRoutePipeRef_c::getPenetrationTakeAt(const sgPointHandle&) const {
    return 0.0;
}

double moFabRoutePipeRef_c::getRunLength(mgPoint_c* start, mgVector_c* direction, int withWeldGaps) const {
    mgPoint_c s;
    mgVector_c d;
    double len = getRequiredLength(m_line, &s, &d);
    if (m_line && m_line->isValid()) {
        const sgPointHandle a = m_line->getStartPointHandle(), b = m_line->getEndPointHandle();
        double atStart = getElbowTakeAt(a) + getInLineTakeAt(a) + getPenetrationTakeAt(a) +
                         (withWeldGaps ? getWeldGapTakeAt(a) : 0.0);
        double atEnd = getElbowTakeAt(b) + getInLineTakeAt(b) + getPenetrationTakeAt(b) +
                       (withWeldGaps ? getWeldGapTakeAt(b) : 0.0);
        // Only the take at the start moves the starting point, while both takes shorten the
        // length. A line of 1000 with 50 taken at its start and 30 at its end gives a run of 920
        // that begins 50 along the line. The result is not held above zero; update turns such a
        // pipe down.
        s = s + d * atStart;
        len -= atStart + atEnd;
    }
    if (start) *start = s;
    if (direction) *direction = d;
    return len;
}

double moFabRoutePipeRef_c::getPieceLength(mgPoint_c* start, mgVector_c* direction) const {
    mgPoint_c s;
    mgVector_c d;
    double len = getRunLength(&s, &d);
    if (m_line && m_line->isValid() && (m_cutFrom >= 0.0 || m_cutTo >= 0.0)) {
        // One piece of the run, between couplings.
        const mgPoint_c lineStart = m_line->getLineStartPoint();
        // Cuts are measured from the start of the line, not of the run, so the run's limits are
        // first put on the same scale.
        const double runFrom = (s - lineStart).dot(d), runTo = runFrom + len;
        // A negative cut leaves that side open, and a cut beyond the run is pulled back to its
        // limit. For a run from 50 to 970, a first cut at 400 and no second one give a piece from
        // 400 to 970, 570 long; a first cut at 20 would start the piece at 50.
        const double from = m_cutFrom >= 0.0 ? std::max(runFrom, m_cutFrom) : runFrom;
        const double to = m_cutTo >= 0.0 ? std::min(runTo, m_cutTo) : runTo;
        s = lineStart + d * from;
        len = to - from;
    }
    if (start) *start = s;
    if (direction) *direction = d;
    return len;
}

int moFabRoutePipeRef_c::update(moPipeSketchMap_c* map, int* changed, int, int, int, int) {
    mgPoint_c s;
    mgVector_c d;
    const double len = getPieceLength(&s, &d);
    // A piece with no length left is refused before the component, the stored length or the map is
    // touched.
    if (len <= 1e-9 || !getComponent()) return 0;
    mgVector_c x = normalTo(d);
    // The pipe's frame starts at the piece's start with its third axis along the line. As normalTo
    // depends on the direction alone, repeated updates do not spin the pipe about its axis.
    mgXform_c placed = mgXform_c::frame(s, x, d.cross(x), d);
    moComponent_c* comp = getComponent();
    bool moved = false;
    // Rows and translation are compared within a tolerance, so an update that gives the same place
    // again is not reported as a change.
    for (int i = 0; i < 3 && !moved; ++i) moved = (comp->getTransform().row(i) - placed.row(i)).length() > 1e-12;
    moved = moved || (comp->getTransform().getTranslation() - placed.getTranslation()).length() > 1e-12;
    if (moved) comp->setTransform(placed);
    // The length is tested apart from the position, because a pipe can grow at its far end without
    // its start moving. *changed is only ever set to 1 here, so the caller has to clear it
    // beforehand.
    if (moved || std::fabs(len - m_length) > 1e-12) {
        m_length = len;
        if (changed) *changed = 1;
    }
    // The line is registered even when nothing changed.
    if (map) map->registerPipe(m_line);
    return 1;
}

void setPipePartDataFromProperty(moFabRoutePipeRef_c* pipe, const moBaseRouteProperty_c* p) {
    moComponent_c* comp = pipe ? pipe->getComponent() : nullptr;
    if (!comp) return;
    const CString lib = p ? p->partFileName() : CString();
    // Only the file name after the last backslash is kept: "lib\pipes\tube.prt" becomes
    // "tube.prt", and a name without a backslash is used whole.
    const int slash = lib.ReverseFind(L'\\');
    CString identifier = p ? p->componentId() : CString();
    // The part's active configuration is asked for its identifier only when the property gives
    // none. If it has none either, the identifier stays empty.
    if (moModel_c* m = identifier.IsEmpty() ? comp->getModel(0) : nullptr; m && m->configurationMgr())
        moFabRoutePipeRef_c::getPipeIdentifierInConfig(moBaseConfiguration_c::active(m->configurationMgr()),
                                                       &identifier);
    pipe->setPartData(slash >= 0 ? lib.Mid(slash + 1) : lib, identifier, comp->file());
}
